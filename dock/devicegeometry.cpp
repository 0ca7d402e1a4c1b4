// SPDX-License-Identifier: GPL-3.0-or-later
#include "dock/devicegeometry.h"

#include <algorithm>
#include <cmath>

#include "dock/geometry.h"

namespace memlet {

// Edge and centre cases are tested first, so only a span matching none of them has its start
// scaled.
Span deviceSpan(Span s, int screen, int device, double scale) {
    if (s.length >= screen) return {0, device};
    // The grip's outer line of the hidden window.
    if (s.length == 1 && s.start == 0) return {0, 1};
    if (s.length == 1 && s.start == screen - 1) return {device - 1, 1};
    const int length = std::clamp(int(std::lround(s.length * scale)), 1, device);
    if (s.start == 0) return {0, length};
    // Counted back from the far edge, because rounding start and length separately can overshoot:
    // at scale 1.5, {1277, 3} of 1280 would end at 1916 + 5 = 1921 of 1920.
    if (s.start + s.length == screen) return {device - length, length};
    if (s.start == CentredOffset(screen, s.length)) return {CentredOffset(device, length), length};
    return {int(std::lround(s.start * scale)), length};
}

}  // namespace memlet
