// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/namepanel.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "notes/model/notesmodel.h"
#include "notes/store/notename.h"
#include "notes/store/scopeexit.h"
#include "notes/view/notespage.h"
#include "uikit/errorreporter.h"
#include "uikit/floatingpanel.h"
#include "uikit/formcontext.h"
#include "uikit/guardedconnect.h"
#include "uikit/navigation.h"
#include "uikit/paneldrag.h"

namespace memlet {

NamePanel::NamePanel(FormContext& context, NotesModel& model, NotesPage& page, QWidget* clientArea)
    : QObject(clientArea), context_(context), model_(model), page_(page) {
    frame_ = new QFrame(clientArea);
    frame_->setObjectName(QStringLiteral("NL_Edit"));
    frame_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame_->setLineWidth(5);
    frame_->setAutoFillBackground(true);
    frame_->resize(222, 87);
    frame_->hide();

    nameField_ = new QLineEdit(frame_);
    nameField_->setObjectName(QStringLiteral("NewNName"));
    nameField_->setGeometry(24, 20, 177, 21);

    confirmButton_ = new QPushButton(frame_);
    confirmButton_->setObjectName(QStringLiteral("NL_Dynamic"));
    confirmButton_->setGeometry(24, 44, 105, 21);
    confirmButton_->setEnabled(false);

    cancelButton_ = new QPushButton(tr("Отмена"), frame_);
    cancelButton_->setObjectName(QStringLiteral("NL_Cancel"));
    cancelButton_->setGeometry(136, 44, 65, 21);

    QWidget::setTabOrder(confirmButton_, nameField_);
    QWidget::setTabOrder(nameField_, cancelButton_);

    BeginPanelDrag(frame_, frame_);
    nameField_->installEventFilter(this);
    cancelOnEscape(frame_, [this] { context_.errors.guard([this] { cancel(); }); });

    ErrorReporter& errors = context_.errors;
    connectGuarded(errors, nameField_, &QLineEdit::textChanged, this,
                   [this] { updateConfirmButton(); });
    connectGuarded(errors, confirmButton_, &QPushButton::clicked, this, [this] { confirm(); });
    connectGuarded(errors, cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });
    connectGuarded(errors, &page_, &NotesPage::addWanted, this, [this] { openForAdd(); });
    connectGuarded(errors, &page_, &NotesPage::renameWanted, this, [this] { openForRename(); });
    connect(&page_, &NotesPage::removeWanted, this,
            [this, &errors](bool withFiles) { errors.guard([&] { removeSelected(withFiles); }); });
}

void NamePanel::moveTo(QPoint topLeft) { frame_->move(topLeft); }

void NamePanel::raise() { frame_->raise(); }

// ---- the panel -----------------------------------------------------------------------------

void NamePanel::openForAdd() {
    renamed_.clear();
    openPanel(QString(), addCaption());
}

void NamePanel::openForRename() {
    const std::optional<QString> selected = page_.selectedName();
    if (!selected) return;
    renamed_ = *selected;
    openPanel(*selected, renameCaption());
}

QString NamePanel::why(const QString& name) const { return model_.whyNotNew(name, renamed_); }

void NamePanel::openPanel(const QString& text, const QString& caption) {
    context_.navigation.LockNavigation();
    nameField_->setText(text);
    confirmButton_->setEnabled(false);
    confirmButton_->setText(caption);
    // Below the list, taken as the list's place in its panel: 58, 58 every time.
    const QPoint list = page_.listPosition();
    frame_->move(list.x(), list.y() + 50);
    frame_->show();
    frame_->raise();
    nameField_->setFocus(Qt::OtherFocusReason);
    nameField_->selectAll();
}

void NamePanel::closePanel() {
    hideFloatingPanel(frame_);
    context_.navigation.UnlockNavigation();
    context_.FocusAfterShow();
}

bool NamePanel::acceptable(const QString& name) const {
    return !name.isEmpty() && why(name).isEmpty() && model_.names().indexOfExact(name) < 0;
}

void NamePanel::updateConfirmButton() {
    confirmButton_->setEnabled(acceptable(nameField_->text()));
    nameField_->setToolTip(nameField_->text().isEmpty() ? QString() : why(nameField_->text()));
}

bool NamePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != nameField_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (confirmButton_->isEnabled())
            confirmButton_->click();
        else if (const QString reason = why(nameField_->text());
                 !nameField_->text().isEmpty() && !reason.isEmpty())
            context_.errors.show(reason);  // say why nothing happens
        return true;
    }
    const QString text = key->text();
    return std::any_of(text.begin(), text.end(), isForbiddenInFileName);
}

void NamePanel::cancel() { closePanel(); }

void NamePanel::confirm() {
    const QString name = nameField_->text();
    if (name.isEmpty()) return;
    // The list can have changed under the open panel while the window was hidden.
    if (!acceptable(name)) {
        updateConfirmButton();
        return;
    }
    // A note added whose file cannot be read is in the list all the same: the panel closes and
    // the error is shown afterwards.
    std::exception_ptr openError;
    if (confirmButton_->text() == addCaption())
        openError = addNote(name);
    else if (!renameNote(name))
        return;
    hideFloatingPanel(frame_);
    model_.writeList();
    context_.navigation.UnlockNavigation();
    context_.FocusAfterShow();
    if (openError) std::rethrow_exception(openError);
}

std::exception_ptr NamePanel::addNote(const QString& name) {
    // The save point runs before the list changes, so a note that cannot be written leaves the
    // list, the selection and the current note as they were.
    page_.selectEntry(model_.add(name));
    page_.showCurrentName();
    if (model_.currentNoteOnDisk()) {
        // Its files are still there (its entry was removed, they were put back): they open as the
        // note, text and look, so that no save writes an emptied editor over them.
        try {
            page_.OpenSelectedNote();
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }
    // A new note starts empty in the look of the note open before.
    page_.emptyEditor();
    page_.setEditorEnabled(true);
    return nullptr;
}

bool NamePanel::renameNote(const QString& name) {
    const int position = page_.selectedEntry();
    if (position < 0) {
        // Nothing is left to rename.
        closePanel();
        return false;
    }
    model_.rename(position, name);
    page_.showCurrentName();
    page_.selectEntry(position);
    // A note that had no file name until now may be typed in.
    page_.setEditorReadOnly(model_.noteReadFailed || model_.CurrentNote.NotePath.isEmpty());
    return true;
}

// ---- removal -------------------------------------------------------------------------------

void NamePanel::removeEntry() { removeSelected(false); }

void NamePanel::removeWithFiles() { removeSelected(true); }

void NamePanel::removeSelected(bool withFiles) {
    const QString name = model_.CurrentNote.name;
    const int entries = model_.names().count();
    // Once the entry is gone, nothing is selected and the editor is empty and disabled, even
    // when the list file cannot be written.
    auto settle = [this, entries] {
        if (model_.names().count() == entries) return;
        page_.selectEntry(-1);
        page_.emptyEditor();
        page_.setEditorEnabled(false);
    };
    bool deletedForGood = false;
    try {
        deletedForGood =
            model_.remove(page_.selectedEntry(), withFiles ? NotesModel::Removal::DeleteFiles
                                                           : NotesModel::Removal::KeepFiles);
    } catch (...) {
        settle();
        throw;
    }
    settle();
    if (deletedForGood)
        context_.errors.show(
            tr("Корзины нет: файлы заметки \"%1\" удалены безвозвратно").arg(name));
}

}  // namespace memlet
