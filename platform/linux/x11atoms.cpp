// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11atoms.h"

#include <QGuiApplication>
#include <array>
#include <cstdlib>
#include <cstring>

namespace memlet {

// Finds the application's X connection and keeps one process-wide table of atoms for it. The
// requests go out as a batch, the first lookup collects the replies, and later lookups just read
// the array. Asking ahead is optional, since x11Atom() sends the batch itself if that has not
// happened. The table has no lock, so its callers must share one thread.
xcb_connection_t* x11Connection() {
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Under the offscreen platform the interface exists but has no connection.
    return app ? app->connection() : nullptr;
}

namespace {

// Indexed by the value of X11Atom, so the order must follow the enum; a missing entry would leave
// a null pointer for strlen.
constexpr std::array<const char*, static_cast<std::size_t>(X11Atom::Count)> names = {
    "_NET_WM_STATE",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_USER_TIME",
    "_NET_WM_USER_TIME_WINDOW",
    "_NET_CLIENT_LIST_STACKING",
    "_NET_ACTIVE_WINDOW",
};

struct AtomTable {
    xcb_connection_t* connection = nullptr;
    bool asked = false, answered = false;
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
    std::array<xcb_atom_t, names.size()> atoms{};

    // Does nothing for a connection already asked; another connection makes the old cookies and
    // atoms void, so the batch is sent again.
    void ask(xcb_connection_t* c) {
        if (asked && connection == c) return;
        connection = c;
        asked = true;
        answered = false;
        for (std::size_t i = 0; i < names.size(); ++i)
            cookies[i] =
                xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
        xcb_flush(c);
    }
    // Waits for the replies. Each cookie yields its reply once, so the flag keeps a second call
    // from asking for it again.
    void take() {
        if (answered) return;
        answered = true;
        for (std::size_t i = 0; i < names.size(); ++i) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
            atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
            std::free(reply);
        }
    }
};

AtomTable& table() {
    static AtomTable t;
    return t;
}

}  // namespace

void internX11AtomsAhead() {
    if (xcb_connection_t* c = x11Connection()) table().ask(c);
}

xcb_atom_t x11Atom(X11Atom which) {
    xcb_connection_t* c = x11Connection();
    if (!c) return XCB_ATOM_NONE;
    AtomTable& t = table();
    t.ask(c);
    t.take();
    return t.atoms[static_cast<std::size_t>(which)];
}

}  // namespace memlet
