// SPDX-License-Identifier: GPL-3.0-or-later
// Widget tests of the namepanel room: adding, renaming and removing notes through the list menu
// and the floating name panel.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <optional>

#include "dock/dock.h"
#include "formfixture.h"
#include "notes/model/notesmodel.h"
#include "notes/view/editortext.h"
#include "notes/view/namepanel.h"
#include "notes/view/notespage.h"
#include "notes/view/sortednameslist.h"
#include "uikit/navigation.h"

namespace memlet::testing {
namespace {

// Drives the whole program through its widgets. A test first writes the data folder with prepare()
// and writeFile(), then calls begin(), works the menu, the name field and the buttons with mouse
// and key events, and compares the list, the editor and the bytes on disk. Files that the start
// has to read must be written before begin().
class NamePanelTest : public FormFixture {
  protected:
    // A home and a data folder of the test's own, so that a removal's trash is a real folder
    // the test can look into, on the same file system as the notes.
    void SetUp() override {
        // The folder is made and both variables are set before a test can call start(), so the
        // program meets them from its first moment.
        QDir().mkpath(path("home"));
        home_.emplace("HOME", path("home"));
        dataHome_.emplace("XDG_DATA_HOME", path("home/.local/share"));
    }
    void TearDown() override {
        // The program stops while the variables still point into the test's folder; only then are
        // they released, in the reverse order of setting. Tests that run a table have already
        // called stop() at the end of their last row, so this can be a second call.
        stop();
        dataHome_.reset();
        home_.reset();
    }
    // The desktop trash keeps a removed file under files and a description of the same name plus
    // .trashinfo under info. Both helpers return paths relative to the test's folder, as
    // readFile(), exists() and path() take them.
    QString trashed(const QString& name) const { return "home/.local/share/Trash/files/" + name; }
    QString trashInfo(const QString& name) const {
        return "home/.local/share/Trash/info/" + name + ".trashinfo";
    }

    // Starts the program and slides the window in, as a click on the grip would.
    void begin() {
        start();
        slideIn();
    }

    NotesPage& page() { return form_->notesPage(); }
    NamePanel& panel() { return form_->namePanel(); }
    NotesModel& state() { return form_->notesModel(); }
    SortedNamesList* list() { return control<SortedNamesList>("NotesNamesList"); }
    QPlainTextEdit* editor() { return control<QPlainTextEdit>("Note"); }
    QLineEdit* field() { return control<QLineEdit>("NewNName"); }
    QPushButton* confirm() { return control<QPushButton>("NL_Dynamic"); }
    // The qualified name is needed: inside the class the plain name finds this member, which takes
    // no argument and hides the free function.
    QString editorText() { return memlet::editorText(*editor()); }
    // Index -1 means that no note is selected. The marker keeps a failed comparison readable, and
    // no listed name can hold its angle brackets by way of the panel.
    QString selectedName() {
        const int i = list()->currentIndex();
        return i < 0 ? QStringLiteral("<none>") : list()->itemText(i);
    }
    bool locked() { return form_->context().navigation.isLocked(); }

    // Call it before begin(). Without the second argument the byte array is null and no settings
    // are written, so the program starts with no note remembered and none selected. An empty but
    // not null argument would write an empty name.
    void prepare(const QByteArray& noteslist, const QByteArray& remembered = {}) {
        writeFile("Data/noteslist", noteslist);
        if (!remembered.isNull()) writeSettings("CurrentNoteName=" + remembered + "\r\n");
    }

    void typeIntoEditor(const QString& text) {
        // The click gives the editor the focus as a user would, but puts the cursor wherever it
        // lands. Control and End then move it behind the last character, so the typed text is
        // appended: "work" and " typed" give "work typed".
        QTest::mouseClick(editor()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor(), text);
    }

    // Clicks an item of an open menu as the user would.
    static void clickItem(QMenu* menu, QAction* item) {
        // A failed ASSERT returns from this function alone and the calling test runs on, which is
        // why the helper must return void. A click on a hidden menu would otherwise look like a
        // choice without effect.
        ASSERT_TRUE(menu->isVisible()) << item->text().toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        settle();
    }
    void chooseFromListMenu(QAction* item) {
        QTest::mouseClick(control<QPushButton>("NL_Menu"), Qt::LeftButton);
        settle();
        // The two removals sit in a submenu, so the submenu has to be opened before its item has a
        // place to be clicked. The other items are clicked directly in the list menu.
        if (item == control<QAction>("NLMenu_RemoveEntry") || item == control<QAction>("N1")) {
            // Into the submenu with the arrow key: it opens at once.
            QMenu* menu = control<QMenu>("NotesListMenu");
            menu->setActiveAction(control<QMenu>("NLMenu_Remove")->menuAction());
            QTest::keyClick(menu, Qt::Key_Right);
            settle();
            clickItem(control<QMenu>("NLMenu_Remove"), item);
        } else {
            clickItem(control<QMenu>("NotesListMenu"), item);
        }
        settle();
    }
    void openAdd() { chooseFromListMenu(control<QAction>("NLMenu_Add")); }
    void openRename() { chooseFromListMenu(control<QAction>("NLMenu_Rename")); }
    // Replaces the whole field by key events, so characters the field refuses when typed do not
    // arrive. Use pasteName() to get such a name into the field.
    void typeName(const QString& name) {
        field()->selectAll();
        QTest::keyClicks(field(), name);
    }
    // Paste brings in characters that typing would drop, so the check behind the confirm button
    // gets to see them. The field is cleared first, so the row with an empty name ends with an
    // empty field.
    void pasteName(const QString& name) {
        field()->clear();
        QGuiApplication::clipboard()->setText(name);
        QTest::keyClick(field(), Qt::Key_V, Qt::ControlModifier);
    }
    void clickConfirm() {
        QTest::mouseClick(confirm(), Qt::LeftButton);
        settle();
    }

