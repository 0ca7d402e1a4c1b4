// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace memlet {

// A press of any mouse button on `handle` (the panel itself or one of its labels) lets the user
// drag `panel` around inside its parent, as if by a caption.
void BeginPanelDrag(QWidget* panel, QWidget* handle);

}  // namespace memlet
