// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/notespage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "notes/autosave.h"
#include "notes/colorstring.h"
#include "notes/notefiles.h"
#include "notes/notefinder.h"
#include "notes/noteloader.h"
#include "notes/noteslistformat.h"
#include "notes/notestate.h"
#include "notes/notetextformat.h"
#include "notes/notewatch.h"
#include "notes/scopeexit.h"
#include "notes/systemcolors.h"
#include "settings/inifile.h"
#include "settings/options.h"
#include "uikit/anchors.h"
#include "uikit/errorreporter.h"
#include "uikit/formcontext.h"

namespace memlet {
namespace {

// The menu's edit items work on either kind of edit field.
struct EditField {
    // At most one of the two pointers is set, as a widget of another class makes both casts null;
    // valid() tells whether there is a field at all.
    QLineEdit* line = nullptr;
    QPlainTextEdit* text = nullptr;

    explicit EditField(QWidget* w)
        : line(qobject_cast<QLineEdit*>(w)), text(qobject_cast<QPlainTextEdit*>(w)) {}
    bool valid() const { return line || text; }
    bool hasSelection() const {
        return line ? line->hasSelectedText() : text && text->textCursor().hasSelection();
    }
    // With no field this answers true, so that code asking for a writable field needs no separate
    // null test.
    bool readOnly() const { return line ? line->isReadOnly() : !text || text->isReadOnly(); }
    bool hasText() const {
        return line ? !line->text().isEmpty() : text && !text->document()->isEmpty();
    }
    // The editing calls below take `text` for granted when `line` is null, so valid() must hold
    // before they are used.
    void cut() const { line ? line->cut() : text->cut(); }
    void copy() const { line ? line->copy() : text->copy(); }
    void paste() const { line ? line->paste() : text->paste(); }
    void deleteSelection() const {
        if (line) {
            // Without a selection, del() would delete the character to the right of the cursor.
            if (line->hasSelectedText()) line->del();
            return;
        }
        // textCursor() returns a copy, so the changed cursor is handed back to the editor. With no
        // selection nothing is removed.
        QTextCursor cursor = text->textCursor();
        cursor.removeSelectedText();
        text->setTextCursor(cursor);
    }
    void selectAll() const { line ? line->selectAll() : text->selectAll(); }
};

const QString kLookSection = QStringLiteral("Options");

}  // namespace

// The controls come first, since the menus and handlers hang on them. The textChanged handler uses
// loader_, which is created after bindHandlers, so nothing in between may change the editor's
// text.
NotesPage::NotesPage(FormContext& context, NoteState& state, QWidget* page)
    : QObject(page), context_(context), state_(state) {
    buildControls(page);
    buildNotesMenu();
    buildListMenu();
    bindHandlers();
    state_.attachEditor(Note);
    loader_ = new NoteLoader(context_.errors, state_, Note, this);
    finder_ = new NoteFinder(context_, state_, *this);
    autoSave_ = new AutoSave([this] { saveAfterTyping(); }, this);
    watch_ = new NoteWatch(context_, state_, *this);
    Note->installEventFilter(this);
    // The disabled editor shows the look it holds, at the first start as after a removal.
    applyEditorColors();
}

// Makes Shift+Enter break the line as Enter does; QPlainTextEdit would otherwise insert a line
// separator within the same paragraph.
bool NotesPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Note && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ShiftModifier)) {
            // Only Shift is taken off, so Ctrl or the keypad flag stays. The new event passes
            // through this filter as well, but without Shift it goes on to the editor, so there is
            // no loop.
            QKeyEvent plain(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ShiftModifier,
                            key->text(), key->isAutoRepeat(), key->count());
            QApplication::sendEvent(Note, &plain);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void NotesPage::buildControls(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    NotesPanel = new QWidget(page);
    NotesPanel->setObjectName(QStringLiteral("NotesPanel"));
    NotesPanel->resize(589, 413);
    layout->addWidget(NotesPanel);

    NL_Menu = new QPushButton(QStringLiteral("Меню"), NotesPanel);
    NL_Menu->setObjectName(QStringLiteral("NL_Menu"));
    NL_Menu->setGeometry(9, 8, 49, 21);

    NotesNamesList = new SortedNamesList(NotesPanel);
    NotesNamesList->setObjectName(QStringLiteral("NotesNamesList"));
    NotesNamesList->setGeometry(58, 8, 247, 21);
    NotesNamesList->setMaxVisibleItems(27);

    N_Menu = new QPushButton(QStringLiteral("Настройки"), NotesPanel);
    N_Menu->setObjectName(QStringLiteral("N_Menu"));
    N_Menu->setGeometry(313, 8, 72, 21);

    CurrName = new QLabel(NotesPanel);
    CurrName->setObjectName(QStringLiteral("CurrName"));
    CurrName->setGeometry(376, 13, 47, 13);
    CurrName->hide();

    Note = new QPlainTextEdit(NotesPanel);
    Note->setObjectName(QStringLiteral("Note"));
    Note->setGeometry(8, 32, 572, 377);
    Note->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus on instead of typing a tab character.
    Note->setTabChangesFocus(true);
    // Stays disabled until enableEditorForSelection finds an entry selected.
    Note->setEnabled(false);
    // Makes Qt emit customContextMenuRequested, which bindHandlers answers with NotesMenu, in
    // place of the editor's standard menu.
    Note->setContextMenuPolicy(Qt::CustomContextMenu);
    // The margins repeat the gaps of the geometry above: 589 - 8 - 572 = 9 on the right and 413 -
    // 32 - 377 = 4 at the bottom. A change to the panel's or the editor's size must change them
    // too.
    anchorToParent(Note, QMargins(8, 32, 9, 4));

    // Tab order as designed: the editor, the look button, the list, the list-menu button.
    QWidget::setTabOrder(Note, N_Menu);
    // Each call puts its second widget right after its first, so the chain has to be built from
    // front to back.
    QWidget::setTabOrder(N_Menu, NotesNamesList);
    QWidget::setTabOrder(NotesNamesList, NL_Menu);
}

// The edit items are not tied to the editor: the field they act on is chosen when the menu opens,
// in updateNotesMenu.
void NotesPage::buildNotesMenu() {
    NotesMenu = new QMenu(Note);
    NotesMenu->setObjectName(QStringLiteral("NotesMenu"));
    auto item = [this](const char* objectName, const QString& text, QKeySequence keys) {
        QAction* action = NotesMenu->addAction(text);
        action->setObjectName(QString::fromLatin1(objectName));
        action->setShortcut(keys);
        // The edit fields handle these keys themselves; here the shortcut is shown and works
        // while the menu is open.
        action->setShortcutContext(Qt::WidgetShortcut);
        return action;
    };
    NMenu_Cut = item("NMenu_Cut", QStringLiteral("Вырезать"), QKeySequence(Qt::CTRL | Qt::Key_X));
    NMenu_Copy =
        item("NMenu_Copy", QStringLiteral("Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C));
    NMenu_Paste =
        item("NMenu_Paste", QStringLiteral("Вставить"), QKeySequence(Qt::CTRL | Qt::Key_V));
    // Shown without a key; the action removes a selection only, unlike the Delete key, which also
    // removes a single character.
    NMenu_Delete = item("NMenu_Delete", QStringLiteral("Удалить"), QKeySequence());
    NotesMenu->addSeparator();
    NMenu_SelectAll =
        item("NMenu_SelectAll", QStringLiteral("Выделить все"), QKeySequence(Qt::CTRL | Qt::Key_A));
    NotesMenu->addSeparator();
    NMenu_Save =
        item("NMenu_Save", QStringLiteral("Сохранить"), QKeySequence(Qt::CTRL | Qt::Key_S));
    // Ctrl+S works while the focus is in the editor.
    Note->addAction(NMenu_Save);
}

void NotesPage::buildListMenu() {
    NotesListMenu = new QMenu(NotesNamesList);
    NotesListMenu->setObjectName(QStringLiteral("NotesListMenu"));
    NLMenu_Add = NotesListMenu->addAction(QStringLiteral("Добавить..."));
    NLMenu_Add->setObjectName(QStringLiteral("NLMenu_Add"));
    NLMenu_Rename = NotesListMenu->addAction(QStringLiteral("Переименовать..."));
    NLMenu_Rename->setObjectName(QStringLiteral("NLMenu_Rename"));
    // A submenu, so it is enabled and disabled through its menuAction(), as openListMenu does.
    NLMenu_Remove = NotesListMenu->addMenu(QStringLiteral("Удалить"));
    NLMenu_Remove->setObjectName(QStringLiteral("NLMenu_Remove"));
    NLMenu_RemoveEntry = NLMenu_Remove->addAction(QStringLiteral("Удалить запись"));
    NLMenu_RemoveEntry->setObjectName(QStringLiteral("NLMenu_RemoveEntry"));
    N1 = NLMenu_Remove->addAction(QStringLiteral("Удалить с файлами"));
    N1->setObjectName(QStringLiteral("N1"));
}

// Handlers do their work inside errors.guard, because Qt does not support an exception leaving a
// slot.
void NotesPage::bindHandlers() {
    ErrorReporter& errors = context_.errors;
    connect(NotesNamesList, &SortedNamesList::userSelected, this,
            [this, &errors] { errors.guard([&] { NotesNamesListSelect(); }); });
    connect(NotesNamesList, &SortedNamesList::contextMenuWanted, this,
            [this, &errors](QPoint at) { errors.guard([&] { openListMenu(at); }); });
    connect(NL_Menu, &QPushButton::clicked, this,
            [this, &errors] { errors.guard([&] { NL_MenuClick(); }); });
    connect(Note, &QPlainTextEdit::textChanged, this, [this, &errors] {
        // The signal also comes when the program itself fills or clears the editor. Those changes
        // are passed over; otherwise a note just opened would count as modified and be written
        // back.
        if (!programChange_ && !loader_->inserting()) errors.guard([&] { NoteChange(); });
    });
    connect(Note, &QWidget::customContextMenuRequested, this, [this, &errors](QPoint at) {
        errors.guard([&] {
            Note->setFocus(Qt::MouseFocusReason);
            NotesMenu->popup(Note->viewport()->mapToGlobal(at));
        });
    });
    connect(NotesMenu, &QMenu::aboutToShow, this,
            [this, &errors] { errors.guard([&] { updateNotesMenu(); }); });

    // Ties a menu action to one EditField operation. The field is looked up when the action fires:
    // the one the menu was opened for, else the widget in focus. If that is no edit field, nothing
    // happens.
    auto onField = [this, &errors](QAction* action, void (EditField::*op)() const) {
        connect(action, &QAction::triggered, this, [this, &errors, op] {
            errors.guard([&] {
                const EditField field(menuTarget_ ? menuTarget_.data()
                                                  : QApplication::focusWidget());
                if (field.valid()) (field.*op)();
            });
        });
    };
    onField(NMenu_Cut, &EditField::cut);
    onField(NMenu_Copy, &EditField::copy);
    onField(NMenu_Paste, &EditField::paste);
    onField(NMenu_Delete, &EditField::deleteSelection);
    onField(NMenu_SelectAll, &EditField::selectAll);
    connect(NMenu_Save, &QAction::triggered, this,
            [this, &errors] { errors.guard([&] { state_.NMenu_SaveClick(); }); });
}

// Runs just before the menu shows and remembers the field in focus as the target of its items.
// This is why the context menu handler focuses the editor before the popup.
void NotesPage::updateNotesMenu() {
    QWidget* focus = QApplication::focusWidget();
    menuTarget_ = EditField(focus).valid() ? focus : nullptr;
    const EditField field(menuTarget_.data());
    // Without an edit field these give no selection and not writable, which disables all the items
    // below. In a read-only note with a selection, Copy and Select All stay enabled.
    const bool selection = field.hasSelection();
    const bool writable = field.valid() && !field.readOnly();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    NMenu_Cut->setEnabled(selection && writable);
    NMenu_Copy->setEnabled(selection);
    NMenu_Paste->setEnabled(writable && clipboard && !clipboard->text().isEmpty());
    NMenu_Delete->setEnabled(selection && writable);
    NMenu_SelectAll->setEnabled(field.hasText());
}

// ---- the editor's look ---------------------------------------------------------------------

void NotesPage::setEditorFontName(const QString& name) {
    // look_ keeps the name as asked for, whatever font Qt finds for it. The font is changed as a
    // copy, which leaves size and style as they are.
    look_.fontName = name;
    QFont font = Note->font();
    font.setFamily(name);
    Note->setFont(font);
}

void NotesPage::setEditorFontSize(int points) {
    look_.fontSize = points;
    QFont font = Note->font();
    // Qt takes no size of 0 or less; the value is kept in the look all the same.
    font.setPointSize(points > 0 ? points : 1);
    Note->setFont(font);
}

void NotesPage::setEditorBackground(ColorValue color) {
    look_.background = color;
    applyEditorColors();
}

void NotesPage::setEditorTextColor(ColorValue color) {
    look_.text = color;
    applyEditorColors();
}

void NotesPage::applyEditorColors() {
    // The application's palette for this widget, not the editor's current one, supplies the
    // standard colours; the editor's own would hand back the colours of the look set before.
    const QPalette standard = QApplication::palette(Note);
    QPalette p = Note->palette();
    // All three groups are set, so that the look stays the same when the window loses the focus or
    // the editor is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base,
                   toQColor(look_.background, standard, standard.color(group, QPalette::Base)));
        p.setColor(group, QPalette::Text,
                   toQColor(look_.text, standard, standard.color(group, QPalette::Text)));
    }
    Note->setPalette(p);
}

// ---- the editor's text ---------------------------------------------------------------------

void NotesPage::NoteChange() {
    // Reached for changes by the user only; the flag makes the next save point write, and the
    // autosave gets to know that there is something to save.
    state_.NoteModified = true;
    autoSave_->changed();
}

void NotesPage::saveAfterTyping() {
    context_.errors.guard([&] {
        // Told once: a box at every pause in the typing would stop the user from working. The
        // flag stays set, so the hide, Ctrl+S and Exit still try and still tell.
        const bool toldAlready = state_.lastWriteFailed;
        // Whether a failure was told is read before this call, because the save can change
        // lastWriteFailed. The first failure goes on to the guard, a repeated one ends here.
        try {
            state_.SaveNoteIfModified();
        } catch (...) {
            if (toldAlready) return;
            throw;
        }
    });
}

// Readies the editor for another note. NoteModified is left as it is, so unsaved text must be
// saved before the call, as OpenSelectedNote and ApplyDataFolder do.
void NotesPage::emptyEditor() {
    // Stopped before the text is cleared, so that no further piece of the old note lands in the
    // emptied editor.
    loader_->cancel();
    programChange_ = true;
    ScopeExit done([this] { programChange_ = false; });
    Note->clear();
    // What follows resets the state that belonged to the old note: its pending autosave, its told
    // failure, its read-only mode and its encoding and line breaks.
    autoSave_->cancel();
    state_.lastWriteFailed = false;
    Note->setReadOnly(false);
    state_.noteReadFailed = false;
    state_.noteFile = NoteText{};
}

void NotesPage::enableEditorForSelection() {
    Note->setEnabled(NotesNamesList->currentIndex() >= 0);
}

// Expects an editor emptied by emptyEditor: a missing file leaves it empty and open for typing,
// and read-only mode is only ever switched on here, not off.
void NotesPage::loadNoteText() {
    const QString path = state_.CurrentNote.NotePath;
    if (path.isEmpty()) {
        // A note whose name can be no file name has no file to keep typing in.
        Note->setReadOnly(true);
        return;
    }
    // From here the loader does the rest, and the text may still be coming in after this returns.
    if (NoteLoader::wantsPieces(path)) return loader_->start(path);
    std::optional<std::string> bytes;
    try {
        bytes = readFileIfExists(path);
    } catch (...) {
        // The file's text is not in the editor: nothing may be typed or saved over it.
        state_.noteReadFailed = true;
        Note->setReadOnly(true);
        // Thrown on to the caller, so that the failure is told and the steps after the loading are
        // skipped.
        throw;
    }
    // Also called when there is no file, so that the state records its absence before the early
    // return.
    state_.setNoteFile(bytes);
    if (!bytes) return;
    const NoteText& note = state_.noteFile;
    // Loading is no edit: only the user's changes set NoteModified, so a note that is merely
    // opened is never written (a sync tool or another editor may own the newer text).
    if (!note.text.isEmpty()) {
        programChange_ = true;
        ScopeExit done([this] { programChange_ = false; });
        Note->setPlainText(note.text);
    }
}

// Replaces the editor's text with the given bytes and drops unsaved changes, so the caller must
// have decided that they may go.
void NotesPage::reloadNoteText(const std::string& bytes) {
    // A big note still going in is replaced as a whole.
    loader_->cancel();
    const QTextCursor before = Note->textCursor();
    // Kept as line and column, not as an absolute position, which would shift with any change in
    // the text above.
    const int block = before.blockNumber(), column = before.positionInBlock();
    const int scrolled = Note->verticalScrollBar()->value();
    state_.NoteModified = false;
    state_.noteReadFailed = false;
    autoSave_->cancel();
    // Lifts the read-only mode that a failed read left, but keeps it for a note without a path.
    Note->setReadOnly(state_.CurrentNote.NotePath.isEmpty());
    // The same line and column, or the nearest that is left.
    auto putCursorBack = [this, block, column, scrolled] {
        // With the cursor on block 9 and 4 blocks left, min(9, 3) picks the last block. A block's
        // length counts its end mark, so "abc" has length 4 and column 10 becomes 3. The scroll
        // position is set last, as setTextCursor may scroll to show the cursor. The values are
        // captured by copy, because the loader calls this after reloadNoteText has returned.
        const QTextBlock line = Note->document()->findBlockByNumber(
            std::min(block, Note->document()->blockCount() - 1));
        QTextCursor cursor(line);
        cursor.setPosition(line.position() + std::min(column, line.length() - 1));
        Note->setTextCursor(cursor);
        Note->verticalScrollBar()->setValue(scrolled);
    };
    // A big note comes in pieces, as when it is opened, and the cursor goes back at the end.
    if (bytes.size() >= static_cast<std::size_t>(NoteLoader::kPiecesFrom))
        return loader_->startWith(bytes, putCursorBack);
    state_.setNoteFile(bytes);
    {
        programChange_ = true;
        ScopeExit done([this] { programChange_ = false; });
        Note->setPlainText(state_.noteFile.text);
    }
    putCursorBack();
}

// Without a list file the names already shown stay, so a caller that changes the folder must clear
// them first, as ApplyDataFolder does.
void NotesPage::loadNotesList() {
    const std::optional<std::string> bytes = readFileIfExists(state_.listPath());
    if (!bytes) {
        state_.listEncoding = TextEncoding::Utf8;
        return;
    }
    NotesListContent content = parseNotesList(*bytes);
    state_.listEncoding = content.encoding;
    NotesNamesList->setNames(std::move(content.names));
}

// ---- opening -------------------------------------------------------------------------------

void NotesPage::NotesNamesListSelect() { OpenSelectedNote(); }

// Leaves the current note and opens the selected one. The old note is saved while the editor and
// CurrentNote still belong to it; only then is the editor emptied, the new note made current, and
// its text and look loaded.
void NotesPage::OpenSelectedNote() {
    const int selected = NotesNamesList->currentIndex();
    if (selected < 0) return;
    try {
        state_.SaveNoteIfModified();
    } catch (...) {
        // The note that could not be saved stays current, so its entry is selected again: the
        // list and CurrentNote agree before any other command acts on them.
        const int before = NotesNamesList->previousIndex();
        // The previous index is preferred if it still carries the name: of two entries with equal
        // names, indexOfExact would find only the first.
        NotesNamesList->selectIndex(before >= 0 && NotesNamesList->itemText(before) ==
                                                       state_.CurrentNote.name
                                        ? before
                                        : NotesNamesList->indexOfExact(state_.CurrentNote.name));
        throw;
    }
    // The save point may have listed a conflict copy, which moves the entries after it.
    const int picked = NotesNamesList->currentIndex();
    if (picked < 0) return;

    // The old setting is kept and put back, rather than simply switched on, in case the caller had
    // updates off already.
    const bool updates = Note->updatesEnabled();
    Note->setUpdatesEnabled(false);
    // However the opening ends, the editor repaints again and follows the selection.
    ScopeExit resume([this, updates] {
        Note->setUpdatesEnabled(updates);
        enableEditorForSelection();
        watch_->follow();
    });
    // Comes before makeCurrent, so that a load still running for the old note ends before the
    // paths change.
    emptyEditor();
    const QString name = NotesNamesList->itemText(picked);
    CurrName->setText(name);
    state_.makeCurrent(name);
    loadNoteText();
    ApplyNoteLook();
    // Run now and not at the end of the function: a disabled editor can take no focus, and the
    // test below needs its final state.
    resume.run();

    if (context_.windowShowing && context_.windowShowing() && focusOnSelectTicked() &&
        Note->isEnabled())
        Note->setFocus(Qt::OtherFocusReason);
    // Told last, when the note is open and the editor usable again.
    reportNameWithoutFile();
}

// Speaks up only for a selected note that has no path; such a note was made read-only by
// loadNoteText.
void NotesPage::reportNameWithoutFile() {
    if (NotesNamesList->currentIndex() < 0 || !state_.CurrentNote.NotePath.isEmpty()) return;
    context_.errors.show(state_.whyNoFiles(state_.CurrentNote.name) +
                         QStringLiteral(": заметка открыта только для чтения. Переименуйте её"));
}

bool NotesPage::focusOnSelectTicked() const {
    return context_.options.value(option::FocusNoteOnSelect);
}

// Reads the look from the note's look file, with a default for each missing key, or takes the
// fixed look when there is no file. One or the other is applied at each opening, so that the look
// of the note before does not stay.
void NotesPage::ApplyNoteLook() {
    const QString path = state_.CurrentNote.LookPath;
    const QFileInfo info(path);
    if (!path.isEmpty() && info.exists() && !info.isDir()) {
        const IniFile look(path);
        const QString face = look.readString(kLookSection, QStringLiteral("FontName"),
                                             QStringLiteral("MS Sans Serif"));
        // At most 31 characters of the name are used. A name that is present but empty leaves the
        // editor's font family as it is.
        if (!face.isEmpty()) setEditorFontName(face.left(31));
        setEditorFontSize(look.readInteger(kLookSection, QStringLiteral("FontSize"), 12));
        setEditorBackground(StringToColor(
            look.readString(kLookSection, QStringLiteral("BkColor"), QStringLiteral("clWhite"))
                .toStdString()));
        setEditorTextColor(StringToColor(
            look.readString(kLookSection, QStringLiteral("FontColor"), QStringLiteral("clBlack"))
                .toStdString()));
    } else {
        const NoteLook fixed = fixedNoteLook();
        setEditorFontName(fixed.fontName);
        setEditorFontSize(fixed.fontSize);
        setEditorBackground(fixed.background);
        setEditorTextColor(fixed.text);
    }
    Note->update();
}

// Expects the name of the note to open in CurrentNote before the call. The list is loaded first,
// since a note is opened only through its entry.
void NotesPage::OpenNoteAtStart() {
    // Whatever stops the opening, the list and CurrentNote agree afterwards.
    ScopeExit settle([this] {
        // If loading the list throws, nothing is selected, and the name that was waiting to be
        // opened is cleared too.
        if (NotesNamesList->currentIndex() < 0) state_.CurrentNote.clear();
        enableEditorForSelection();
        watch_->follow();
    });
    loadNotesList();
    // A copy, since makeCurrent and clear() change the record it comes from.
    const QString name = state_.CurrentNote.name;
    if (name.isEmpty()) return;
    state_.makeCurrent(name);
    const int index = NotesNamesList->indexOfExact(name);
    // A name no longer in the list gives -1: no entry is selected, CurrentNote is cleared and the
    // editor stays disabled.
    NotesNamesList->selectIndex(index);
    if (index < 0) state_.CurrentNote.clear();
    if (!state_.CurrentNote.name.isEmpty()) OpenSelectedNote();
}

// Moves the page to another data folder and looks there for the note named in the settings.
void NotesPage::ApplyDataFolder(const QString& folderSetting) {
    // Must come first, while the paths still point to the old folder. If the save throws, the
    // setting, the list and the editor stay as they were.
    state_.SaveNoteIfModified();
    context_.settings->writeString(QStringLiteral("DataDir"), folderSetting);
    if (context_.bringNotesTabToFront) context_.bringNotesTabToFront();
    const QString name =
        context_.settings->readString(QStringLiteral("CurrentNoteName"), QString());
    // Drops the old folder's paths. The new ones come from makeCurrent, which builds them from
    // DataPath and so has to wait for setDataPath.
    state_.CurrentNote.clear();
    state_.CurrentNote.name = name;
    state_.setDataPath(context_.ExeDir, folderSetting);

    ScopeExit settle([this] {
        if (NotesNamesList->currentIndex() < 0) state_.CurrentNote.clear();
        enableEditorForSelection();
        watch_->follow();
    });
    // Names and text of the old folder go before the new list is read, because a folder without a
    // list file adds nothing in their place.
    NotesNamesList->clearNames();
    emptyEditor();
    loadNotesList();
    if (name.isEmpty()) return;
    state_.makeCurrent(name);
    const int index = NotesNamesList->indexOfExact(name);
    NotesNamesList->selectIndex(index);
    if (index < 0) state_.CurrentNote.clear();
    // If the name is not in the new list, CurrentNote was just cleared: the empty path makes the
    // editor read-only and gives it the fixed look, and settle then disables it.
    loadNoteText();
    ApplyNoteLook();
    // Brings the editor and the watch in line before a message is shown.
    settle.run();
    reportNameWithoutFile();
}

// ---- the list menu -------------------------------------------------------------------------

void NotesPage::NL_MenuClick() { openListMenu(QCursor::pos()); }

// Serves both the menu button, which passes the mouse position, and the list's own context menu.
// Rename and Remove need a selected entry; Add is left enabled.
void NotesPage::openListMenu(QPoint globalPos) {
    const bool selected = NotesNamesList->currentIndex() >= 0;
    NLMenu_Rename->setEnabled(selected);
    NLMenu_Remove->menuAction()->setEnabled(selected);
    NotesListMenu->popup(globalPos);
}

}  // namespace memlet
