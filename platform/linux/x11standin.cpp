// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11standin.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTimer>
#include <utility>

#include "platform/windowstate.h"

namespace memlet {
namespace {

// Longer than any window manager takes to map a window, short enough that a stand-in left by a
// window manager that never maps the strip does not hold the place for long.
constexpr int standInMs = 2000;
// A press taken just before the strip came back keeps the stand-in for its release.
constexpr int releaseMs = 1000;

class StandIn final : public QAbstractNativeEventFilter {
  public:
    static StandIn& instance() {
        static StandIn standIn;
        return standIn;
    }

    // Installed before any event is handled: Qt puts a filter installed during its turn first
    // and hands the event it is at to the next filter again (the hot key's: a second toggle).
    void install() {
        if (expiry_ || !qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return;
        qGuiApp->installNativeEventFilter(this);
        // The application's, so that it goes before the application does.
        expiry_ = new QTimer(qGuiApp);
        expiry_->setSingleShot(true);
        QObject::connect(expiry_, &QTimer::timeout, [this] { remove(); });
    }

    void stand(xcb_connection_t* c, const QRect& device) {
        if (device.isEmpty() || !expiry_) return;
        if (id_ != XCB_NONE) {
            // The exact landing may have moved the window since.
            if (device != place_) {
                place_ = device;
                const std::uint32_t values[] = {static_cast<std::uint32_t>(device.x()),
                                                static_cast<std::uint32_t>(device.y()),
                                                static_cast<std::uint32_t>(device.width()),
                                                static_cast<std::uint32_t>(device.height())};
                xcb_configure_window(c_, id_,
                                     XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                     values);
                xcb_flush(c_);
            }
            back_ = false;
            expiry_->start(standInMs);
            return;
        }
        c_ = c;
        place_ = device;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        id_ = xcb_generate_id(c);
        const std::uint32_t values[] = {
            1, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE};
        xcb_create_window(
            c, 0, id_, screen->root, static_cast<std::int16_t>(device.x()),
            static_cast<std::int16_t>(device.y()), static_cast<std::uint16_t>(device.width()),
            static_cast<std::uint16_t>(device.height()), 0, XCB_WINDOW_CLASS_INPUT_ONLY,
            XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_map_window(c, id_);
        xcb_flush(c);
        pressed_ = false;
        expiry_->start(standInMs);
    }

    void end() {
        if (id_ == XCB_NONE) return;
        if (!pressed_) {
            remove();
            return;
        }
        back_ = true;
        expiry_->start(releaseMs);
    }

    void follow(std::function<void()> clicked) {
        clicked_ = std::move(clicked);
        install();
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (id_ == XCB_NONE || type != "xcb_generic_event_t") return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        const int kind = ev->response_type & ~0x80;
        if (kind != XCB_BUTTON_PRESS && kind != XCB_BUTTON_RELEASE) return false;
        // Press and release have the same layout.
        const auto* button = reinterpret_cast<xcb_button_press_event_t*>(ev);
        if (button->event != id_) return false;
        if (button->detail != XCB_BUTTON_INDEX_1) return true;
        if (kind == XCB_BUTTON_PRESS) {
            pressed_ = true;
            return true;
        }
        if (!std::exchange(pressed_, false)) return true;
        // The strip's own rule: a release away from it is no click.
        if (place_.contains(button->root_x, button->root_y) && clicked_)
            QMetaObject::invokeMethod(qGuiApp, clicked_, Qt::QueuedConnection);
        // Back already: the strip takes the next click itself.
        if (back_) remove();
        return true;
    }

  private:
    void remove() {
        if (expiry_) expiry_->stop();
        if (id_ == XCB_NONE) return;
        xcb_destroy_window(c_, id_);
        xcb_flush(c_);
        id_ = XCB_NONE;
        pressed_ = false;
        back_ = false;
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t id_ = XCB_NONE;
    QRect place_;
    bool pressed_ = false;
    bool back_ = false;
    QTimer* expiry_ = nullptr;
    std::function<void()> clicked_;
};

}  // namespace

void standInForStrip(xcb_connection_t* c, const QRect& device) {
    StandIn::instance().stand(c, device);
}

// Once a press it took has its release, at most a second later.
void releaseClicksForStrip() { StandIn::instance().end(); }

void followClicksWhileStripAway(std::function<void()> clicked) {
    StandIn::instance().follow(std::move(clicked));
}

}  // namespace memlet
