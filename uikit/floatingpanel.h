// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

namespace memlet {

// Hides a floating panel. A hidden widget that keeps the keyboard focus goes on taking the keys
// the user types next, so the focus leaves the panel first; the caller gives it its new place.
void hideFloatingPanel(QWidget* panel);

// Escape pressed anywhere in the open panel runs `cancel`, as its cancel button would.
void cancelOnEscape(QWidget* panel, std::function<void()> cancel);

}  // namespace memlet
