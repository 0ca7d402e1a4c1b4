// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

namespace memlet {

// A group box whose title sits on its frame line, as the designed layout has it: the frame's top
// runs through the middle of the title, so the controls placed below the title keep clear of it.
// (Fusion puts the title above the frame, whose line then runs through the first control.)
class TitledFrame final : public QGroupBox {
    Q_OBJECT
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace memlet
