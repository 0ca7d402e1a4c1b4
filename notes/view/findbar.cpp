// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/findbar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace memlet {

FindBar::FindBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FindBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 1, 0, 1);
    layout->setSpacing(6);

    FindField = new QLineEdit(this);
    FindField->setObjectName(QStringLiteral("FindField"));
    FindField->setPlaceholderText(QStringLiteral("Найти"));
    FindField->setClearButtonEnabled(true);
    FindField->installEventFilter(this);
    layout->addWidget(FindField, 5);

    FindStatus = new QLabel(this);
    FindStatus->setObjectName(QStringLiteral("FindStatus"));
    // A long report is cut rather than squeezing the field; its tooltip holds all of it.
    FindStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(FindStatus, 4);

    FindAllNotes = new QCheckBox(QStringLiteral("Во всех заметках"), this);
    FindAllNotes->setObjectName(QStringLiteral("FindAllNotes"));
    // A click leaves the focus in the field, where the phrase is typed.
    FindAllNotes->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(FindAllNotes);

    FindClose = new QToolButton(this);
    FindClose->setObjectName(QStringLiteral("FindClose"));
    FindClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    FindClose->setAutoRaise(true);
    FindClose->setFocusPolicy(Qt::NoFocus);
    FindClose->setToolTip(QStringLiteral("Закрыть (Esc)"));
    FindClose->setFixedSize(kHeight - 2, kHeight - 2);
    layout->addWidget(FindClose);

    connect(FindField, &QLineEdit::textChanged, this, &FindBar::phraseChanged);
    connect(FindClose, &QToolButton::clicked, this, &FindBar::closeWanted);
    hide();
}

QString FindBar::phrase() const { return FindField->text(); }

void FindBar::setStatus(const QString& text) {
    FindStatus->setText(text);
    FindStatus->setToolTip(text);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FindField || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (shift)
                emit previousWanted();
            else
                emit nextWanted();
            return true;
        case Qt::Key_Escape:
            emit closeWanted();
            return true;
        case Qt::Key_Down:
            emit listWanted();
            return true;
        default:
            return false;
    }
}

}  // namespace memlet
