// SPDX-License-Identifier: GPL-3.0-or-later
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/linux/x11atoms.h"
#include "platform/linux/x11standin.h"
#include "platform/windowstate.h"

namespace memlet {
namespace {

struct StateAtoms {
    xcb_atom_t state = XCB_ATOM_NONE;
    std::vector<xcb_atom_t> wanted;  // out of the taskbar and the pager, above the others
};

void askWindowManager(xcb_connection_t* c, xcb_window_t id, const StateAtoms& atoms) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // A message carries two states at most.
    for (std::size_t i = 0; i < atoms.wanted.size(); i += 2) {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = id;
        ev.type = atoms.state;
        ev.data.data32[0] = 1;  // _NET_WM_STATE_ADD
        ev.data.data32[1] = atoms.wanted[i];
        ev.data.data32[2] = i + 1 < atoms.wanted.size() ? atoms.wanted[i + 1] : 0;
        ev.data.data32[3] = 1;  // from a normal application
        xcb_send_event(c, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
    }
    xcb_flush(c);
}

// Qt asks for sizes in steps of its own pixel at a scale above 1 (a resize increment of 2 at
// 1.5), and window managers keep to them: the one-pixel line would be two. The hints say only
// where the window is, in the display's pixels.
void setSizeHints(xcb_connection_t* c, xcb_window_t id, const QRect& g) {
    enum : std::uint32_t { USPosition = 1, USSize = 2, PWinGravity = 512 };
    std::uint32_t hints[18] = {};
    hints[0] = USPosition | USSize | PWinGravity;
    hints[1] = static_cast<std::uint32_t>(g.x());
    hints[2] = static_cast<std::uint32_t>(g.y());
    hints[3] = static_cast<std::uint32_t>(g.width());
    hints[4] = static_cast<std::uint32_t>(g.height());
    hints[17] = XCB_GRAVITY_STATIC;  // as Qt has it
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

void configure(xcb_connection_t* c, xcb_window_t id, const QRect& g) {
    setSizeHints(c, id, g);
    const std::uint32_t values[] = {
        static_cast<std::uint32_t>(g.x()), static_cast<std::uint32_t>(g.y()),
        static_cast<std::uint32_t>(g.width()), static_cast<std::uint32_t>(g.height())};
    xcb_configure_window(c, id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(c);
}

// Where a window lies on the screen, in the display's pixels.
QRect placed(xcb_connection_t* c, xcb_window_t id) {
    QRect r;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto gc = xcb_get_geometry(c, id);
    auto tc = xcb_translate_coordinates(c, id, screen->root, 0, 0);
    auto* g = xcb_get_geometry_reply(c, gc, nullptr);
    auto* t = xcb_translate_coordinates_reply(c, tc, nullptr);
    if (g && t) r = QRect(t->dst_x, t->dst_y, g->width, g->height);
    std::free(g);
    std::free(t);
    return r;
}

// Tells Qt where the window lies, as a window manager tells a client it moved (ICCCM 4.1.5).
// Qt distrusts the position in a real ConfigureNotify and asks the server for it when it reads
// the event; a window placed just before its map may by then be in the window manager's new
// frame, not yet moved into place: Qt keeps the frame's first place (0,0) and opens every popup
// relative to it, and the window manager, which put the window where it asked, says no more.
void reportPlace(xcb_connection_t* c, xcb_window_t id, const QRect& g) {
    xcb_configure_notify_event_t ev{};
    ev.response_type = XCB_CONFIGURE_NOTIFY;
    ev.event = id;
    ev.window = id;
    ev.above_sibling = XCB_NONE;
    ev.x = static_cast<std::int16_t>(g.x());
    ev.y = static_cast<std::int16_t>(g.y());
    ev.width = static_cast<std::uint16_t>(g.width());
    ev.height = static_cast<std::uint16_t>(g.height());
    xcb_send_event(c, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

// A window manager drops the state of a window it unmaps, possibly after the window has been
// shown again, and some (xfwm4) place a window anew when it is mapped again: at every map the
// state and the position are asked for once more.
class MapWatcher final : public QAbstractNativeEventFilter {
  public:
    static MapWatcher& instance() {
        static MapWatcher watcher;
        return watcher;
    }
    void watch(xcb_connection_t* c, xcb_window_t id, StateAtoms atoms,
               std::function<QRect()> geometry) {
        connection_ = c;
        window_ = id;
        atoms_ = std::move(atoms);
        geometry_ = std::move(geometry);
        if (!installed_) {
            qGuiApp->installNativeEventFilter(this);
            installed_ = true;
        }
    }
    // Where the watched window `id` is to be, none for another window.
    std::optional<QRect> placeOf(xcb_window_t id) const {
        if (id != window_ || !geometry_) return std::nullopt;
        return geometry_();
    }
    void giveFocusBackTo(xcb_window_t window) { giveBackTo_ = window; }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        const int kind = ev->response_type & ~0x80;
        if (kind == XCB_CONFIGURE_NOTIFY &&
            reinterpret_cast<xcb_configure_notify_event_t*>(ev)->window == window_) {
            // Some window managers place a new window once more just after its map (fluxbox
            // centres a tool window on Qt's client leader): ask for the place again, once.
            if (sinceMap_.isValid() && sinceMap_.elapsed() < settleMs && geometry_) {
                const QRect wanted = geometry_();
                if (placed(connection_, window_) != wanted) {
                    sinceMap_.invalidate();
                    configure(connection_, window_, wanted);
                }
            }
            return false;
        }
        if (kind != XCB_MAP_NOTIFY ||
            reinterpret_cast<xcb_map_notify_event_t*>(ev)->window != window_)
            return false;
        releaseClicksForStrip();
        sinceMap_.start();
        askWindowManager(connection_, window_, atoms_);
        if (giveBackTo_ != XCB_NONE) {
            // Source 2: a request on the user's behalf, which window managers follow.
            xcb_client_message_event_t ev{};
            ev.response_type = XCB_CLIENT_MESSAGE;
            ev.format = 32;
            ev.window = giveBackTo_;
            ev.type = x11Atom(X11Atom::ActiveWindow);
            ev.data.data32[0] = 2;
            xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
            xcb_send_event(
                connection_, 0, screen->root,
                XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                reinterpret_cast<const char*>(&ev));
            giveBackTo_ = XCB_NONE;
        }
        const QRect at = placed(connection_, window_);
        if (geometry_ && at != geometry_())
            configure(connection_, window_, geometry_());  // the window manager reports the move
        else if (at.isValid())
            reportPlace(connection_, window_, at);
        return false;
    }

  private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = XCB_NONE;
    StateAtoms atoms_;
    std::function<QRect()> geometry_;
    static constexpr int settleMs = 1000;
    QElapsedTimer sinceMap_;
    xcb_window_t giveBackTo_ = XCB_NONE;
    bool installed_ = false;
};

}  // namespace

void keepOutOfTaskbar(QWidget* window, std::function<QRect()> geometry) {
    xcb_connection_t* c = x11Connection();
    if (!c || !window) return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    StateAtoms atoms;
    atoms.state = x11Atom(X11Atom::WmState);
    for (X11Atom name : {X11Atom::WmStateSkipTaskbar, X11Atom::WmStateSkipPager})
        atoms.wanted.push_back(x11Atom(name));
    if (window->windowFlags() & Qt::WindowStaysOnTopHint)
        atoms.wanted.push_back(x11Atom(X11Atom::WmStateAbove));
    if (!atoms.state || std::count(atoms.wanted.begin(), atoms.wanted.end(), XCB_ATOM_NONE)) return;

    if (!window->isVisible()) {
        // An unmapped window carries its state in the property; Qt keeps atoms it finds there.
        std::vector<xcb_atom_t> present;
        auto cookie = xcb_get_property(c, 0, id, atoms.state, XCB_ATOM_ATOM, 0, 1024);
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
            if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
                auto* data = static_cast<xcb_atom_t*>(xcb_get_property_value(reply));
                present.assign(data, data + reply->value_len);
            }
            std::free(reply);
        }
        for (xcb_atom_t a : atoms.wanted)
            if (std::find(present.begin(), present.end(), a) == present.end()) present.push_back(a);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atoms.state, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(present.size()), present.data());
        xcb_flush(c);
    } else {
        askWindowManager(c, id, atoms);
    }
    MapWatcher::instance().watch(c, id, std::move(atoms), std::move(geometry));
}

void holdClicksForStrip(QWidget* window) {
    xcb_connection_t* c = x11Connection();
    if (!c || !window || !window->testAttribute(Qt::WA_WState_Created)) return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const std::optional<QRect> place = MapWatcher::instance().placeOf(id);
    standInForStrip(c, place ? *place : placed(c, id));
}

bool markAsStrip(QWidget* window) {
    xcb_connection_t* c = x11Connection();
    if (!c || !window) return false;
    const xcb_atom_t dock = x11Atom(X11Atom::WmWindowTypeDock);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        x11Atom(X11Atom::WmWindowType), XCB_ATOM_ATOM, 32, 1, &dock);
    xcb_flush(c);
    return true;
}