    // Optional, so that SetUp() can create them late, a test can put another value in place with a
    // second emplace(), and TearDown() can release them at a chosen moment.
    std::optional<ScopedEnv> home_;
    std::optional<ScopedEnv> dataHome_;
};

// ---- opening the panel ---------------------------------------------------------------------

TEST_F(NamePanelTest, PanelOpensAt5858InItsModeAndLocksNavigation) {
    // One name in the list and the same name remembered: the note is open from the start, which
    // the rename half of this test needs.
    prepare("Work\r\n", "Work");
    begin();
    EXPECT_FALSE(control<QFrame>("NL_Edit")->isVisible());
    EXPECT_EQ(control<QFrame>("NL_Edit")->size(), QSize(222, 87));
    openAdd();
    EXPECT_TRUE(control<QFrame>("NL_Edit")->isVisible());
    EXPECT_EQ(control<QFrame>("NL_Edit")->pos(), QPoint(58, 58));
    EXPECT_EQ(confirm()->text(), "Добавить");
    // An empty name cannot be confirmed, so the button starts disabled in the adding mode.
    EXPECT_FALSE(confirm()->isEnabled());
    EXPECT_EQ(field()->text(), "");
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_TRUE(locked());
    // The lock is more than a flag: the list menu, the note menu and the tabs are disabled too, so
    // the user cannot change the note behind the open panel.
    EXPECT_FALSE(control<QPushButton>("NL_Menu")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("N_Menu")->isEnabled());
    EXPECT_FALSE(control<QTabWidget>("PageControl1")->isEnabled());

    // Dragged somewhere, cancelled: nothing changes, and the next opening is at 58, 58 again.
    QTest::mousePress(control<QFrame>("NL_Edit"), Qt::LeftButton, {}, QPoint(5, 5));
    // The positions are relative to the panel. Pressed at 5, 5 and moved to 60, 40, it is dragged
    // away from its opening place, which the second opening further down must restore.
    QTest::mouseMove(control<QFrame>("NL_Edit"), QPoint(60, 40));
    QTest::mouseRelease(control<QFrame>("NL_Edit"), Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_NE(control<QFrame>("NL_Edit")->pos(), QPoint(58, 58));
    // Any mouse button pressed on the panel drags it.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        const QPoint before = control<QFrame>("NL_Edit")->pos();
        QTest::mousePress(control<QFrame>("NL_Edit"), button, {}, QPoint(5, 5));
        QTest::mouseMove(control<QFrame>("NL_Edit"), QPoint(25, 15));
        QTest::mouseRelease(control<QFrame>("NL_Edit"), button, {}, QPoint(25, 15));
        // The panel follows the pointer by the distance from the press: 25 - 5 = 20 across and 15
        // - 5 = 10 down, added to wherever the previous button left it.
        EXPECT_EQ(control<QFrame>("NL_Edit")->pos(), before + QPoint(20, 10)) << int(button);
    }
    // The file is read before the cancel and compared byte for byte after it, so even a rewrite
    // that alters line ends or order would show.
    const QByteArray listBefore = readFile("Data/noteslist");
    QTest::mouseClick(control<QPushButton>("NL_Cancel"), Qt::LeftButton);
    EXPECT_FALSE(control<QFrame>("NL_Edit")->isVisible());
    EXPECT_FALSE(locked());
    EXPECT_EQ(readFile("Data/noteslist"), listBefore);
    EXPECT_EQ(list()->count(), 1);

    openRename();
    EXPECT_EQ(control<QFrame>("NL_Edit")->pos(), QPoint(58, 58));
    EXPECT_EQ(confirm()->text(), "Переименовать");
    EXPECT_EQ(field()->text(), "Work");
    // The old name is offered selected, so the first key typed replaces it.
    EXPECT_EQ(field()->selectedText(), "Work");
    // The unchanged name is already in the list, the entry's own name included, so there is
    // nothing to confirm yet.
    EXPECT_FALSE(confirm()->isEnabled());
}

// ---- the name field ------------------------------------------------------------------------

TEST_F(NamePanelTest, ConfirmButtonFollowsTheName) {
    // Both listed names serve as duplicates in the table below: "Work" and "x" are refused, while
    // "work" passes because the comparison minds letter case.
    prepare("Work\r\nx\r\n", "Work");
    begin();
    openAdd();
    struct Row {
        QString name;
        bool enabled;
    };
    // Refused are listed names, names with a separator or another forbidden character, and names
    // made of nothing but dots and spaces. One other character is enough to make dots harmless: "
    // . " is refused, "a. .b" is accepted.
    const std::vector<Row> rows = {
        {"", false},
        {"Work", false},
        {"work", true},  // differs only in letter case
        {"Work2", true},
        {"x", false},
        {"Shopping list", true},
        {"a\"quote\"", true},
        {"a.b", true},
        {".hidden", true},
        // Names that would reach outside the data folder, or are no file name at all.
        {"a/b", false},
        {"a\\b", false},
        {"..", false},
        {"../Work", false},
        {"...", false},
        // Two dots inside or at the end of a name are harmless.
        {"x..y", true},
        {"Ideas...", true},
        {"Todo..", true},
        {"..Later", true},
        {"a. .b", true},
        {" . ", false},
        {"   ", false},
        {"tab\tname", false},
        {QString("nul") + QChar(0) + "x", false},
        {"a:b", false},
        {"a*b", false},
        {"a?b", false},
        {"a|b", false},
        {"<a>", false},
    };
    for (const Row& row : rows) {
        pasteName(row.name);
        // Checks that the paste arrived whole. If the field had dropped the slash of "a/b", the
        // next line would judge "ab" and the row would prove nothing.
        EXPECT_EQ(field()->text(), row.name) << row.name.toStdString();
        EXPECT_EQ(confirm()->isEnabled(), row.enabled) << row.name.toStdString();
    }
}

TEST_F(NamePanelTest, TypedCharactersThatNoFileNameMayHoldAreDropped) {
    prepare("");
    begin();
    openAdd();
    QTest::keyClicks(field(), "a/b");
    EXPECT_EQ(field()->text(), "ab");
    field()->clear();
    // Eight characters are dropped here: the star, both slashes, the colon, both angle brackets,
    // the question mark and the bar. The double quote stays, as it does in the table of names
    // above, so the digits come out with it before the 0.
    QTest::keyClicks(field(), "1*2/3:4<5>6?7\\8|9\"0");
    EXPECT_EQ(field()->text(), "123456789\"0");
}

TEST_F(NamePanelTest, EnterConfirmsOnlyWhenEnabledAndNeverInserts) {
    prepare("Work\r\n", "Work");
    begin();
    openAdd();
    // A listed name leaves the button disabled, so Return must neither close the panel nor add a
    // second "Work".
    QTest::keyClicks(field(), "Work");
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_TRUE(control<QFrame>("NL_Edit")->isVisible());
    EXPECT_EQ(field()->text(), "Work");
    EXPECT_EQ(list()->count(), 1);
    // One more letter makes "Works", which is free. Key_Enter is the key of the number pad, so
    // both Enter keys are covered between the two halves.
    QTest::keyClicks(field(), "s");
    QTest::keyClick(field(), Qt::Key_Enter);
    EXPECT_FALSE(control<QFrame>("NL_Edit")->isVisible());
    EXPECT_EQ(list()->names(), QStringList({"Work", "Works"}));
    EXPECT_EQ(selectedName(), "Works");
}

// ---- keys after the panel closes -----------------------------------------------------------

// What the user types goes to the focused widget, as a real keyboard's keys do.
void typeAtFocus(const QString& text) {
    // With a null widget QTest sends the keys to the widget that has the focus, so the test finds
    // out where they go and does not decide it.
    QTest::keyClicks(nullptr, text);
    // The cast picks the QWidget overload; a bare null pointer would fit the QWindow one as well
    // and would not compile.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
}

TEST_F(NamePanelTest, KeysAfterThePanelClosesGoToTheEditorNeverToTheHiddenField) {
    // Each row opens the panel in one mode, types the same name and closes it in one way. The
    // field after tells which names the list must hold, both after closing and after further
    // typing.
    struct Row {
        const char* name;
        bool rename;
        int closeBy;  // 0 Enter, 1 the confirm button, 2 Отмена, 3 Escape
        QStringList after;
    };
    const QStringList added{"Shopping", "Work"}, renamed{"Shopping"}, unchanged{"Work"};
    for (const Row& row :
         {Row{"add, Enter", false, 0, added}, Row{"add, the button", false, 1, added},
          Row{"add, Отмена", false, 2, unchanged}, Row{"add, Escape", false, 3, unchanged},
          Row{"rename, Enter", true, 0, renamed}, Row{"rename, the button", true, 1, renamed},
          Row{"rename, Escape", true, 3, unchanged}}) {
        SCOPED_TRACE(row.name);
        // Each row starts from a fresh data folder; a Shopping left by an earlier row would make
        // the name a duplicate and disable the button.
        QDir(path("Data")).removeRecursively();
        prepare("Work\r\n", "Work");
        writeFile("Data/Work.note", "w");
        begin();
        row.rename ? openRename() : openAdd();
        typeName("Shopping");
        switch (row.closeBy) {
            case 0:
                QTest::keyClick(field(), Qt::Key_Return);
                break;
            case 1:
                QTest::mouseClick(confirm(), Qt::LeftButton);
                break;
            case 2:
                QTest::mouseClick(control<QPushButton>("NL_Cancel"), Qt::LeftButton);
                break;
            case 3:
                QTest::keyClick(field(), Qt::Key_Escape);
                break;
        }
        settle();
        EXPECT_FALSE(control<QFrame>("NL_Edit")->isVisible());
        EXPECT_FALSE(locked());
        EXPECT_EQ(QApplication::focusWidget(), editor());
        // The text differs by row: empty after an added note, "w" after a rename or a cancel. The
        // typing is therefore compared with what was there before.
        const QString before = editorText();
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_End, Qt::ControlModifier);
        // The word ends with Return, the key that would confirm again if the hidden field still
        // had the focus. The field must keep "Shopping" and the editor must gain "Milk" and a line
        // break.
        typeAtFocus("Milk");
        EXPECT_EQ(list()->names(), row.after);
        EXPECT_EQ(field()->text(), "Shopping");
        EXPECT_EQ(editorText(), before + "Milk\n");
        EXPECT_TRUE(doubles_.messages->shown.empty());
        stop();
    }
}

TEST_F(NamePanelTest, WithNoNoteTheListTakesTheFocusWhenThePanelCloses) {
    prepare("Work\r\n");
    begin();
    // The precondition of this test: with a note open the focus would go to the editor, as in the
    // test above.
    ASSERT_EQ(list()->currentIndex(), -1);
    openAdd();
    typeName("x");
    QTest::keyClick(field(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(control<QFrame>("NL_Edit")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), list());
}

// ---- adding --------------------------------------------------------------------------------

TEST_F(NamePanelTest, AddingSavesTheOpenNoteThenStartsTheNewOneEmpty) {
    prepare("Work\r\n", "Work");
    writeFile("Data/Work.note", "work");
    writeFile("Data/Work.ini", "[Options]\r\nFontSize=20\r\n");
    begin();
    // Leaves the open note with an edit that is not on disk, so the test can tell that adding
    // writes it before the editor is emptied for the new note.
    typeIntoEditor(" typed");
    openAdd();
    typeName("Shopping");
    EXPECT_TRUE(confirm()->isEnabled());
    clickConfirm();
    EXPECT_EQ(readFile("Data/Work.note"), "work typed");
    EXPECT_FALSE(control<QFrame>("NL_Edit")->isVisible());
    EXPECT_FALSE(locked());
    EXPECT_EQ(list()->names(), QStringList({"Shopping", "Work"}));
    EXPECT_EQ(selectedName(), "Shopping");
    EXPECT_EQ(control<QLabel>("CurrName")->text(), "Shopping");
    EXPECT_TRUE(editorText().isEmpty());
    EXPECT_TRUE(editor()->isEnabled());
    // Emptying the editor for the new note is not an edit. Were it counted as one, the next save
    // point would write an empty file.
    EXPECT_FALSE(state().NoteModified);
    EXPECT_EQ(readFile("Data/noteslist"), "Shopping\r\nWork\r\n");
    EXPECT_FALSE(exists("Data/Shopping.note"));  // written only once the user types
    expectInvariant("after adding");
    // The look of the note open before stays until the added note is opened again.
    EXPECT_EQ(page().editorLook().fontSize, 20);

    typeIntoEditor("milk");
    // The list reads Shopping, Work with the first selected, so Down leaves the new note and Up
    // comes back to it.
    arrowInList(Qt::Key_Down);  // to Work: the save point writes Shopping
    EXPECT_EQ(readFile("Data/Shopping.note"), "milk");
    EXPECT_EQ(readFile("Data/Work.note"), "work typed");
    arrowInList(Qt::Key_Up);
    // Shopping has a text file now but no look file, so opening it gives the fixed look and no
    // longer the size 20 taken over from Work.
    EXPECT_EQ(page().editorLook(), fixedNoteLook());
    EXPECT_EQ(editorText(), "milk");
}

// A name added whose files are on disk (an entry removed with "Удалить запись", files copied in
// before the start) opens them: the editor never starts empty over a file that the next save
// would write it over. Opening is no change: nothing is written until the user types.
TEST_F(NamePanelTest, AddingANameWhoseFilesRemainOpensThemAndTypingKeepsTheText) {
    // The first flag says how the name is missing from the list: removed through the menu in this
    // run, or not listed at the start. The other two say which of the note's files are on disk.
    struct Row {
        const char* name;
        bool removeFirst;
        bool text;
        bool look;
    };
    for (const Row& row :
         {Row{"after remove entry", true, true, true},
          Row{"files there before the start", false, true, true},
          Row{"text file only", false, true, false}, Row{"look file only", false, false, true}}) {
        SCOPED_TRACE(row.name);
        QDir(path("Data")).removeRecursively();
        prepare(row.removeFirst ? "todo\r\nWork\r\n" : "Work\r\n",
                row.removeFirst ? "todo" : "Work");
        writeFile("Data/Work.ini", "[Options]\r\nFontSize=9\r\n");
        if (row.text) writeFile("Data/todo.note", "fix the bike");
        if (row.look) writeFile("Data/todo.ini", "[Options]\r\nFontSize=20\r\n");
        begin();
        if (row.removeFirst) chooseFromListMenu(control<QAction>("NLMenu_RemoveEntry"));
        // The name must be absent here, or the panel would refuse it as a duplicate and the rest
        // of the row would test nothing.
        ASSERT_EQ(list()->indexOfExact("todo"), -1);
        openAdd();
        typeName("todo");
        clickConfirm();
        EXPECT_EQ(selectedName(), "todo");
        EXPECT_EQ(editorText(), row.text ? "fix the bike" : "");
        EXPECT_EQ(page().editorLook().fontSize, row.look ? 20 : fixedNoteLook().fontSize);
        EXPECT_FALSE(state().NoteModified);
        EXPECT_TRUE(editor()->isEnabled());
        EXPECT_EQ(readFile("Data/noteslist"), "todo\r\nWork\r\n");
        expectInvariant(row.name);
        // Nothing typed, nothing written.
        state().SaveNoteIfModified();
        // In the row with the look file alone no text file may appear, since opening the note and
        // calling the save must not count as a change.
        EXPECT_EQ(exists("Data/todo.note"), row.text);
        // The typing goes after the text, and the autosave keeps both.
        typeIntoEditor(" now");
        const QByteArray want = row.text ? "fix the bike now" : " now";
        // Waits for the autosave, looking every 20 ms for 150 rounds, about 3 seconds at the
        // longest, and stops as soon as the file holds the wanted text.
        for (int i = 0; i < 150 && readFile("Data/todo.note") != want; ++i) QTest::qWait(20);
        EXPECT_EQ(readFile("Data/todo.note"), want);
        EXPECT_TRUE(doubles_.messages->shown.empty());
        stop();
    }
}

TEST_F(NamePanelTest, AddKeepsAWindows1251ListInItsCodePage) {
    prepare("\xD0\xE0\xE1\xEE\xF2\xE0\r\n");  // "Работа" in windows-1251
    begin();
    // Without a remembered note the program still reads the list, and the bytes must decode to the
    // Cyrillic name before the adding can be judged.
    EXPECT_EQ(list()->names(), QStringList{QString::fromUtf8("Работа")});
    openAdd();
    typeName("Home");
    clickConfirm();
    // The old name keeps its six single bytes. A list rewritten as UTF-8 would hold twelve for it.
    EXPECT_EQ(readFile("Data/noteslist"), "Home\r\n\xD0\xE0\xE1\xEE\xF2\xE0\r\n");
}

// ---- renaming ------------------------------------------------------------------------------

TEST_F(NamePanelTest, RenamingKeepsThePlaceTheTextAndMovesTheFiles) {
    prepare("Alpha\r\nWork\r\nZed\r\n", "Work");
    writeFile("Data/Work.note", "work");
    writeFile("Data/Work.ini", "[Options]\r\nFontSize=20\r\n");
    begin();
    // Leaves an edit that is not yet saved, to follow it through the rename.
    typeIntoEditor("+");
    openRename();
    typeName("Job");
    clickConfirm();
    EXPECT_EQ(list()->names(), QStringList({"Alpha", "Job", "Zed"}));
    EXPECT_EQ(selectedName(), "Job");
    EXPECT_EQ(control<QLabel>("CurrName")->text(), "Job");
    // The file moves as it is on disk, still without the plus sign. A rename does not save first,
    // as adding does; the edit stays in the editor and the note stays marked as modified.
    EXPECT_EQ(readFile("Data/Job.note"), "work");
    EXPECT_EQ(readFile("Data/Job.ini"), "[Options]\r\nFontSize=20\r\n");
    EXPECT_FALSE(exists("Data/Work.note"));
    EXPECT_FALSE(exists("Data/Work.ini"));
    EXPECT_EQ(editorText(), "work+");
    EXPECT_TRUE(state().NoteModified);
    EXPECT_EQ(readFile("Data/noteslist"), "Alpha\r\nJob\r\nZed\r\n");
    EXPECT_FALSE(locked());
    expectInvariant("after renaming");
    // The pending edit goes to the file under the new name.
    state().SaveNoteIfModified();
    EXPECT_EQ(readFile("Data/Job.note"), "work+");
}

TEST_F(NamePanelTest, RenamedEntryStaysOutOfOrderUntilTheNextLoad) {
    prepare("Alpha\r\nBeta\r\nGamma\r\n", "Alpha");
    begin();
    openRename();
    typeName("Zulu");
    clickConfirm();
    // The new name takes index 0 from Alpha, although sorted order would put it last; the file is
    // written in the same order as the list.
    EXPECT_EQ(list()->names(), QStringList({"Zulu", "Beta", "Gamma"}));
    EXPECT_EQ(readFile("Data/noteslist"), "Zulu\r\nBeta\r\nGamma\r\n");
    // A new start on the same folder reads the list file again, and that reading sorts it.
    stop();
    begin();
    EXPECT_EQ(list()->names(), QStringList({"Beta", "Gamma", "Zulu"}));
}

TEST_F(NamePanelTest, RenamingMovesOnlyTheFilesThatExist) {
    struct Row {
        const char* name;
        bool note, look;
    };
    // The row without files matters as well: a note that was never typed into has none, and its
    // rename must succeed without an error box.
    for (const Row& row : {Row{"text file only", true, false}, Row{"no file", false, false},
                           Row{"look file only", false, true}}) {
        QDir(path("Data")).removeRecursively();
        prepare("Work\r\n", "Work");
        if (row.note) writeFile("Data/Work.note", "w");
        if (row.look) writeFile("Data/Work.ini", "[Options]\r\n");
        begin();
        openRename();
        typeName("Job");
        clickConfirm();
        // A target file exists exactly when its source did, so the rename makes no empty file for
        // a missing one.
        EXPECT_EQ(exists("Data/Job.note"), row.note) << row.name;
        EXPECT_EQ(exists("Data/Job.ini"), row.look) << row.name;
        EXPECT_FALSE(exists("Data/Work.note")) << row.name;
        EXPECT_FALSE(exists("Data/Work.ini")) << row.name;
        EXPECT_TRUE(doubles_.messages->shown.empty()) << row.name;
        EXPECT_EQ(selectedName(), "Job") << row.name;
        stop();
    }
}

TEST_F(NamePanelTest, RenameOntoAnExistingFileIsRefusedAndChangesNothing) {
    // Work has both files here, so a rename to Job would move both, and either existing target is
    // enough to refuse it.
    for (const char* existing : {"Data/Job.note", "Data/Job.ini"}) {
        QDir(path("Data")).removeRecursively();
        // The recorded messages live as long as the test and not as long as a row; without this
        // the second row would count the first row's error too.
        doubles_.messages->shown.clear();
        prepare("Work\r\n", "Work");
        writeFile("Data/Work.note", "work");
        writeFile("Data/Work.ini", "[Options]\r\n");
        writeFile(existing, "other note's file");
        begin();
        typeIntoEditor("+");
        openRename();
        typeName("Job");
        clickConfirm();
        // ASSERT and not EXPECT, because the next line reads the first element and must not run on
        // an empty list.
        ASSERT_EQ(doubles_.messages->errors().size(), 1u) << existing;
        EXPECT_TRUE(doubles_.messages->errors()[0].contains(path(existing))) << existing;
        EXPECT_EQ(list()->names(), QStringList{"Work"}) << existing;
        EXPECT_EQ(selectedName(), "Work");
        EXPECT_EQ(readFile(existing), "other note's file") << existing;
        EXPECT_EQ(readFile("Data/Work.note"), "work") << existing;
        EXPECT_EQ(readFile("Data/noteslist"), "Work\r\n") << existing;
        EXPECT_EQ(state().CurrentNote.name, "Work");
        // The panel stays open for another name.
        EXPECT_TRUE(control<QFrame>("NL_Edit")->isVisible());
        EXPECT_TRUE(locked());
        QTest::mouseClick(control<QPushButton>("NL_Cancel"), Qt::LeftButton);
        // The refused rename must leave the note bound to its old files: the pending plus sign
        // goes to Work.note and not into the other note's file.
        state().SaveNoteIfModified();
        EXPECT_EQ(readFile(existing), "other note's file") << existing;
        EXPECT_EQ(readFile("Data/Work.note"), "work+") << existing;
        stop();
    }
}

TEST_F(NamePanelTest, ALeftoverFileThatTheRenameWouldNotMoveDoesNotStopIt) {
    // What Work has, and the leftover of a removed entry Job that the rename would not move.
    struct Row {
        const char* name;
        bool workNote, workLook;
        const char* leftover;
    };
    // In each row the leftover is of a kind that Work lacks, so no move would land on it. This is
    // the counterpart of the refusal above, where the target of an actual move exists.
    for (const Row& r : {Row{"text file, leftover look file", true, false, "Data/Job.ini"},
                         Row{"look file, leftover text file", false, true, "Data/Job.note"},
                         Row{"no file, leftover text file", false, false, "Data/Job.note"}}) {
        SCOPED_TRACE(r.name);
        QDir(path("Data")).removeRecursively();
        prepare("Work\r\n", "Work");
        if (r.workNote) writeFile("Data/Work.note", "work");
        if (r.workLook) writeFile("Data/Work.ini", "[Options]\r\nFontSize=20\r\n");
        writeFile(r.leftover, "leftover");
        begin();
        openRename();
        typeName("Job");
        clickConfirm();
        EXPECT_TRUE(doubles_.messages->shown.empty());
        EXPECT_FALSE(control<QFrame>("NL_Edit")->isVisible());
        EXPECT_EQ(list()->names(), QStringList{"Job"});
        EXPECT_EQ(readFile("Data/noteslist"), "Job\r\n");
        // The leftover is neither moved nor overwritten. In the first row Job ends with its text
        // from Work and its look file from the removed entry.
        EXPECT_EQ(readFile(r.leftover), "leftover");
        if (r.workNote) {
            EXPECT_EQ(readFile("Data/Job.note"), "work");
        }
        if (r.workLook) {
            EXPECT_EQ(readFile("Data/Job.ini"), "[Options]\r\nFontSize=20\r\n");
        }
        EXPECT_FALSE(exists("Data/Work.note"));
        EXPECT_FALSE(exists("Data/Work.ini"));
        expectInvariant(r.name);
        stop();
    }
}

TEST_F(NamePanelTest, RenameThatOnlyChangesLetterCaseIsAllowed) {
    prepare("Work\r\n", "Work");
    writeFile("Data/Work.note", "w");
    begin();
    openRename();
    typeName("WORK");
    // The comparison with the listed names minds letter case, so WORK counts as free although Work
    // is in the list.
    EXPECT_TRUE(confirm()->isEnabled());
    clickConfirm();
    EXPECT_TRUE(doubles_.messages->shown.empty());
    EXPECT_EQ(list()->names(), QStringList{"WORK"});
    EXPECT_EQ(readFile("Data/WORK.note"), "w");
}

TEST_F(NamePanelTest, ListedNameThatIsNoFileNameCanBeRenamedIntoAUsableOne) {
    // Lies beside the data folder, exactly where the listed name "../outside" would lead from
    // inside it.
    writeFile("outside.note", "outside");
    prepare("../outside\r\n", "../outside");
    begin();
    doubles_.messages->shown.clear();
    // The entry can be selected, but its name is not usable for a file, so the editor is read-only
    // and no typing can reach the outside file.
    EXPECT_TRUE(editor()->isReadOnly());
    openRename();
    // The field opens with the old name, which is both listed and unusable; a name such as
    // "inside" is needed to enable the button.
    EXPECT_FALSE(confirm()->isEnabled());
    typeName("inside");
    clickConfirm();
    EXPECT_EQ(readFile("outside.note"), "outside");  // never renamed nor touched
    EXPECT_EQ(selectedName(), "inside");
    // After the rename the note's path is built from the new name and lies in the data folder, so
    // the editor can be unlocked.
    EXPECT_EQ(state().CurrentNote.NotePath, path("Data/inside.note"));
    EXPECT_FALSE(editor()->isReadOnly());
    typeIntoEditor("now");
    state().SaveNoteIfModified();
    EXPECT_EQ(readFile("Data/inside.note"), "now");
    EXPECT_EQ(readFile("outside.note"), "outside");
}

// ---- removing ------------------------------------------------------------------------------

TEST_F(NamePanelTest, BothRemovals) {
    // The item is the object name of the menu action. The look flag says whether Work has a look
    // file, and filesKept whether the removal leaves the files in place or moves them to the
    // trash.
    struct Row {
        const char* name;
        const char* item;
        bool look;
        bool filesKept;
    };
    // Each removal runs the save point first: the typing is kept, on disk or in the trash.
    for (const Row& row : {Row{"remove entry", "NLMenu_RemoveEntry", true, true},
                           Row{"remove with files", "N1", true, false},
                           Row{"with files, no look file", "N1", false, false}}) {
        QDir(path("Data")).removeRecursively();
        // The trash is emptied as well as the data folder. Work.ini from the second row would
        // otherwise still lie there when the third row checks that none was trashed.
        QDir(path("home/.local/share/Trash")).removeRecursively();
        prepare("Home\r\nWork\r\n", "Work");
        writeFile("Data/Work.note", "work");
        writeFile("Data/Home.note", "home");
        if (row.look) writeFile("Data/Work.ini", "[Options]\r\n");
        begin();
        // This edit is not on disk when the removal starts. It has to turn up in the kept file or
        // in the trashed one, as "work+typed".
        typeIntoEditor("+typed");
        chooseFromListMenu(control<QAction>(row.item));
        EXPECT_EQ(list()->names(), QStringList{"Home"}) << row.name;
        EXPECT_EQ(list()->currentIndex(), -1) << row.name;
        EXPECT_TRUE(editorText().isEmpty()) << row.name;
        EXPECT_FALSE(editor()->isEnabled()) << row.name;
        EXPECT_EQ(readFile("Data/noteslist"), "Home\r\n") << row.name;
        EXPECT_EQ(exists("Data/Work.note"), row.filesKept) << row.name;
        // The look file remains only if the row made one and the removal keeps files, so both
        // flags are needed.
        EXPECT_EQ(exists("Data/Work.ini"), row.look && row.filesKept) << row.name;
        EXPECT_EQ(readFile("Data/Home.note"), "home") << row.name;
        if (row.filesKept) {
            EXPECT_EQ(readFile("Data/Work.note"), "work+typed") << row.name;
        } else {
            EXPECT_EQ(readFile(trashed("Work.note")), "work+typed") << row.name;
            EXPECT_EQ(exists(trashed("Work.ini")), row.look) << row.name;
        }
        expectInvariant(row.name);
        // No later save point writes anything.
        state().SaveNoteIfModified();
        EXPECT_EQ(exists("Data/Work.note"), row.filesKept) << row.name;
        EXPECT_TRUE(doubles_.messages->shown.empty()) << row.name;
        stop();
    }
}

TEST_F(NamePanelTest, RemovalWhoseListWriteFailsStillLeavesNoNoteCurrent) {
    prepare("Work\r\n", "Work");
    writeFile("Data/Work.note", "work");
    begin();
    typeIntoEditor("+");
    // A folder under the list's name makes opening it for writing fail whatever rights the user
    // has, which changed file permissions would not ensure.
    QFile::remove(path("Data/noteslist"));
    QDir().mkpath(path("Data/noteslist"));  // the list file cannot be written
    chooseFromListMenu(control<QAction>("NLMenu_RemoveEntry"));
    ASSERT_EQ(doubles_.messages->errors().size(), 1u);
    EXPECT_TRUE(doubles_.messages->errors()[0].startsWith("Cannot create file \"" +
                                                          path("Data/noteslist") + "\". "));
    // The list on disk could not be updated, yet in the program the removal has to be complete,
    // with no half removed note left open.
    expectInvariant("after the failed removal");
    // The typing reached the file before the removal; nothing writes the emptied editor over it.
    state().SaveNoteIfModified();
    EXPECT_EQ(readFile("Data/Work.note"), "work+");
}

TEST_F(NamePanelTest, RemovalWhoseSaveFailsRemovesNothing) {
    // The typing cannot reach the note's file: the removal stops with the error, so nothing the
    // user typed is dropped without a word.
    for (const char* item : {"NLMenu_RemoveEntry", "N1"}) {
        QDir(path("Data")).removeRecursively();
        prepare("Work\r\n", "Work");
        writeFile("Data/Work.note", "work");
        begin();
        typeIntoEditor("+");
        // The same trick for the note's own file, done after the typing, so that the save at the
        // start of the removal is the step that fails.
        QFile::remove(path("Data/Work.note"));
        QDir().mkpath(path("Data/Work.note"));  // the note's file cannot be written
        chooseFromListMenu(control<QAction>(item));
        EXPECT_EQ(doubles_.messages->errors().size(), 1u);
        EXPECT_EQ(list()->names(), QStringList{"Work"});
        EXPECT_EQ(selectedName(), QStringLiteral("Work"));
        // With the save failed the editor holds the one copy of the typing, so the note has to
        // stay open, selected and listed.
        EXPECT_EQ(editorText(), QStringLiteral("work+"));
        EXPECT_EQ(readFile("Data/noteslist"), "Work\r\n");
        EXPECT_TRUE(QFileInfo(path("Data/Work.note")).isDir());
        expectInvariant("after the failed save");
        stop();
        // Cleared after stop(), so that messages shown while stopping are dropped too and the next
        // row again expects exactly one error.
        doubles_.messages->shown.clear();
    }
}

TEST_F(NamePanelTest, RemovedFilesGoToTheTrashAndCanBeRestored) {
    prepare("Work\r\n", "Work");
    writeFile("Data/Work.note", "work");
    writeFile("Data/Work.ini", "[Options]\r\nBkColor=clRed\r\n");
    begin();
    // N1 is the removal that takes the files along.
    chooseFromListMenu(control<QAction>("N1"));
    EXPECT_FALSE(exists("Data/Work.note"));
    EXPECT_FALSE(exists("Data/Work.ini"));
    EXPECT_EQ(readFile(trashed("Work.note")), "work");
    EXPECT_EQ(readFile(trashed("Work.ini")), "[Options]\r\nBkColor=clRed\r\n");
    // The desktop's trash restores a file to the place its info file names.
    const QByteArray info = readFile(trashInfo("Work.note"));
    // The path is percent-encoded with its slashes kept. Only the beginning is compared, since
    // what follows in the info file depends on the time of the removal.
    EXPECT_TRUE(info.startsWith(
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(path("Data/Work.note"), "/") + "\n"))
        << info.toStdString();
    EXPECT_TRUE(doubles_.messages->shown.empty());
    expectInvariant("after the removal");
}

// The files put back from the trash (as a file manager restores them: moved to the place their
// info file names) bring the note back into the list, with its text and its look.
TEST_F(NamePanelTest, ANoteRestoredFromTheTrashIsListedAgainWithItsText) {
    prepare("Home\r\ntodo\r\n", "todo");
    writeFile("Data/todo.note", "fix the bike");
    writeFile("Data/todo.ini", "[Options]\r\nFontSize=20\r\n");
    begin();
    chooseFromListMenu(control<QAction>("N1"));
    // Makes sure that the files are in the trash under their own names, as the moves below rely on
    // it.
    ASSERT_EQ(readFile(trashed("todo.note")), "fix the bike");
    settle();
    // The look file goes back first, so it is already in place when the text file appears.
    for (const char* file : {"todo.ini", "todo.note"}) {
        ASSERT_TRUE(QFile::rename(path(trashed(file)), path(QStringLiteral("Data/") + file)));
        QFile::remove(path(trashInfo(file)));
    }
    // The program has to notice the files by itself. The loop gives it about 3 seconds, 150 rounds
    // of 20 ms, and ends once the name is listed.
    for (int i = 0; i < 150 && list()->indexOfExact("todo") < 0; ++i) QTest::qWait(20);
    EXPECT_EQ(list()->names(), QStringList({"Home", "todo"}));
    EXPECT_EQ(readFile("Data/noteslist"), "Home\r\ntodo\r\n");
    // The note comes back into the list but is not opened; nothing is selected until the user
    // picks it.
    EXPECT_EQ(list()->currentIndex(), -1);
    expectInvariant("after the restore");
    arrowInList(Qt::Key_End);
    EXPECT_EQ(selectedName(), "todo");
    EXPECT_EQ(editorText(), "fix the bike");
    EXPECT_EQ(page().editorLook().fontSize, 20);
    EXPECT_TRUE(doubles_.messages->shown.empty());
}

TEST_F(NamePanelTest, WithoutATrashTheFilesAreDeletedAndTheBoxSaysSo) {
    // The data folder lies under a plain file: no trash can be made there.
    writeFile("blocked", "a file, not a folder");
    // Replaces the value from SetUp(): emplace() destroys the old object before it makes the new
    // one. It has to happen before begin(), and the folder it names cannot be made because
    // "blocked" is a plain file.
    dataHome_.emplace("XDG_DATA_HOME", path("blocked/share"));
    prepare("Home\r\nWork\r\n", "Work");
    writeFile("Data/Work.note", "work");
    writeFile("Data/Work.ini", "[Options]\r\n");
    begin();
    chooseFromListMenu(control<QAction>("N1"));
    EXPECT_FALSE(exists("Data/Work.note"));
    EXPECT_FALSE(exists("Data/Work.ini"));
    // One box for the whole note, although two files were deleted.
    ASSERT_EQ(doubles_.messages->errors().size(), 1u);
    EXPECT_EQ(doubles_.messages->errors()[0],
              "Корзины нет: файлы заметки \"Work\" удалены безвозвратно.");
    EXPECT_EQ(readFile("Data/noteslist"), "Home\r\n");
    expectInvariant("after the removal");
}

TEST_F(NamePanelTest, RemovingWithoutTrashOrFilesSaysNothing) {
    writeFile("blocked", "a file, not a folder");
    dataHome_.emplace("XDG_DATA_HOME", path("blocked/share"));
    // Work is listed but has no files, so there is nothing to delete for good and nothing to warn
    // about, even without a trash.
    prepare("Work\r\n", "Work");
    begin();
    chooseFromListMenu(control<QAction>("N1"));
    EXPECT_TRUE(doubles_.messages->shown.empty());
    EXPECT_EQ(readFile("Data/noteslist"), "");
}

TEST_F(NamePanelTest, ConfirmWhoseListWriteFailsKeepsNavigationLockedUntilTheHide) {
    prepare("Work\r\n", "Work");
    begin();
    // The list file becomes a folder while the program runs, so the start reads it normally and
    // the confirm is the first step that fails.
    QFile::remove(path("Data/noteslist"));
    QDir().mkpath(path("Data/noteslist"));
    openAdd();
    typeName("New");
    clickConfirm();
    ASSERT_EQ(doubles_.messages->errors().size(), 1u);
    EXPECT_FALSE(control<QFrame>("NL_Edit")->isVisible());
    // The name is already in the list and its note is open when the write fails; the error does
    // not take the adding back.
    EXPECT_EQ(selectedName(), "New");
    expectInvariant("after the failed confirm");
    // The error cuts the confirm short before the unlock, although the panel is hidden by then.
    EXPECT_TRUE(locked());
    // The locked editor cannot take the keys, and the hidden panel takes none of them.
    EXPECT_FALSE(control<QFrame>("NL_Edit")->isAncestorOf(QApplication::focusWidget()));
    typeAtFocus("more");
    EXPECT_EQ(field()->text(), "New");
    EXPECT_EQ(list()->names(), QStringList({"New", "Work"}));
    // Had the hidden field taken the keys, its text would be longer and the closing Return could
    // have confirmed again, with a second error.
    EXPECT_EQ(doubles_.messages->errors().size(), 1u);
    form_->dock().TogglePanel(form_->dock().PanelShown);  // the hide unlocks
    settle();
    EXPECT_FALSE(locked());
}

// ---- the list changing under the open panel ------------------------------------------------

TEST_F(NamePanelTest, ListChangedUnderTheOpenPanel) {
    prepare("Work\r\n", "Work");
    writeFile("Data/Work.note", "work");
    begin();
    openAdd();
    typeName("New");
    EXPECT_TRUE(confirm()->isEnabled());
    // Meanwhile the name came into the list (the window hid with the panel open).
    list()->insertName("New");
    // The button was enabled by a check made before the name was inserted, so the confirm must
    // check again at the click.
    clickConfirm();
    EXPECT_EQ(list()->names(), QStringList({"New", "Work"}));
    // The second check disables the button, leaves the panel open for another name and adds no
    // second New; the open note stays Work.
    EXPECT_FALSE(confirm()->isEnabled());
    EXPECT_TRUE(control<QFrame>("NL_Edit")->isVisible());
    EXPECT_EQ(selectedName(), "Work");
    QTest::mouseClick(control<QPushButton>("NL_Cancel"), Qt::LeftButton);

    // A rename whose entry has gone: nothing to rename, nothing changes.
    openRename();
    typeName("Job");
    form_->context().navigation.UnlockNavigation();  // as the hide does
    // Possible only after the unlock, since the list menu is disabled while the panel locks
    // navigation. It removes the entry of Work and keeps its file.
    chooseFromListMenu(control<QAction>("NLMenu_RemoveEntry"));
    // The panel still stands in the rename mode, but no note is selected. The confirm just closes
    // it: New keeps its name and Work.note is not moved.
    clickConfirm();
    EXPECT_FALSE(control<QFrame>("NL_Edit")->isVisible());
    EXPECT_FALSE(locked());
    EXPECT_EQ(list()->names(), QStringList{"New"});
    EXPECT_FALSE(exists("Data/Job.note"));
    EXPECT_EQ(readFile("Data/Work.note"), "work");
    expectInvariant("after confirming with no entry");
}

}  // namespace
}  // namespace memlet::testing

