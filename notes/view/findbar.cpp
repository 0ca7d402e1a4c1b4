// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/findbar.h"

#include <QAction>
#include <QCheckBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

namespace memlet {

// Lays out the find controls and turns what the user does in them into signals, without searching
// anything itself. Typing, the toggle and the close button are wired straight to signals here,
// while Enter, Escape and the down arrow are caught by an event filter on the field before the
// field sees them. What was found comes back through setStatus. The bar starts hidden, and the
// explicit hide() keeps it so when its parent is shown.
FindBar::FindBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FindBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 1, 0, 1);
    layout->setSpacing(6);

    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("FindField"));
    field_->setPlaceholderText(tr("Найти"));
    // Its clear button comes at the first showing (showEvent).
    field_->installEventFilter(this);
    layout->addWidget(field_, 5);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("FindStatus"));
    // A long report is cut rather than squeezing the field; its tooltip holds all of it.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(status_, 4);

    acrossNotesBox_ = new QCheckBox(tr("Во всех заметках"), this);
    acrossNotesBox_->setObjectName(QStringLiteral("FindAllNotes"));
    // A click leaves the focus in the field, where the phrase is typed.
    acrossNotesBox_->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(acrossNotesBox_);

    closeButton_ = new QToolButton(this);
    closeButton_->setObjectName(QStringLiteral("FindClose"));
    closeButton_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeButton_->setAutoRaise(true);
    closeButton_->setFocusPolicy(Qt::NoFocus);
    closeButton_->setToolTip(tr("Закрыть (Esc)"));
    closeButton_->setFixedSize(kHeight - 2, kHeight - 2);
    layout->addWidget(closeButton_);

    // textChanged also fires when code sets the text, which is why setPhraseQuietly has to block
    // it.
    connect(field_, &QLineEdit::textChanged, this, &FindBar::phraseChanged);
    connect(closeButton_, &QToolButton::clicked, this, &FindBar::closeWanted);
    connect(acrossNotesBox_, &QCheckBox::toggled, this, &FindBar::scopeToggled);
    hide();
}

QString FindBar::phrase() const { return field_->text(); }

void FindBar::setPhraseQuietly(const QString& text) {
    // Blocks every signal of the field, not just textChanged, until the function returns.
    const QSignalBlocker quiet(field_);
    field_->setText(text);
}

bool FindBar::acrossNotes() const { return acrossNotesBox_->isChecked(); }

void FindBar::focusField(Qt::FocusReason reason, Selection selection) {
    field_->setFocus(reason);
    if (selection == Selection::SelectAll) field_->selectAll();
}

bool FindBar::fieldHasFocus() const { return field_->hasFocus(); }

void FindBar::addFieldAction(QAction* action) { field_->addAction(action); }

// setWidget only ties the completer to the field. Unlike QLineEdit::setCompleter, it does not make
// typing open the list, so whoever owns the completer must do that, for instance on listWanted.
void FindBar::attachCompleter(QCompleter* completer) { completer->setWidget(field_); }

void FindBar::followInTabOrder(QWidget* before) {
    // Two links make the chain: `before`, the field, the toggle. The close button takes no focus
    // and is left out.
    QWidget::setTabOrder(before, field_);
    QWidget::setTabOrder(field_, acrossNotesBox_);
}

// Maps the bar's own corner into the field's coordinates: with the field at (0, 1) in the bar, the
// rectangle starts at (0, -1) and has the bar's full size.
QRect FindBar::listPlace() const { return QRect(field_->mapFrom(this, QPoint(0, 0)), size()); }

void FindBar::setStatus(const QString& text) {
    status_->setText(text);
    status_->setToolTip(text);
}

void FindBar::showEvent(QShowEvent* event) {
    // The button's icon is looked up in the icon themes, which costs more than the rest of the
    // window at the start: the bar is hidden until the first Ctrl+F.
    if (!field_->isClearButtonEnabled()) field_->setClearButtonEnabled(true);
    QWidget::showEvent(event);
}

// Returning true consumes the key, so the field never handles it; false lets it through for
// ordinary typing. Only key presses of the field are looked at, and the rest goes to the base
// class.
bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != field_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    switch (key->key()) {
        case Qt::Key_Return:
        // Key_Enter is the keypad's key and Key_Return the main one; both act alike.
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