void placeNative(QWidget* window, const QRect& device) {
    xcb_connection_t* c = x11Connection();
    if (!c || !window || !window->testAttribute(Qt::WA_WState_Created)) return;
    configure(c, static_cast<xcb_window_t>(window->winId()), device);
}

void mapWithoutFocus(QWidget* window, unsigned long giveBackTo) {
    xcb_connection_t* c = x11Connection();
    if (!c || !window) return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t userTime = x11Atom(X11Atom::WmUserTime);
    const xcb_atom_t userTimeWindow = x11Atom(X11Atom::WmUserTimeWindow);
    // A user time of 0 tells the window manager not to focus the window at its map; the time
    // may live on a window of its own.
    std::vector<xcb_window_t> targets{id};
    auto cookie = xcb_get_property(c, 0, id, userTimeWindow, XCB_ATOM_WINDOW, 0, 1);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
        if (reply->format == 32 && reply->value_len == 1)
            targets.push_back(*static_cast<xcb_window_t*>(xcb_get_property_value(reply)));
        std::free(reply);
    }
    const std::uint32_t zero = 0;
    for (xcb_window_t w : targets)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, userTime, XCB_ATOM_CARDINAL, 32, 1, &zero);
    xcb_flush(c);
    MapWatcher::instance().giveFocusBackTo(static_cast<xcb_window_t>(giveBackTo));
}

