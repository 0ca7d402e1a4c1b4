// SPDX-License-Identifier: GPL-3.0-or-later
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/foreground.h"
#include "platform/linux/x11atoms.h"

namespace memlet {

namespace {

// The X server's time now, as a pager takes it: the time of a property change of its own. It is
// asked for on Qt's connection, on a window of its own, and comes back as an event that Qt
// reads: no connection of our own, and the event loop does not wait for the server.
class ServerTime final : public QAbstractNativeEventFilter {
  public:
    // Installed ahead: a filter installed while Qt runs the filters (from the hot key's) would
    // have the same event run through them again.
    ServerTime() {
        if (qApp) qApp->installNativeEventFilter(this);
    }
    ~ServerTime() override {
        if (qApp) qApp->removeNativeEventFilter(this);
    }

    // Calls `then` with the time from within the event loop, only the latest when asked again
    // before the server answered.
    void ask(xcb_connection_t* c, std::function<void(xcb_timestamp_t)> then) {
        if (!window_ || connection_ != c) {
            connection_ = c;
            xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
            window_ = xcb_generate_id(c);
            const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_create_window(c, 0, window_, screen->root, -1, -1, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                              &events);
        }
        then_ = std::move(then);
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            0, nullptr);
        xcb_flush(c);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !window_) return false;
        const auto* ev = static_cast<xcb_generic_event_t*>(message);
        if ((ev->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->window != window_) return false;
        if (auto then = std::exchange(then_, nullptr)) then(notify->time);
        return true;
    }

  private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    std::function<void(xcb_timestamp_t)> then_;
};

// Asks the window manager, as a pager, to activate the native window `id`.
void sendActiveWindow(xcb_connection_t* c, xcb_atom_t activeWindow, xcb_window_t id,
                      xcb_timestamp_t time) {
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = id;
    ev.type = activeWindow;
    ev.data.data32[0] = 2;
    ev.data.data32[1] = time;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

}  // namespace

// activateWindow sends _NET_ACTIVE_WINDOW to the window manager as from an application, with
// the time of the last event Qt saw.
class QtForeground final : public Foreground {
  public:
    void request(QWidget* window) override {
        if (!window) return;
        window->raise();
        window->activateWindow();
    }

    void requestForUser(QWidget* window) override {
        if (!window) return;
        window->raise();
        xcb_connection_t* c = x11Connection();
        const xcb_atom_t activeWindow = x11Atom(X11Atom::ActiveWindow);
        if (!c || !activeWindow || !window->testAttribute(Qt::WA_WState_Created)) {
            window->activateWindow();
            return;
        }
        // Source 2, as a pager: the user asked for this window. Openbox and xfwm4 refuse a
        // program's own request (source 1) with a time older than the user's last action
        // elsewhere, which Qt's last event time is after a key grabbed on the root window or a
        // command from another process. The request is for this native window: one that went
        // away or was hidden meanwhile is not asked for.
        const auto id = static_cast<xcb_window_t>(window->winId());
        time_.ask(c, [c, activeWindow, id, window = QPointer<QWidget>(window)](xcb_timestamp_t t) {
            if (!window || !window->isVisible() || !window->testAttribute(Qt::WA_WState_Created) ||
                static_cast<xcb_window_t>(window->winId()) != id)
                return;
            sendActiveWindow(c, activeWindow, id, t);
        });
    }

  private:
    ServerTime time_;
};

std::unique_ptr<Foreground> makeQtForeground() { return std::make_unique<QtForeground>(); }

}  // namespace memlet
