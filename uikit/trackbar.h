// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSlider>

#include "settings/trackbarrange.h"

namespace memlet {

// A slider with the track bar's own rules for its range (see TrackBarRange). `changed` fires on
// every change of the position, the program's too; `mouseUp` on the release of any mouse
// button that was pressed on it (QSlider reports none after a click on the track).
class TrackBar final : public QSlider {
    Q_OBJECT
  public:
    TrackBar(int min, int max, int position, QWidget* parent = nullptr);

    int minimum() const { return range_.minimum(); }
    int maximum() const { return range_.maximum(); }
    int position() const { return range_.position(); }

    void setMinimum(int value);
    void setMaximum(int value);
    void setPosition(int value);

  signals:
    void changed();
    void mouseUp();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void sync(bool positionChanged);

    TrackBarRange range_;
};

}  // namespace memlet