namespace {

std::vector<xcb_window_t> windowList(xcb_connection_t* c, xcb_window_t owner, xcb_atom_t property,
                                     xcb_atom_t type) {
    std::vector<xcb_window_t> out;
    auto cookie = xcb_get_property(c, 0, owner, property, type, 0, 4096);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
        if (reply->format == 32) {
            auto* data = static_cast<xcb_window_t*>(xcb_get_property_value(reply));
            out.assign(data, data + reply->value_len);
        }
        std::free(reply);
    }
    return out;
}

// The window a hide of the active window leaves the focus to: the topmost other normal window.
xcb_window_t nextInStackingOrder(xcb_connection_t* c, xcb_window_t root, xcb_window_t ours) {
    const xcb_atom_t type = x11Atom(X11Atom::WmWindowType);
    const xcb_atom_t normal = x11Atom(X11Atom::WmWindowTypeNormal);
    const xcb_atom_t dialog = x11Atom(X11Atom::WmWindowTypeDialog);
    const xcb_atom_t state = x11Atom(X11Atom::WmState);
    const xcb_atom_t hidden = x11Atom(X11Atom::WmStateHidden);
    const auto stacking =
        windowList(c, root, x11Atom(X11Atom::ClientListStacking), XCB_ATOM_WINDOW);
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        if (*it == ours) continue;
        const auto types = windowList(c, *it, type, XCB_ATOM_ATOM);
        const bool ordinary = types.empty() || types[0] == normal || types[0] == dialog;
        const auto states = windowList(c, *it, state, XCB_ATOM_ATOM);
        if (ordinary && std::find(states.begin(), states.end(), hidden) == states.end()) return *it;
    }
    return XCB_NONE;
}

