// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace memlet {

// A slide is paced by the clock, not by the machine: it makes as many of its steps as the time
// since it began puts it at, and moves the window at most once a display frame. The step
// arithmetic and the landing stay those of the slide loops.

// The time one step of a slide takes, so that a slide lasts what it did when every step was its
// own move (at step 10, about 108 ms in and 75 ms out across a 621-pixel window); each move,
// the exact landing included, waits for the next frame, which adds a frame or so.
inline constexpr double showStepMs = 1.65;
inline constexpr double hideStepMs = 1.1;

// How many steps a slide should have made `elapsedMs` after it began: the first at once, then
// one every `stepMs`.
int stepsDue(double elapsedMs, double stepMs);

// The time between moves: one display frame, 60 Hz when the display does not say.
double frameIntervalMs(double refreshRateHz);

}  // namespace memlet
