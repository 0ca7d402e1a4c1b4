// SPDX-License-Identifier: GPL-3.0-or-later
#include "dock/slidepace.h"

#include <algorithm>
#include <cmath>

namespace memlet {

int stepsDue(double elapsedMs, double stepMs) {
    if (!(elapsedMs > 0) || !(stepMs > 0)) return 1;
    // A slide lasts well under a second; the clamp only keeps a stalled clock from overflowing.
    return 1 + static_cast<int>(std::min(std::floor(elapsedMs / stepMs), 1e6));
}

double frameIntervalMs(double refreshRateHz) {
    // Xvfb and some drivers report nothing useful; beyond 30..240 Hz a figure is not a display's.
    if (!(refreshRateHz >= 30 && refreshRateHz <= 240)) refreshRateHz = 60;
    return 1000.0 / refreshRateHz;
}

}  // namespace memlet
