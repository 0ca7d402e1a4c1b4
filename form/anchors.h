#pragma once

#include <QMargins>

class QWidget;

namespace memlet {

// Keeps `child` at fixed distances from all four sides of its parent as the parent resizes,
// the way the designed window anchors its panels and its editor.
void anchorToParent(QWidget* child, QMargins distances);

}  // namespace memlet
