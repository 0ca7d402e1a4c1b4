// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QString>
#include <vector>

#include "notes/store/colorstring.h"

class QPoint;
class QToolButton;

namespace memlet {

// The colour menu: a popup grid of swatches, eight to a row, three rows of greys from white to
// black and five rows of a named palette. A Qt::Popup takes no activation from the main
// window, so the window's auto-hide watch keeps seeing it as active while the menu is open.
class ColorPopup final : public QFrame {
    Q_OBJECT
  public:
    struct Swatch {
        ColorValue color;
        QString name;  // empty for the greys
    };
    static constexpr int columns = 8;
    static constexpr int greyRows = 3;
    static constexpr int paletteRows = 5;
    // Row by row, greys first.
    static const std::vector<Swatch>& swatches();

    explicit ColorPopup(QWidget* parent);

    ColorValue CurrentColor() const { return current_; }
    void setCurrentColor(ColorValue color);

    // Opens with its top-left at `globalPos`, kept on that point's screen.
    void popup(const QPoint& globalPos);

    QToolButton* swatchButton(int index) const { return buttons_.at(index); }

  signals:
    // A swatch was picked; CurrentColor already holds its colour.
    void picked();

  private:
    void pick(int index);

    std::vector<QToolButton*> buttons_;
    ColorValue current_ = clBlack;
};

}  // namespace memlet
