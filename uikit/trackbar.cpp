// SPDX-License-Identifier: GPL-3.0-or-later
#include "uikit/trackbar.h"

#include <QMouseEvent>
#include <QSignalBlocker>

namespace memlet {

// Keeps range and position in range_ and uses the QSlider as its display: setters and user moves
// change range_ first, then sync() copies the result to the slider and reports a changed position.
TrackBar::TrackBar(int min, int max, int position, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), range_(min, max, position) {
    sync(false);
    setPageStep(1);
    connect(this, &QSlider::valueChanged, this, [this](int v) {
        // Only the user's moves reach here: our own updates block the slider's signals.
        sync(range_.setPosition(v));
    });
}

void TrackBar::setMinimum(int value) { sync(range_.setMinimum(value)); }
void TrackBar::setMaximum(int value) { sync(range_.setMaximum(value)); }
void TrackBar::setPosition(int value) { sync(range_.setPosition(value)); }

void TrackBar::sync(bool positionChanged) {
    {
        QSignalBlocker block(this);
        QSlider::setRange(range_.minimum(), range_.maximum());
        QSlider::setValue(range_.position());
    }
    // Emitted after the blocker's scope ends, since blocked signals would silence this one too.
    if (positionChanged) emit changed();
}

void TrackBar::mouseReleaseEvent(QMouseEvent* event) {
    // The base class finishes the release before listeners hear of it.
    QSlider::mouseReleaseEvent(event);
    emit mouseUp();
}

}  // namespace memlet
