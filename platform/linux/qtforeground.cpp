// SPDX-License-Identifier: GPL-3.0-or-later
#include <xcb/xcb.h>

#include <QWidget>
#include <cstdlib>
#include <memory>

#include "platform/foreground.h"
#include "platform/linux/x11atoms.h"

namespace memlet {

namespace {

// The X server's time now, as a pager takes it: the time of a property change of its own. Asked
// on a connection of its own, whose events Qt does not read.
xcb_timestamp_t serverTime() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    if (!xcb_connection_has_error(c)) {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t w = xcb_generate_id(c);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, 0, w, screen->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        xcb_change_property(c, XCB_PROP_MODE_APPEND, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(c);
        while (xcb_generic_event_t* ev = xcb_wait_for_event(c)) {
            const bool notify = (ev->response_type & ~0x80) == XCB_PROPERTY_NOTIFY;
            if (notify) time = reinterpret_cast<xcb_property_notify_event_t*>(ev)->time;
            std::free(ev);
            if (notify) break;
        }
    }
    xcb_disconnect(c);
    return time;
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
        // command from another process.
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = static_cast<xcb_window_t>(window->winId());
        ev.type = activeWindow;
        ev.data.data32[0] = 2;
        ev.data.data32[1] = serverTime();
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        xcb_send_event(c, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
        xcb_flush(c);
    }
};

std::unique_ptr<Foreground> makeQtForeground() { return std::make_unique<QtForeground>(); }

}  // namespace memlet
