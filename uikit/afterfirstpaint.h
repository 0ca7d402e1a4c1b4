// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

namespace memlet {

// Runs `then` once, from the event loop, right after `widget` has first been painted (and so
// is on screen), or after a while should no paint come (a display that never exposes it).
void afterFirstPaint(QWidget* widget, std::function<void()> then);

}  // namespace memlet
