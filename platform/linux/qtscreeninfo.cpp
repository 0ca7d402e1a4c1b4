// SPDX-License-Identifier: GPL-3.0-or-later
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    xcb_atom_t atom = XCB_ATOM_NONE;
    auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    if (auto* r = xcb_intern_atom_reply(c, cookie, nullptr)) {
        atom = r->atom;
        std::free(r);
    }
    return atom;
}

// Up to `count` CARDINALs of a window's property; fewer when it holds fewer, none without it.
std::vector<std::uint32_t> cardinals(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
    std::vector<std::uint32_t> values;
    if (auto* r = xcb_get_property_reply(c, cookie, nullptr)) {
        if (r->format == 32) {
            const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
            values.assign(v, v + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
    }
    return values;
}

// The children of each window, asked for all at once.
std::vector<xcb_window_t> childrenOf(xcb_connection_t* c,
                                     const std::vector<xcb_window_t>& parents) {
    std::vector<xcb_query_tree_cookie_t> cookies;
    for (xcb_window_t w : parents) cookies.push_back(xcb_query_tree(c, w));
    std::vector<xcb_window_t> children;
    for (auto cookie : cookies) {
        if (auto* tree = xcb_query_tree_reply(c, cookie, nullptr)) {
            const xcb_window_t* v = xcb_query_tree_children(tree);
            children.insert(children.end(), v, v + xcb_query_tree_children_length(tree));
            std::free(tree);
        }
    }
    return children;
}

std::vector<PanelStrut> x11Struts(xcb_connection_t* c, xcb_window_t root) {
    std::vector<PanelStrut> struts;
    const xcb_atom_t partial = internAtom(c, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t plain = internAtom(c, "_NET_WM_STRUT");
    // The panels a window manager manages are in its client list (inside frames of its own);
    // icewm keeps its taskbar out of the list, two levels below the root.
    const auto clients = cardinals(
        c,
        xcb_get_property(c, 0, root, internAtom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 4096));
    std::vector<xcb_window_t> windows(clients.begin(), clients.end());
    std::vector<xcb_window_t> level{root};
    for (int depth = 0; depth < 3; ++depth) {
        level = childrenOf(c, level);
        for (xcb_window_t w : level)
            if (std::find(clients.begin(), clients.end(), w) == clients.end()) windows.push_back(w);
    }
    // Asked for all at once: one round trip, not three a window.
    struct Asked {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_property_cookie_t partial, plain;
    };
    std::vector<Asked> asked;
    asked.reserve(windows.size());
    for (xcb_window_t w : windows)
        asked.push_back({xcb_get_window_attributes(c, w),
                         xcb_get_property(c, 0, w, partial, XCB_ATOM_CARDINAL, 0, 12),
                         xcb_get_property(c, 0, w, plain, XCB_ATOM_CARDINAL, 0, 4)});
    for (const Asked& a : asked) {
        bool viewable = false;
        if (auto* r = xcb_get_window_attributes_reply(c, a.attributes, nullptr)) {
            viewable = r->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(r);
        }
        const std::vector<std::uint32_t> p = cardinals(c, a.partial);
        const std::vector<std::uint32_t> o = cardinals(c, a.plain);
        if (!viewable) continue;
        PanelStrut s;
        if (p.size() == 12) {
            std::copy(p.begin(), p.end(), s.v.begin());
        } else if (o.size() == 4) {
            std::copy(o.begin(), o.end(), s.v.begin());
            for (int edge = 0; edge < 4; ++edge) s.v[4 + 2 * edge + 1] = 0xffff;
        } else {
            continue;
        }
        struts.push_back(s);
    }
    return struts;
}

// _NET_WORKAREA of the current desktop, in the display's pixels; empty without one.
QRect x11WorkArea(xcb_connection_t* c, xcb_window_t root) {
    const xcb_atom_t workArea = internAtom(c, "_NET_WORKAREA");
    const xcb_atom_t current = internAtom(c, "_NET_CURRENT_DESKTOP");
    const auto areas =
        cardinals(c, xcb_get_property(c, 0, root, workArea, XCB_ATOM_CARDINAL, 0, 4 * 64));
    const auto desktop =
        cardinals(c, xcb_get_property(c, 0, root, current, XCB_ATOM_CARDINAL, 0, 1));
    std::size_t i = desktop.empty() ? 0 : 4 * std::size_t(desktop[0]);
    if (i + 4 > areas.size()) i = 0;
    if (areas.size() < 4) return {};
    return QRect(int(areas[i]), int(areas[i + 1]), int(areas[i + 2]), int(areas[i + 3]));
}

// The part of `device` (the display's pixels) within the monitor, in device-independent
// pixels: Qt keeps a monitor's origin in the display's pixels and scales from there. Rounded
// inwards, so that nothing of it reaches a panel.
QRect toIndependent(const QRect& device, const Monitor& m, double f) {
    const QPoint o = m.deviceGeometry.topLeft();
    const int left = int(std::ceil((device.left() - o.x()) / f));
    const int top = int(std::ceil((device.top() - o.y()) / f));
    const int right = int(std::floor((device.right() + 1 - o.x()) / f));
    const int bottom = int(std::floor((device.bottom() + 1 - o.y()) / f));
    return QRect(m.geometry.x() + left, m.geometry.y() + top, right - left, bottom - top) &
           m.geometry;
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
    DisplayChanges(std::function<void()> onChange, std::function<void()> onWorkArea)
        : onChange_(std::move(onChange)), onWorkArea_(std::move(onWorkArea)) {
        xcb_connection_t* c = x11Connection();
        if (!c) return;
        workAreaAtom_ = internAtom(c, "_NET_WORKAREA");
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
        // A panel that appears, moves or goes makes the window manager rewrite the work area.
        if (kind == XCB_PROPERTY_NOTIFY) {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
            if (p->window == root_ && p->atom == workAreaAtom_ && workAreaAtom_ != XCB_ATOM_NONE)
                onWorkArea_();
        }
        return false;
    }

  private:
    std::function<void()> onChange_;
    std::function<void()> onWorkArea_;
    xcb_atom_t workAreaAtom_ = XCB_ATOM_NONE;
    int randrFirstEvent_ = -1;
    xcb_window_t root_ = XCB_NONE;
    bool watching_ = false;
};

class QtScreenInfo final : public ScreenInfo {
  public:
    QtScreenInfo() : changes_([this] { known_.reset(); }, [this] { notify(); }) {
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
        addWorkAreas(all);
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
    static void addWorkAreas(std::vector<Monitor>& all) {
        xcb_connection_t* c = x11Connection();
        if (!c) {
            for (Monitor& m : all)
                for (QScreen* s : QGuiApplication::screens())
                    if (s->name() == m.name) m.workArea = s->availableGeometry();
            return;
        }
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const QRect workArea = x11WorkArea(c, screen->root);
        const std::vector<PanelStrut> struts = x11Struts(c, screen->root);
        const QSize rootSize(screen->width_in_pixels, screen->height_in_pixels);
        for (Monitor& m : all) {
            double f = 1.0;
            for (QScreen* s : QGuiApplication::screens())
                if (s->name() == m.name) f = s->devicePixelRatio();
            const QRect free = panelFreeArea(m.deviceGeometry, rootSize, workArea, struts);
            if (free != m.deviceGeometry && !free.isEmpty()) m.workArea = toIndependent(free, m, f);
        }
    }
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
