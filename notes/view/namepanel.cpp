// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/namepanel.h"

#include <sys/stat.h>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "form/errorreporter.h"
#include "form/floatingpanel.h"
#include "form/formcontext.h"
#include "form/navigation.h"
#include "form/paneldrag.h"
#include "notes/model/notestate.h"
#include "notes/store/notename.h"
#include "notes/store/notetrash.h"
#include "notes/store/scopeexit.h"
#include "notes/view/notespage.h"
#include "settings/error.h"

namespace memlet {
namespace {

// The characters a typed name drops: no file name may hold them.
bool isDroppedCharacter(QChar c) { return QStringView(u"*/:<>?\\|").contains(c); }

// Two paths naming one file, as a rename that only changes letter case on a file system that
// ignores case would find.
bool sameFile(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

NamePanel::NamePanel(FormContext& context, NoteState& state, NotesPage& page, QWidget* clientArea)
    : QObject(clientArea), context_(context), state_(state), page_(page) {
    NL_Edit = new QFrame(clientArea);
    NL_Edit->setObjectName(QStringLiteral("NL_Edit"));
    NL_Edit->setFrameStyle(QFrame::Panel | QFrame::Raised);
    NL_Edit->setLineWidth(5);
    NL_Edit->setAutoFillBackground(true);
    NL_Edit->resize(222, 87);
    NL_Edit->hide();

    NewNName = new QLineEdit(NL_Edit);
    NewNName->setObjectName(QStringLiteral("NewNName"));
    NewNName->setGeometry(24, 20, 177, 21);

    NL_Dynamic = new QPushButton(NL_Edit);
    NL_Dynamic->setObjectName(QStringLiteral("NL_Dynamic"));
    NL_Dynamic->setGeometry(24, 44, 105, 21);
    NL_Dynamic->setEnabled(false);

    NL_Cancel = new QPushButton(QStringLiteral("Отмена"), NL_Edit);
    NL_Cancel->setObjectName(QStringLiteral("NL_Cancel"));
    NL_Cancel->setGeometry(136, 44, 65, 21);

    QWidget::setTabOrder(NL_Dynamic, NewNName);
    QWidget::setTabOrder(NewNName, NL_Cancel);

    BeginPanelDrag(NL_Edit, NL_Edit);
    NewNName->installEventFilter(this);
    cancelOnEscape(NL_Edit, [this] { context_.errors.guard([this] { NL_CancelClick(); }); });

    ErrorReporter& errors = context_.errors;
    auto bind = [this, &errors](auto* sender, auto signal, void (NamePanel::*handler)()) {
        connect(sender, signal, this,
                [this, &errors, handler] { errors.guard([&] { (this->*handler)(); }); });
    };
    bind(NewNName, &QLineEdit::textChanged, &NamePanel::NewNNameChange);
    bind(NL_Dynamic, &QPushButton::clicked, &NamePanel::NL_DynamicClick);
    bind(NL_Cancel, &QPushButton::clicked, &NamePanel::NL_CancelClick);
    bind(page_.NLMenu_Add, &QAction::triggered, &NamePanel::NLMenu_AddClick);
    bind(page_.NLMenu_Rename, &QAction::triggered, &NamePanel::NLMenu_RenameClick);
    bind(page_.NLMenu_RemoveEntry, &QAction::triggered, &NamePanel::NLMenu_RemoveClick);
    bind(page_.N1, &QAction::triggered, &NamePanel::N1Click);
}

// ---- the panel -----------------------------------------------------------------------------

void NamePanel::NLMenu_AddClick() { openPanel(QString(), addCaption()); }

void NamePanel::NLMenu_RenameClick() {
    const int selected = page_.NotesNamesList->currentIndex();
    if (selected < 0) return;
    openPanel(page_.NotesNamesList->itemText(selected), renameCaption());
}

void NamePanel::openPanel(const QString& text, const QString& caption) {
    context_.navigation.LockNavigation();
    NewNName->setText(text);
    NL_Dynamic->setEnabled(false);
    NL_Dynamic->setText(caption);
    // Below the list, taken as the list's place in its panel: 58, 58 every time.
    const QWidget* list = page_.NotesNamesList;
    NL_Edit->move(list->x(), list->y() + 50);
    NL_Edit->show();
    NL_Edit->raise();
    NewNName->setFocus(Qt::OtherFocusReason);
    NewNName->selectAll();
}

void NamePanel::closePanel() {
    hideFloatingPanel(NL_Edit);
    context_.navigation.UnlockNavigation();
    context_.FocusAfterShow();
}

bool NamePanel::acceptable(const QString& name) const {
    return !name.isEmpty() && state_.whyNoFiles(name).isEmpty() &&
           page_.NotesNamesList->indexOfExact(name) < 0;
}

void NamePanel::NewNNameChange() {
    NL_Dynamic->setEnabled(acceptable(NewNName->text()));
    NewNName->setToolTip(NewNName->text().isEmpty() ? QString()
                                                    : state_.whyNoFiles(NewNName->text()));
}

bool NamePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != NewNName || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (NL_Dynamic->isEnabled())
            NL_Dynamic->click();
        else if (const QString why = state_.whyNoFiles(NewNName->text());
                 !NewNName->text().isEmpty() && !why.isEmpty())
            context_.errors.show(why);  // say why nothing happens
        return true;
    }
    const QString text = key->text();
    return std::any_of(text.begin(), text.end(), isDroppedCharacter);
}

void NamePanel::NL_CancelClick() { closePanel(); }

void NamePanel::NL_DynamicClick() {
    const QString name = NewNName->text();
    if (name.isEmpty()) return;
    // The list can have changed under the open panel while the window was hidden.
    if (!acceptable(name)) {
        NewNNameChange();
        return;
    }
    if (NL_Dynamic->text() == addCaption())
        addNote(name);
    else if (!renameNote(name))
        return;
    hideFloatingPanel(NL_Edit);
    state_.writeNotesList(page_.NotesNamesList->names());
    context_.navigation.UnlockNavigation();
    context_.FocusAfterShow();
}

void NamePanel::addNote(const QString& name) {
    // The save point runs before the list changes, so a note that cannot be written leaves the
    // list, the selection and the current note as they were.
    state_.SaveNoteIfModified();
    SortedNamesList& list = *page_.NotesNamesList;
    list.insertName(name);
    list.selectIndex(list.indexOfExact(name));
    state_.makeCurrent(name);
    page_.CurrName->setText(name);
    // Neither file of the new note is read, even when one exists; the look stays as it was.
    page_.emptyEditor();
    state_.NoteModified = false;
    page_.Note->setEnabled(true);
}

bool NamePanel::renameNote(const QString& name) {
    SortedNamesList& list = *page_.NotesNamesList;
    const int position = list.currentIndex();
    if (position < 0) {
        // Nothing is left to rename.
        closePanel();
        return false;
    }
    const QString old = list.itemText(position);
    const QString fromNote = state_.notePathFor(old), fromLook = state_.lookPathFor(old);
    const QString toNote = state_.notePathFor(name), toLook = state_.lookPathFor(name);
    // A file this rename would move must not land on another one: refuse, and change nothing.
    // A leftover under the new name that nothing moves onto stays as it is.
    for (const auto& [from, to] : {std::pair{fromNote, toNote}, std::pair{fromLook, toLook}}) {
        if (QFileInfo::exists(from) && QFileInfo::exists(to) && !sameFile(from, to))
            throw Error(QStringLiteral("Заметку нельзя переименовать в \"%1\": файл \"%2\" уже "
                                       "существует")
                            .arg(name, to)
                            .toStdString());
    }
    list.replaceName(position, name);
    // A failed rename is passed over: the file keeps its old name on disk.
    if (!fromNote.isEmpty() && QFileInfo::exists(fromNote)) QFile::rename(fromNote, toNote);
    if (!fromLook.isEmpty() && QFileInfo::exists(fromLook)) QFile::rename(fromLook, toLook);
    state_.makeCurrent(name);
    page_.CurrName->setText(name);
    list.selectIndex(position);
    // A note that had no file name until now may be typed in.
    page_.Note->setReadOnly(state_.noteReadFailed || state_.CurrentNote.NotePath.isEmpty());
    return true;
}

// ---- removal -------------------------------------------------------------------------------

void NamePanel::NLMenu_RemoveClick() { removeSelected(Removal::KeepFiles); }

void NamePanel::N1Click() { removeSelected(Removal::DeleteFiles); }

void NamePanel::removeSelected(Removal removal) {
    // The typing reaches the note's file first: an entry removed from the list comes back with
    // its text when the name is added again, and files in the trash hold what the user saw.
    state_.SaveNoteIfModified();
    SortedNamesList& list = *page_.NotesNamesList;
    list.removeNameAt(list.currentIndex());
    list.selectIndex(-1);
    const QString name = state_.CurrentNote.name;
    // Even when the list file cannot be written, no note stays current over the emptied editor,
    // so no save point can write it over the removed note's file.
    ScopeExit finish([this] {
        state_.CurrentNote.clear();
        page_.Note->setEnabled(false);
    });
    page_.emptyEditor();
    bool deletedForGood = false;
    if (removal == Removal::DeleteFiles) {
        // Missing or undeletable files are passed over.
        for (const QString& path : {state_.CurrentNote.NotePath, state_.CurrentNote.LookPath})
            deletedForGood |= disposeOfNoteFile(path) == Disposal::Deleted;
    }
    state_.writeNotesList(list.names());
    finish.run();
    if (deletedForGood)
        context_.errors.show(
            QStringLiteral("Корзины нет: файлы заметки \"%1\" удалены безвозвратно").arg(name));
}

}  // namespace memlet
