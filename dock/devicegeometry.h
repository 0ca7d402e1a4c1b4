// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace memlet {

// A stretch of one screen axis: where it starts and how long it is.
struct Span {
    int start = 0;
    int length = 0;
    bool operator==(const Span&) const = default;
};

// The device pixels of the part of a window that lies on the screen, along one axis.
// `onScreen` is in the program's device-independent pixels, inside a screen `screen` of them
// long and `device` device pixels long, `scale` device pixels to one of its own. The program's
// rules are kept in device pixels too: the hidden line is one device pixel at the edge; a
// window against an edge stays against it and one centred on the screen stays centred, at its
// size rounded to whole device pixels.
Span deviceSpan(Span onScreen, int screen, int device, double scale);

}  // namespace memlet
