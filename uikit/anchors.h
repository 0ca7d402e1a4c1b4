// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>

class QWidget;

namespace memlet {

// Keeps `child` at fixed distances from all four sides of its parent as the parent resizes,
// the way the designed window anchors its panels and its editor.
void anchorToParent(QWidget* child, QMargins distances);

// New distances for a child anchored above, applied at once: a bar that opens below it takes
// its room from the child and gives it back.
void setAnchorDistances(QWidget* child, QMargins distances);

}  // namespace memlet