xcb_window_t activeWindow(xcb_connection_t* c, xcb_window_t root) {
    xcb_window_t active = XCB_NONE;
    auto cookie =
        xcb_get_property(c, 0, root, x11Atom(X11Atom::ActiveWindow), XCB_ATOM_WINDOW, 0, 1);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
        // xfwm4 adds a second window to the property.
        if (reply->format == 32 && reply->value_len >= 1)
            active = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
        std::free(reply);
    }
    return active;
}

}  // namespace

unsigned long activeOtherWindow(QWidget* ours) {
    xcb_connection_t* c = x11Connection();
    if (!c || !ours) return 0;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t active = activeWindow(c, screen->root);
    const auto self = static_cast<xcb_window_t>(ours->winId());
    // Hiding the active window hands the focus on, as the window manager would on an unmap.
    if (active == self || active == XCB_NONE) return nextInStackingOrder(c, screen->root, self);
    return active;
}

std::optional<unsigned long> activeWindowOfAnotherProgram() {
    xcb_connection_t* c = x11Connection();
    if (!c) return std::nullopt;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t active = activeWindow(c, screen->root);
    if (active == XCB_NONE) return 0;
    // Ours: any window of the program's, the strip and its popups and boxes too.
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && static_cast<xcb_window_t>(w->winId()) == active) return 0;
    return active;
}

std::optional<bool> namedActive(QWidget* window) {
    xcb_connection_t* c = x11Connection();
    if (!c || !window || !window->testAttribute(Qt::WA_WState_Created)) return std::nullopt;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return activeWindow(c, screen->root) == static_cast<xcb_window_t>(window->winId());
}

}  // namespace memlet

namespace memlet {
namespace {

bool isOurs(xcb_window_t window) {
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && static_cast<xcb_window_t>(w->winId()) == window) return true;
    return false;
}

// A FocusOut of a live window of ours, then the root window's _NET_ACTIVE_WINDOW naming another
// program's window (window managers set it before or after they move the focus).
class FocusWatch final : public QAbstractNativeEventFilter {
  public:
    explicit FocusWatch(std::function<void()> taken) : taken_(std::move(taken)) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        switch (ev->response_type & ~0x80) {
            case XCB_FOCUS_IN: {
                auto* in = reinterpret_cast<xcb_focus_in_event_t*>(ev);
                if (in->mode == XCB_NOTIFY_MODE_NORMAL && isOurs(in->event)) lost_ = false;
                break;
            }
            case XCB_FOCUS_OUT: {
                auto* out = reinterpret_cast<xcb_focus_out_event_t*>(ev);
                // A grab (our own popup), the pointer's own focus and a child's are no loss.
                if (out->mode != XCB_NOTIFY_MODE_NORMAL ||
                    out->detail == XCB_NOTIFY_DETAIL_POINTER ||
                    out->detail == XCB_NOTIFY_DETAIL_INFERIOR || !isOurs(out->event))
                    break;
                lost_ = true;
                check();
                break;
            }
            case XCB_PROPERTY_NOTIFY:
                if (lost_ && reinterpret_cast<xcb_property_notify_event_t*>(ev)->atom ==
                                 x11Atom(X11Atom::ActiveWindow))
                    check();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void check() {
        const std::optional<unsigned long> other = activeWindowOfAnotherProgram();
        if (!other || *other == 0) return;
        lost_ = false;
        taken_();
    }

    std::function<void()> taken_;
    bool lost_ = false;
};

}  // namespace

void followFocusTakenAway(std::function<void()> taken) {
    xcb_connection_t* c = x11Connection();
    if (!c || !taken) return;
    // Added to what Qt selects on the root window, never in its place.
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, screen->root),
                                                  nullptr)) {
        mask |= a->your_event_mask;
        std::free(a);
    }
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    // Lives as long as the application: the callback's owner outlives every event.
    qGuiApp->installNativeEventFilter(new FocusWatch(std::move(taken)));
}

}  // namespace memlet
