// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

namespace memlet {

// The X connection of the application; none under another platform (offscreen, Wayland).
xcb_connection_t* x11Connection();

// The atoms the window states need. Each name alone would cost a round trip to the X server
// while the strip is about to map: they are asked for together, and ahead.
enum class X11Atom {
    WmState,
    WmStateSkipTaskbar,
    WmStateSkipPager,
    WmStateAbove,
    WmStateHidden,
    WmWindowType,
    WmWindowTypeDock,
    WmWindowTypeNormal,
    WmWindowTypeDialog,
    WmUserTime,
    WmUserTimeWindow,
    ClientListStacking,
    ActiveWindow,
    Count
};

// Sends the requests for every atom and returns without waiting for the answers.
void internX11AtomsAhead();
// XCB_ATOM_NONE without a connection or when the server refused.
xcb_atom_t x11Atom(X11Atom which);

}  // namespace memlet
