// SPDX-License-Identifier: GPL-3.0-or-later
#include "uikit/floatingpanel.h"

#include <QApplication>
#include <QShortcut>
#include <QWidget>

namespace memlet {

// Takes a floating panel off screen and binds Escape to its cancel action; focus is cleared only
// when it sits on a descendant of the panel, so focus elsewhere is untouched.
void hideFloatingPanel(QWidget* panel) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && panel->isAncestorOf(focus)) focus->clearFocus();
    panel->hide();
}

void cancelOnEscape(QWidget* panel, std::function<void()> cancel) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, panel, std::move(cancel));
}

}  // namespace memlet
