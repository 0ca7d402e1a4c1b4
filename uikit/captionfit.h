// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace memlet {

// Where a caption does not fit its designed control in the designed face, the face steps down by
// a pixel at a time (two at most), then to a narrow cut of a sans face: the designed places and
// sizes stay as they are. Call it once the control has its geometry and caption.
void fitCaption(QWidget& control);

}  // namespace memlet
