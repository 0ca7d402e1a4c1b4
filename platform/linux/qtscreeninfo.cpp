// SPDX-License-Identifier: GPL-3.0-or-later
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/linux/x11atoms.h"
#include "platform/screeninfo.h"

namespace memlet {

namespace {

QString atomName(xcb_connection_t* c, xcb_atom_t atom) {
    QString name;
    if (auto* r = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr)) {
        name = QString::fromUtf8(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r));
        std::free(r);
    }
    return name;
}

// The rectangle of the monitor Qt calls `name`, in the display's pixels. Qt gives only
// device-independent sizes, rounded: back from 683 at scale 1.5 there is no telling 1024 from
// 1025. Qt names a screen after its RandR monitor (an output has one of its own name too);
// without RandR, the root window.
QRect x11MonitorRect(xcb_connection_t* c, const QString& name) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    QRect rect;
    auto mc = xcb_randr_get_monitors(c, screen->root, 1);
    if (auto* monitors = xcb_randr_get_monitors_reply(c, mc, nullptr)) {
        for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors); it.rem && rect.isEmpty();
             xcb_randr_monitor_info_next(&it)) {
            if (atomName(c, it.data->name) == name)
                rect = QRect(it.data->x, it.data->y, it.data->width, it.data->height);
        }
        std::free(monitors);
    }
    if (!rect.isEmpty()) return rect;
    auto resCookie = xcb_randr_get_screen_resources_current(c, screen->root);
    if (auto* res = xcb_randr_get_screen_resources_current_reply(c, resCookie, nullptr)) {
        const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(res);
        const int count = xcb_randr_get_screen_resources_current_outputs_length(res);
        for (int i = 0; i < count && rect.isEmpty(); ++i) {
            auto oc = xcb_randr_get_output_info(c, outputs[i], res->config_timestamp);
            auto* info = xcb_randr_get_output_info_reply(c, oc, nullptr);
            if (!info) continue;
            const QString outputName = QString::fromUtf8(
                reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info)),
                xcb_randr_get_output_info_name_length(info));
            if (outputName == name && info->crtc != XCB_NONE) {
                auto cc = xcb_randr_get_crtc_info(c, info->crtc, res->config_timestamp);
                if (auto* crtc = xcb_randr_get_crtc_info_reply(c, cc, nullptr)) {
                    rect = QRect(crtc->x, crtc->y, crtc->width, crtc->height);
                    std::free(crtc);
                }
            }
            std::free(info);
        }
        std::free(res);
    }
    if (!rect.isEmpty()) return rect;
    if (auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, screen->root), nullptr)) {
        rect = QRect(0, 0, g->width, g->height);
        std::free(g);
    }
    return rect;
}

QRect deviceRectOf(QScreen* s) {
    if (xcb_connection_t* c = x11Connection()) {
        const QRect rect = x11MonitorRect(c, s->name());
        if (!rect.isEmpty()) return rect;
    }
    // Qt keeps a screen's origin in the display's pixels and scales only its size.
    const QRect logical = s->geometry();
    const double f = s->devicePixelRatio();
    return QRect(logical.topLeft(), QSize(int(std::lround(logical.width() * f)),
                                          int(std::lround(logical.height() * f))));
}

// Every geometry rule asks for the monitors, a slide dozens of times: they are read from the
// display once and again only after it says that something changed. The RandR events reach
// this filter before Qt takes them, so nobody reads an old list once Qt knows of a change.
class DisplayChanges final : public QAbstractNativeEventFilter {
  public:
    explicit DisplayChanges(std::function<void()> onChange) : onChange_(std::move(onChange)) {
        xcb_connection_t* c = x11Connection();
        if (!c) return;
        if (const auto* randr = xcb_get_extension_data(c, &xcb_randr_id); randr && randr->present)
            randrFirstEvent_ = randr->first_event;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        qGuiApp->installNativeEventFilter(this);
        watching_ = true;
    }
    ~DisplayChanges() override {
        if (watching_ && qGuiApp) qGuiApp->removeNativeEventFilter(this);
    }
    bool watching() const { return watching_; }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* ev = static_cast<const xcb_generic_event_t*>(message);
        const int kind = ev->response_type & ~0x80;
        const bool randr =
            randrFirstEvent_ >= 0 && (kind == randrFirstEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                                      kind == randrFirstEvent_ + XCB_RANDR_NOTIFY);
        const bool rootResized =
            kind == XCB_CONFIGURE_NOTIFY &&
            reinterpret_cast<const xcb_configure_notify_event_t*>(ev)->window == root_;
        if (randr || rootResized) onChange_();
        return false;
    }

  private:
    std::function<void()> onChange_;
    int randrFirstEvent_ = -1;
    xcb_window_t root_ = XCB_NONE;
    bool watching_ = false;
};

class QtScreenInfo final : public ScreenInfo {
  public:
    QtScreenInfo() : changes_([this] { known_.reset(); }) {
        auto watch = [this](QScreen* s) {
            if (!s) return;
            QObject::connect(s, &QScreen::geometryChanged, &receiver_, [this] { notify(); });
        };
        for (QScreen* s : QGuiApplication::screens()) watch(s);
        QObject::connect(qGuiApp, &QGuiApplication::screenAdded, &receiver_,
                         [this, watch](QScreen* s) {
                             watch(s);
                             notify();
                         });
        QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &receiver_,
                         [this](QScreen*) { notify(); });
        QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &receiver_,
                         [this](QScreen*) { notify(); });
    }
    std::vector<Monitor> monitors() const override {
        if (known_) return *known_;
        std::vector<Monitor> all;
        QScreen* primary = QGuiApplication::primaryScreen();
        if (primary) all.push_back({primary->name(), primary->geometry(), deviceRectOf(primary)});
        for (QScreen* s : QGuiApplication::screens())
            if (s != primary) all.push_back({s->name(), s->geometry(), deviceRectOf(s)});
        // Without an X display to say when it changes, nothing is kept.
        if (changes_.watching()) known_ = all;
        return all;
    }
    double scale() const override {
        // Each monitor may have a factor of its own (QT_SCREEN_SCALE_FACTORS).
        const QString name = current().name;
        for (QScreen* s : QGuiApplication::screens())
            if (s->name() == name) return s->devicePixelRatio();
        QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->devicePixelRatio() : 1.0;
    }

  private:
    void notify() {
        known_.reset();
        // A monitor that goes signals while Qt still lists it, and one change often comes as
        // several signals: the program hears of it once, when the list is settled.
        if (queued_) return;
        queued_ = true;
        QTimer::singleShot(0, &receiver_, [this] {
            queued_ = false;
            // What was read while the list settled may be the old one.
            known_.reset();
            if (changed) changed();
        });
    }
    bool queued_ = false;
    mutable std::optional<std::vector<Monitor>> known_;
    DisplayChanges changes_;
    // Every connection and the queued call end with this object.
    QObject receiver_;
};

}  // namespace

std::unique_ptr<ScreenInfo> makeQtScreenInfo() { return std::make_unique<QtScreenInfo>(); }

}  // namespace memlet