namespace memlet::testing {
namespace {

// A UTF-8 list with one stray byte stays UTF-8: adding a name keeps every other name's bytes.
TEST_F(NamePanelTest, AddingToAListWithAStrayByteKeepsEveryName) {
    const QByteArray privet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // Привет
    // The lone byte E9 is not valid UTF-8, while the name before it is. Such a list must not be
    // taken for a windows-1251 one because of a single byte.
    prepare(privet + "\r\nlatin caf\xE9\r\n");
    begin();
    openAdd();
    pasteName(QString::fromUtf8("Zürich"));
    clickConfirm();
    const QByteArray bytes = readFile("Data/noteslist");
    // Accepts the name at the start of the file or after a line end, so the check does not depend
    // on the order of the names.
    EXPECT_TRUE(bytes.contains("\n" + privet + "\r\n") || bytes.startsWith(privet + "\r\n"))
        << bytes.toStdString();
    // The stray byte has to come back as it was. A plain decode and encode would turn it into the
    // three bytes of the replacement character.
    EXPECT_TRUE(bytes.contains("latin caf\xE9\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("Z\xC3\xBCrich\r\n")) << bytes.toStdString();
    // 12 + 2 for the Cyrillic name, 12 for the stray line with its line end, 7 + 2 for the new
    // name, 35 in all: no mark or extra line has been added.
    EXPECT_EQ(bytes.size(), privet.size() + 2 + 12 + 7 + 2);
    stop();
    // A second start reads the written file, to show that the list is still recognised as UTF-8.
    begin();
    EXPECT_TRUE(list()->names().contains(QString::fromUtf8("Привет")));
}

}  // namespace
}  // namespace memlet::testing
