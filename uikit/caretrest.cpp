// SPDX-License-Identifier: GPL-3.0-or-later
#include "uikit/caretrest.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>

namespace memlet {

CaretRest::CaretRest(QCoreApplication& app, std::chrono::milliseconds after) : QObject(&app) {
    idle_.setSingleShot(true);
    idle_.setInterval(after);
    connect(&idle_, &QTimer::timeout, this, &CaretRest::rest);
    app.installEventFilter(this);
    idle_.start();
}

bool CaretRest::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::InputMethod:
        case QEvent::FocusIn:
            wake();
            break;
        default:
            break;
    }
    return false;
}

void CaretRest::rest() {
    // Text controls follow a change of the flash time at once; 0 keeps the caret drawn.
    flashTime_ = QGuiApplication::styleHints()->cursorFlashTime();
    if (flashTime_ <= 0) return;
    resting_ = true;
    QApplication::setCursorFlashTime(0);
}

void CaretRest::wake() {
    // Every key passes here: restarting a single-shot timer is the whole cost while typing.
    idle_.start();
    if (!resting_) return;
    resting_ = false;
    QApplication::setCursorFlashTime(flashTime_);
}

}  // namespace memlet
