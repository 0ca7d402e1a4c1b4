// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <QRect>

namespace memlet {

// At the end of a hide a new native window is mapped as the strip, and the window manager maps it
// a moment later: until then no window of the program is at the strip's place, and a click there
// went to what lies under it (the desktop, a window manager's window along the edge) and was
// lost. An input-only window of the program stands in at the place meanwhile, above the others,
// and hands the left clicks it takes to the strip (followClicksWhileStripAway).

// Maps the stand-in at `device` (the display's pixels), or moves the one that stands already.
void standInForStrip(xcb_connection_t* c, const QRect& device);
// The strip's window is mapped: releaseClicksForStrip (platform/windowstate.h) ends the stand-in.

}  // namespace memlet
