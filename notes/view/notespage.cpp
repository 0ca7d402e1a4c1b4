// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/notespage.h"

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

#include "notes/model/notesmodel.h"
#include "notes/store/notetextformat.h"
#include "notes/store/scopeexit.h"
#include "notes/view/editormirror.h"
#include "notes/view/historypanel.h"
#include "notes/view/notefinder.h"
#include "notes/view/noteloader.h"
#include "notes/view/sortednameslist.h"
#include "notes/view/systemcolors.h"
#include "settings/options.h"
#include "uikit/anchors.h"
#include "uikit/errorreporter.h"
#include "uikit/formcontext.h"
#include "uikit/guardedconnect.h"
#include "uikit/navigation.h"

namespace memlet {
namespace {

// The menu's edit items work on either kind of edit field.
struct EditField {
    // At most one of the two pointers is set, since a widget cannot be both classes. Both stay
    // null for another kind of widget or for no widget, as qobject_cast passes null through.
    QLineEdit* line = nullptr;
    QPlainTextEdit* text = nullptr;

    explicit EditField(QWidget* w)
        : line(qobject_cast<QLineEdit*>(w)), text(qobject_cast<QPlainTextEdit*>(w)) {}
    bool valid() const { return line || text; }
    // With neither pointer set the answer is false, so the menu can ask without checking valid()
    // first.
    bool hasSelection() const {
        return line ? line->hasSelectedText() : text && text->textCursor().hasSelection();
    }
    // No field counts as read-only, which keeps the writing items off when nothing editable has
    // the focus.
    bool readOnly() const { return line ? line->isReadOnly() : !text || text->isReadOnly(); }
    bool hasText() const {
        return line ? !line->text().isEmpty() : text && !text->document()->isEmpty();
    }
    // Needs valid(): with no line edit the call goes to `text` unchecked. The same holds for the
    // other operations below; bindHandlers tests valid() before it runs one.
    void cut() const { line ? line->cut() : text->cut(); }
    void copy() const { line ? line->copy() : text->copy(); }
    void paste() const { line ? line->paste() : text->paste(); }
    void deleteSelection() const {
        if (line) {
            // QLineEdit::del() without a selection deletes the character to the right of the
            // cursor, so the selection is tested first.
            if (line->hasSelectedText()) line->del();
            return;
        }
        // textCursor() returns a copy. The removal changes the document through that copy, and
        // setTextCursor then gives the widget the copy's position. A QTextCursor ignores the
        // widget's read-only flag, so it is updateEditorMenu that keeps Delete away from a
        // read-only note.
        QTextCursor cursor = text->textCursor();
        cursor.removeSelectedText();
        text->setTextCursor(cursor);
    }
    void selectAll() const { line ? line->selectAll() : text->selectAll(); }
};

}  // namespace

// The order of the steps matters: the menus hang on the controls, the handlers connect to both,
// the mirror needs the editor, the loader needs the mirror and the finder needs the loader. The
// textChanged handler uses loader_, so the editor's text must not change between bindHandlers()
// and the creation of the loader.
NotesPage::NotesPage(FormContext& context, NotesModel& model, QWidget* page)
    : QObject(page), context_(context), model_(model) {
    buildControls(page);
    buildEditorMenu();
    buildListMenu();
    bindHandlers();
    mirror_ = new EditorMirror(*editor_, this);
    // The source and the sink below are the model's two ways to the editor: it takes the text from
    // the mirror and hands a file's new bytes to reloadNoteText. Both capture `this`, so the model
    // must not call them once the page is gone.
    model_.setTextSource([this] { return mirror_->text(); });
    model_.setTextSink([this](const std::string& bytes) { reloadNoteText(bytes); });
    ErrorReporter& errors = context_.errors;
    model_.setHandlerGuard(
        [&errors](const std::function<void()>& handler) { errors.guard(handler); });
    connect(&model_, &NotesModel::told, this,
            [&errors](const QString& message) { errors.notify(message); });
    loader_ = new NoteLoader(context_.errors, model_, editor_, *mirror_, this);
    // When this returns, a loading still under way has ended with the rest of the text and the
    // kept keys in the editor, without a turn of the event loop.
    model_.setLoadingFinisher([this] { loader_->finishWithKeys(); });
    connect(loader_, &NoteLoader::loaded, mirror_, [this](const QString& text) {
        if (!mirror_->kept()) mirror_->adopt(text);
    });
    // The finder opens a note through the same OpenSelectedNote as the list, so a failed save of
    // the previous note puts the selection back there too.
    finder_ = new NoteFinder(
        context_, model_,
        FinderPage{panel_, editor_, namesList_, loader_, [this] { OpenSelectedNote(); }}, this);
    history_ = new HistoryPanel(context_, model_, editor_);
    editor_->installEventFilter(this);
    // The disabled editor shows the look it holds, at the first start as after a removal.
    applyEditorColors();
}

// Shift+Enter is swallowed and sent again without Shift. The new event passes through this filter
// as well, but the Shift test no longer matches, so it goes on to the editor and there is no
// endless loop. Other modifiers are kept: Ctrl+Shift+Enter arrives as Ctrl+Enter.
bool NotesPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ShiftModifier)) {
            // The event can live on the stack because sendEvent delivers it before returning and
            // takes no ownership; postEvent would need one from the heap.
            QKeyEvent plain(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ShiftModifier,
                            key->text(), key->isAutoRepeat(), key->count());
            QApplication::sendEvent(editor_, &plain);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void NotesPage::buildControls(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    panel_ = new QWidget(page);
    panel_->setObjectName(QStringLiteral("NotesPanel"));
    // The geometries below are laid out for this size, and the editor's anchor margins follow from
    // it: 589 - 8 - 572 = 9 on the right and 413 - 32 - 377 = 4 at the bottom. Change the size,
    // the editor's geometry and the margins together.
    panel_->resize(589, 413);
    layout->addWidget(panel_);

    listMenuButton_ = new QPushButton(tr("Меню"), panel_);
    listMenuButton_->setObjectName(QStringLiteral("NL_Menu"));
    listMenuButton_->setGeometry(9, 8, 49, 21);

    namesList_ = new SortedNamesList(panel_, &model_.names());
    namesList_->setObjectName(QStringLiteral("NotesNamesList"));
    namesList_->setGeometry(58, 8, 247, 21);
    namesList_->setMaxVisibleItems(27);

    lookButton_ = new QPushButton(tr("Настройки"), panel_);
    lookButton_->setObjectName(QStringLiteral("N_Menu"));
    lookButton_->setGeometry(313, 8, 72, 21);

    currentNameLabel_ = new QLabel(panel_);
    currentNameLabel_->setObjectName(QStringLiteral("CurrName"));
    currentNameLabel_->setGeometry(376, 13, 47, 13);
    currentNameLabel_->hide();

    editor_ = new QPlainTextEdit(panel_);
    editor_->setObjectName(QStringLiteral("Note"));
    editor_->setGeometry(8, 32, 572, 377);
    // Lines wrap at the editor's width, so no text is out of reach with the horizontal bar off.
    // The vertical bar is always shown, so the wrapping width does not jump when the text outgrows
    // the view.
    editor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->setTabChangesFocus(true);
    // Must come before showPlaceholderWhenDisabled(), which reads the attribute that this call
    // sets.
    editor_->setEnabled(false);
    showPlaceholderWhenDisabled();
    // The editor's built-in menu is replaced: a right click now emits customContextMenuRequested,
    // which bindHandlers answers with editorMenu_.
    editor_->setContextMenuPolicy(Qt::CustomContextMenu);
    anchorToParent(editor_, QMargins(8, 32, 9, 4));

    // Tab order as designed: the editor, the look button, the list, the list-menu button.
    QWidget::setTabOrder(editor_, lookButton_);
    // setTabOrder links just one pair, so each call starts with the widget the previous one ended
    // with.
    QWidget::setTabOrder(lookButton_, namesList_);
    QWidget::setTabOrder(namesList_, listMenuButton_);
}

void NotesPage::buildEditorMenu() {
    editorMenu_ = new QMenu(editor_);
    editorMenu_->setObjectName(QStringLiteral("NotesMenu"));
    auto item = [this](const char* objectName, const QString& text, QKeySequence keys) {
        QAction* action = editorMenu_->addAction(text);
        action->setObjectName(QString::fromLatin1(objectName));
        action->setShortcut(keys);
        // The edit fields handle these keys themselves; here the shortcut is shown and works
        // while the menu is open.
        action->setShortcutContext(Qt::WidgetShortcut);
        return action;
    };
    cutAction_ = item("NMenu_Cut", tr("Вырезать"), QKeySequence(Qt::CTRL | Qt::Key_X));
    copyAction_ = item("NMenu_Copy", tr("Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C));
    pasteAction_ = item("NMenu_Paste", tr("Вставить"), QKeySequence(Qt::CTRL | Qt::Key_V));
    deleteAction_ = item("NMenu_Delete", tr("Удалить"), QKeySequence());
    editorMenu_->addSeparator();
    selectAllAction_ =
        item("NMenu_SelectAll", tr("Выделить все"), QKeySequence(Qt::CTRL | Qt::Key_A));
    editorMenu_->addSeparator();
    saveAction_ = item("NMenu_Save", tr("Сохранить"), QKeySequence(Qt::CTRL | Qt::Key_S));
    // Ctrl+S works while the focus is in the editor.
    editor_->addAction(saveAction_);
    editorMenu_->addSeparator();
    historyAction_ = item("NMenu_History", tr("История…"), QKeySequence());
}

void NotesPage::buildListMenu() {
    listMenu_ = new QMenu(namesList_);
    listMenu_->setObjectName(QStringLiteral("NotesListMenu"));
    addAction_ = listMenu_->addAction(tr("Добавить..."));
    addAction_->setObjectName(QStringLiteral("NLMenu_Add"));
    renameAction_ = listMenu_->addAction(tr("Переименовать..."));
    renameAction_->setObjectName(QStringLiteral("NLMenu_Rename"));
    removeMenu_ = listMenu_->addMenu(tr("Удалить"));
    removeMenu_->setObjectName(QStringLiteral("NLMenu_Remove"));
    removeEntryAction_ = removeMenu_->addAction(tr("Удалить запись"));
    removeEntryAction_->setObjectName(QStringLiteral("NLMenu_RemoveEntry"));
    removeWithFilesAction_ = removeMenu_->addAction(tr("Удалить с файлами"));
    removeWithFilesAction_->setObjectName(QStringLiteral("N1"));
}

void NotesPage::bindHandlers() {
    // Handlers run under the error reporter's guard because an exception must not travel through
    // Qt's signal delivery and event loop.
    ErrorReporter& errors = context_.errors;
    connectGuarded(errors, namesList_, &SortedNamesList::userSelected, this,
                   [this] { OpenSelectedNote(); });
    // A handler that needs the signal's argument is connected plainly and calls the guard itself;
    // the context menu of the editor below does the same.
    connect(namesList_, &SortedNamesList::contextMenuWanted, this,
            [this, &errors](QPoint at) { errors.guard([&] { openListMenu(at); }); });
    connectGuarded(errors, listMenuButton_, &QPushButton::clicked, this,
                   [this] { openListMenuAtCursor(); });
    connect(editor_, &QPlainTextEdit::textChanged, this, [this, &errors] {
        // programChange_ covers the page's own clearing and replacing of the text, inserting() the
        // loader's pieces. Without both tests the mere opening of a note would count as an edit
        // and lead to a save.
        if (!programChange_ && !loader_->inserting()) errors.guard([&] { onTextEdited(); });
    });
    connect(editor_, &QWidget::customContextMenuRequested, this, [this, &errors](QPoint at) {
        errors.guard([&] {
            // The focus moves first because updateEditorMenu, run as the menu is about to show,
            // takes the focused widget as its target. The position is mapped from the viewport,
            // since a scroll area reports it in viewport coordinates.
            editor_->setFocus(Qt::MouseFocusReason);
            editorMenu_->popup(editor_->viewport()->mapToGlobal(at));
        });
    });
    connectGuarded(errors, editorMenu_, &QMenu::aboutToShow, this, [this] { updateEditorMenu(); });

    // Ties a menu item to an EditField operation. The field is looked up when the item is
    // triggered: the one remembered when the menu opened, or the focused widget if none was
    // remembered or it has been destroyed since.
    auto onField = [this, &errors](QAction* action, void (EditField::*op)() const) {
        connectGuarded(errors, action, &QAction::triggered, this, [this, op] {
            const EditField field(menuTarget_ ? menuTarget_.data() : QApplication::focusWidget());
            if (field.valid()) (field.*op)();
        });
    };
    onField(cutAction_, &EditField::cut);
    onField(copyAction_, &EditField::copy);
    onField(pasteAction_, &EditField::paste);
    onField(deleteAction_, &EditField::deleteSelection);
    onField(selectAllAction_, &EditField::selectAll);
    connect(addAction_, &QAction::triggered, this, &NotesPage::addWanted);
    connect(renameAction_, &QAction::triggered, this, &NotesPage::renameWanted);
    // The flag tells the receiver whether the note's files go too: false removes the entry, true
    // the entry with its files.
    connect(removeEntryAction_, &QAction::triggered, this, [this] { emit removeWanted(false); });
    connect(removeWithFilesAction_, &QAction::triggered, this, [this] { emit removeWanted(true); });
    connect(lookButton_, &QPushButton::clicked, this, &NotesPage::lookWanted);
    connectGuarded(errors, saveAction_, &QAction::triggered, this, [this] { model_.saveNow(); });
    connectGuarded(errors, historyAction_, &QAction::triggered, this, [this] { history_->open(); });
}

// Runs each time the editor menu is about to show, so the items reflect the focus, selection and
// clipboard of that moment. The target is remembered because the focus may be elsewhere by the
// time an item is triggered.
void NotesPage::updateEditorMenu() {
    QWidget* focus = QApplication::focusWidget();
    // Focus on anything but an edit field leaves no target; the EditField made from null then
    // disables all five edit items.
    menuTarget_ = EditField(focus).valid() ? focus : nullptr;
    const EditField field(menuTarget_.data());
    const bool selection = field.hasSelection();
    const bool writable = field.valid() && !field.readOnly();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    cutAction_->setEnabled(selection && writable);
    copyAction_->setEnabled(selection);
    // Only text counts: with just an image on the clipboard, Paste is disabled.
    pasteAction_->setEnabled(writable && clipboard && !clipboard->text().isEmpty());
    deleteAction_->setEnabled(selection && writable);
    selectAllAction_->setEnabled(field.hasText());
    // History needs a current note with a file whose text is all in the editor; during a loading
    // in pieces the item stays off.
    historyAction_->setEnabled(editor_->isEnabled() && !model_.CurrentNote.NotePath.isEmpty() &&
                               !model_.noteLoading);
}

// ---- the editor's look ---------------------------------------------------------------------

void NotesPage::setEditorFontName(const QString& name) {
    look_.fontName = name;
    // Starts from the editor's present font so that only the family changes; setEditorFontSize
    // does the same for the size, so the two can be called in either order.
    QFont font = editor_->font();
    font.setFamily(name);
    editor_->setFont(font);
}

void NotesPage::setEditorFontSize(int points) {
    look_.fontSize = points;
    QFont font = editor_->font();
    // Qt takes no size of 0 or less; the value is kept in the look all the same.
    font.setPointSize(points > 0 ? points : 1);
    editor_->setFont(font);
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
    // The standard colours come from the application's palette for this widget, not from the
    // editor's own, which still holds the previous note's colours and would pass them on as
    // defaults.
    const QPalette standard = QApplication::palette(editor_);
    QPalette p = editor_->palette();
    // The colours are set for all three groups, so the editor keeps the note's look when the
    // window is inactive or the editor is disabled. The fallback is taken from the same group as
    // the one being set.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base,
                   toQColor(look_.background, standard, standard.color(group, QPalette::Base)));
        p.setColor(group, QPalette::Text,
                   toQColor(look_.text, standard, standard.color(group, QPalette::Text)));
    }
    editor_->setPalette(p);
}

// ---- the editor's text ---------------------------------------------------------------------

void NotesPage::onTextEdited() { model_.noteEdited(); }

// The loader is stopped first, so that no piece of the old note arrives after the clearing.
// Read-only is lifted here, whether a loading or a failed read left it on; loadNoteText sets it
// again where the next note needs it.
void NotesPage::emptyEditor() {
    loader_->cancel();
    programChange_ = true;
    // Clears the flag on an exception as well. The flag is a plain bool, not a counter, so these
    // scopes must not be nested: the inner one would end the outer one's protection.
    ScopeExit done([this] { programChange_ = false; });
    editor_->clear();
    editor_->setReadOnly(false);
    model_.forgetNoteText();
}

void NotesPage::enableEditorForSelection() { setEditorEnabled(namesList_->currentIndex() >= 0); }

// Expects an editor already emptied by emptyEditor(): when there are no bytes or the text is
// empty, nothing is put in and the editor is left as it is. On return a big note may still be on
// its way.
void NotesPage::loadNoteText() {
    const QString path = model_.CurrentNote.NotePath;
    if (path.isEmpty()) {
        // A note whose name can be no file name has no file to keep typing in.
        editor_->setReadOnly(true);
        return;
    }
    // From 1 << 20 = 1048576 bytes on the loader takes over and returns before the text is in.
    if (NoteLoader::wantsPieces(path)) return loader_->start(path);
    std::optional<std::string> bytes;
    try {
        bytes = model_.readNote();
    } catch (...) {
        // The file's text is not in the editor: nothing may be typed over it.
        editor_->setReadOnly(true);
        throw;
    }
    // No bytes and no exception: the editor stays empty and writable, so the user can start typing
    // the note.
    if (!bytes) return;
    const NoteText& note = model_.noteFile;
    // Loading is no edit: only the user's changes set NoteModified, so a note that is merely
    // opened is never written (a sync tool or another editor may own the newer text).
    if (!note.text.isEmpty()) {
        programChange_ = true;
        ScopeExit done([this] { programChange_ = false; });
        mirror_->putIn(note.text, [&] { editor_->setPlainText(note.text); });
    }
}

// Replaces the text of the current note without reading the file again; the cursor and the scroll
// are measured before the text goes, as setPlainText resets both.
void NotesPage::reloadNoteText(const std::string& bytes) {
    // A big note still going in is replaced as a whole.
    loader_->cancel();
    const QTextCursor before = editor_->textCursor();
    const int block = before.blockNumber(), column = before.positionInBlock();
    const int scrolled = editor_->verticalScrollBar()->value();
    // The old text is given up, so its modified mark and any pending automatic save go too;
    // otherwise the save could follow a change that no longer exists.
    model_.NoteModified = false;
    model_.noteReadFailed = false;
    model_.cancelAutoSave();
    // Also lifts the read-only state that a failed read left behind, since the text is now known.
    // A note without a file stays read-only.
    editor_->setReadOnly(model_.CurrentNote.NotePath.isEmpty());
    // The same line and column, or the nearest that is left.
    auto putCursorBack = [this, block, column, scrolled] {
        // The line is clamped to the new text: with the cursor in block 40 and 10 blocks left,
        // min(40, 9) picks block 9, the last one. A document has at least one block, so the number
        // is never negative.
        const QTextBlock line = editor_->document()->findBlockByNumber(
            std::min(block, editor_->document()->blockCount() - 1));
        QTextCursor cursor(line);
        // A block's length counts its separator, so length() - 1 is the end of the line. Column 7
        // in a line "abc" of length 4 becomes min(7, 3) = 3, and in an empty line of length 1 it
        // becomes 0.
        cursor.setPosition(line.position() + std::min(column, line.length() - 1));
        editor_->setTextCursor(cursor);
        // Comes after setTextCursor, which may scroll to show the cursor. The bar itself limits a
        // value beyond the shorter text's range.
        editor_->verticalScrollBar()->setValue(scrolled);
    };
    // A big note comes in pieces, as when it is opened, and the cursor goes back at the end.
    if (bytes.size() >= static_cast<std::size_t>(NoteLoader::kPiecesFrom))
        return loader_->startWith(bytes, putCursorBack);
    // The model decodes the bytes first; the text put in below is a reference into its noteFile.
    model_.setNoteFile(bytes);
    {
        programChange_ = true;
        ScopeExit done([this] { programChange_ = false; });
        const QString& text = model_.noteFile.text;
        mirror_->putIn(text, [&] { editor_->setPlainText(text); });
    }
    putCursorBack();
}

// ---- opening -------------------------------------------------------------------------------

void NotesPage::OpenSelectedNote() {
    const int selected = namesList_->currentIndex();
    if (selected < 0) return;
    int picked;
    try {
        // Picking a note can save the one being left, and so can fail. Nothing in the editor has
        // been touched yet, so after an exception it still shows the old note.
        picked = model_.pick(selected);
    } catch (...) {
        // The note that could not be saved stays current, so its entry is selected again: the
        // list and CurrentNote agree before any other command acts on them.
        const int before = namesList_->previousIndex();
        // The previous index is used only if its entry still bears the current note's name;
        // otherwise the name is searched for. selectIndex opens no note, so this does not come
        // back into OpenSelectedNote.
        namesList_->selectIndex(before >= 0 &&
                                        namesList_->itemText(before) == model_.CurrentNote.name
                                    ? before
                                    : namesList_->indexOfExact(model_.CurrentNote.name));
        throw;
    }
    if (picked < 0) return;

    // The earlier state is kept and restored, so a caller that had switched the updates off itself
    // does not get them back on.
    const bool updates = editor_->updatesEnabled();
    editor_->setUpdatesEnabled(false);
    // However the opening ends, the editor repaints again and follows the selection.
    ScopeExit resume([this, updates] {
        editor_->setUpdatesEnabled(updates);
        enableEditorForSelection();
        model_.follow();
    });
    // Must come before loadNoteText(): it makes the editor empty and writable, and it makes the
    // model forget the old file's data, which after the reading would wipe out the new note's.
    emptyEditor();
    showCurrentName();
    loadNoteText();
    ApplyNoteLook();
    // Run now instead of at the end of the function: the editor has to be enabled before the test
    // and setFocus below, and repainting before a message is shown.
    resume.run();

    // windowShowing may be unset, which counts as not showing; then the focus is left alone.
    if (context_.windowShowing && context_.windowShowing() && focusOnSelectTicked() &&
        editor_->isEnabled())
        editor_->setFocus(Qt::OtherFocusReason);
    reportNameWithoutFile();
}

void NotesPage::reportNameWithoutFile() {
    if (namesList_->currentIndex() < 0 || !model_.CurrentNote.NotePath.isEmpty()) return;
    context_.errors.show(model_.whyNoFiles(model_.CurrentNote.name) +
                         tr(": заметка открыта только для чтения. Переименуйте её"));
}

bool NotesPage::focusOnSelectTicked() const {
    return context_.options.value(option::FocusNoteOnSelect);
}

void NotesPage::ApplyNoteLook() {
    // The look is applied before the error is passed on, so the editor shows what readLook
    // returned even when the reading failed.
    std::exception_ptr error;
    setEditorLook(model_.readLook(look_, error));
    if (error) std::rethrow_exception(error);
    editor_->update();
}

void NotesPage::setEditorLook(const NoteLook& look) {
    setEditorFontName(look.fontName);
    setEditorFontSize(look.fontSize);
    setEditorBackground(look.background);
    setEditorTextColor(look.text);
}

void NotesPage::OpenNoteAtStart() {
    // Whatever stops the opening, the list and CurrentNote agree afterwards.
    ScopeExit settle([this] {
        if (namesList_->currentIndex() < 0) model_.CurrentNote.clear();
        enableEditorForSelection();
        model_.follow();
    });
    model_.loadList();
    // A copy, because makeCurrent() and clear() below change CurrentNote.
    const QString name = model_.CurrentNote.name;
    if (name.isEmpty()) return;
    model_.makeCurrent(name);
    const int index = namesList_->indexOfExact(name);
    namesList_->selectIndex(index);
    // The remembered note is no longer in the list. Clearing CurrentNote keeps OpenSelectedNote
    // from running, and `settle` leaves the editor disabled.
    if (index < 0) model_.CurrentNote.clear();
    if (!model_.CurrentNote.name.isEmpty()) OpenSelectedNote();
}

void NotesPage::ApplyDataFolder(const QString& folderSetting) {
    // Comes first, while the model still points at the old folder. If the save throws, neither the
    // setting nor the model has changed.
    model_.SaveNoteIfModified();
    context_.options.write(option::DataDir, folderSetting);
    if (context_.bringNotesTabToFront) context_.bringNotesTabToFront();
    const QString name = context_.options.read(option::CurrentNoteName);
    // Just the name is carried over; the rest of CurrentNote belongs to the old folder.
    model_.CurrentNote.clear();
    model_.CurrentNote.name = name;
    model_.setDataPath(context_.ExeDir, folderSetting);

    ScopeExit settle([this] {
        if (namesList_->currentIndex() < 0) model_.CurrentNote.clear();
        enableEditorForSelection();
        model_.follow();
    });
    namesList_->clearNames();
    // Stops a loading from the old folder too, before the new list is read.
    emptyEditor();
    model_.loadList();
    if (name.isEmpty()) return;
    model_.makeCurrent(name);
    const int index = namesList_->indexOfExact(name);
    namesList_->selectIndex(index);
    if (index < 0) model_.CurrentNote.clear();
    // Loads directly instead of through OpenSelectedNote: the note being left was saved at the
    // top, so there is nothing to pick or put back.
    loadNoteText();
    ApplyNoteLook();
    // The list, CurrentNote and the editor's state are settled before the message about a name
    // without a file can appear.
    settle.run();
    reportNameWithoutFile();
}

// ---- the list menu -------------------------------------------------------------------------

void NotesPage::openListMenuAtCursor() { openListMenu(QCursor::pos()); }

void NotesPage::openListMenu(QPoint globalPos) {
    const bool selected = namesList_->currentIndex() >= 0;
    renameAction_->setEnabled(selected);
    // Disabling the submenu's own action closes the way to both of its items at once. Adding stays
    // possible without a selection.
    removeMenu_->menuAction()->setEnabled(selected);
    listMenu_->popup(globalPos);
}

// ---- for the panels and the window ---------------------------------------------------------

int NotesPage::selectedEntry() const { return namesList_->currentIndex(); }

std::optional<QString> NotesPage::selectedName() const {
    const int index = namesList_->currentIndex();
    // No selection gives nullopt, which a caller can tell from an entry with an empty name.
    if (index < 0) return std::nullopt;
    return namesList_->itemText(index);
}

void NotesPage::selectEntry(int index) { namesList_->selectIndex(index); }

QPoint NotesPage::listPosition() const { return namesList_->pos(); }

void NotesPage::showCurrentName() { currentNameLabel_->setText(model_.CurrentNote.name); }

void NotesPage::focusEditorOrList(bool noteCurrent) {
    if (noteCurrent)
        editor_->setFocus(Qt::OtherFocusReason);
    else
        namesList_->setFocus(Qt::OtherFocusReason);
}

void NotesPage::setEditorEnabled(bool enabled) {
    // Must precede the placeholder's update, which reads the attribute that setEnabled changes.
    editor_->setEnabled(enabled);
    showPlaceholderWhenDisabled();
}

void NotesPage::showPlaceholderWhenDisabled() {
    // Disabled by the page itself, not greyed by a locked tab: no note is current, so typing goes
    // nowhere until one is added. An empty note that is current shows nothing.
    editor_->setPlaceholderText(editor_->testAttribute(Qt::WA_ForceDisabled)
                                    ? tr("Добавьте заметку: Меню → Добавить...")
                                    : QString());
}

void NotesPage::setEditorReadOnly(bool readOnly) { editor_->setReadOnly(readOnly); }

void NotesPage::lockWith(Navigation& navigation, QWidget* tabControl) const {
    navigation.setControls(listMenuButton_, lookButton_, tabControl);
}

}  // namespace memlet
