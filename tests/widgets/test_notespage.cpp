// SPDX-License-Identifier: GPL-3.0-or-later
// Widget tests of the notespage room: the sorted list, opening notes, their looks, the editor's
// menu and Save, the data folder's Apply.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <cstring>
#include <functional>

#include "dock/dock.h"
#include "formfixture.h"
#include "notes/model/autosave.h"
#include "notes/model/notesmodel.h"
#include "notes/view/editortext.h"
#include "notes/view/notespage.h"
#include "notes/view/sortednameslist.h"
#include "ui/optionspage.h"

namespace memlet::testing {
namespace {

// Drives the running form through its widgets and then compares what the list and editor show,
// what the notes model holds and which bytes are on disk. Files are written first and begin()
// comes after them, because the list of names and the remembered note are read at start. Typing
// goes through key events, so the modified flag is set as it is for a user, and the text reaches
// its file by a save point, Ctrl+S or the autosave timer. Tests that run several rounds call
// stop() before the next begin(), while the files stay from round to round. ApplyDataFolderTest
// builds on the same helpers and adds the way through the settings tab.
class NotesPageTest : public FormFixture {
  protected:
    // Starts the program and slides the window in, as a click on the grip would.
    void begin() {
        // The remembered note is already open when start() returns, before the window slides in. A
        // test that needs the window still hidden calls start() alone.
        start();
        slideIn();
    }

    NotesPage& page() { return form_->notesPage(); }
    NotesModel& state() { return form_->notesModel(); }
    SortedNamesList* list() { return control<SortedNamesList>("NotesNamesList"); }
    QPlainTextEdit* editor() { return control<QPlainTextEdit>("Note"); }
    // The qualification is needed: inside the class the plain name finds this member, which takes
    // no argument, and hides the free function. Line breaks come back as a single "\n", whatever
    // the file holds.
    QString editorText() { return memlet::editorText(*editor()); }
    QStringList shownNames() { return list()->names(); }
    QString selectedName() {
        const int i = list()->currentIndex();
        return i < 0 ? QStringLiteral("<none>") : list()->itemText(i);
    }

    // The settings and data folder of a program that ran before.
    void prepare(const QByteArray& noteslist, const QByteArray& remembered = {}) {
        writeFile("Data/noteslist", noteslist);
        // A null array, the default, writes no settings file at all, so a file from an earlier
        // call would stay. An empty array that is not null still writes the key, with nothing
        // after the equals sign.
        if (!remembered.isNull()) writeSettings("CurrentNoteName=" + remembered + "\r\n");
    }

    void clickIntoEditor() {
        // The click goes to the viewport because that child widget takes the mouse in a scroll
        // area. Ctrl+End then moves the cursor behind the last character; without it the typing
        // would go in wherever the click landed, and expectations such as "at home now" would
        // fail.
        QTest::mouseClick(editor()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    }
    void typeIntoEditor(const QString& text) {
        clickIntoEditor();
        for (const QChar c : text) {
            // Walks UTF-16 units, not whole characters: "!" takes the first branch, "€" and "✓"
            // the second. A character outside the basic plane would arrive as two events with half
            // a surrogate pair in each.
            if (c.unicode() < 0x80) {
                QTest::keyClick(editor(), c.toLatin1());
            } else {
                // Keys a layout would give: Qt's key helpers know only ASCII.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(editor(), &press);
            }
        }
    }
    // A right-click as the window delivers it: the press, then the context-menu event.
    static void rightClick(QWidget* w, QPoint at) {
        // The context-menu event carries both the local point and the global one, because tests
        // compare the menu's position with the global point. Both mouse events use the same local
        // point, so the press cannot turn into a drag.
        QTest::mousePress(w, Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &event);
        QTest::mouseRelease(w, Qt::RightButton, {}, at);
        settle();
    }
};

// ---- the list ------------------------------------------------------------------------------

TEST_F(NotesPageTest, ListLoadsSortedIgnoringCaseAndKeepsEmptyAndDuplicateNames) {
    // The bytes mix CRLF, LF and a lone CR as line ends and give b, a, C, B, an empty name and a.
    // The CRLF after the last name ends that line and adds no seventh entry. Sorted without regard
    // to case, "b" stays ahead of "B", as in the file.
    prepare("b\r\na\nC\rB\r\n\r\na\r\n");
    begin();
    EXPECT_EQ(shownNames(), QStringList({"", "a", "a", "b", "B", "C"}));
    EXPECT_EQ(list()->currentIndex(), -1);
    EXPECT_FALSE(editor()->isEnabled());
    EXPECT_FALSE(list()->isEditable());
    expectInvariant("start");
}

TEST_F(NotesPageTest, NoListFileLeavesTheListEmptyAndNothingOpen) {
    // The remembered name has no list to be found in, so it opens nothing and does not add itself
    // to the list.
    writeSettings("CurrentNoteName=Work\r\n");
    begin();
    EXPECT_EQ(list()->count(), 0);
    EXPECT_TRUE(state().CurrentNote.name.isEmpty());
    EXPECT_FALSE(editor()->isEnabled());
    EXPECT_FALSE(exists("Data/noteslist"));  // starting writes nothing
}

TEST_F(NotesPageTest, InsertedNameGoesToItsSortedPlace) {
    prepare("alpha\r\ncharlie\r\necho\r\n");
    begin();
    struct Row {
        const char* name;
        int at;
    };
    // The rows build on each other, so their order matters. Bravo goes to 1 between alpha and
    // charlie, and A to 0. Zulu then lands at 5 behind five names, and DELTA at 4, between charlie
    // and echo. The index returned has to be the place where the name is then found.
    for (const Row& row : {Row{"Bravo", 1}, Row{"A", 0}, Row{"zulu", 5}, Row{"DELTA", 4}}) {
        EXPECT_EQ(list()->insertName(row.name), row.at) << row.name;
        EXPECT_EQ(list()->itemText(row.at), row.name);
    }
    EXPECT_EQ(shownNames(),
              QStringList({"A", "alpha", "Bravo", "charlie", "DELTA", "echo", "zulu"}));
}

// Another writer of the data folder (a second copy, a sync tool) rewrites "noteslist" while the
// window is shown: its names come and go in the list in their sorted places, the selection
// stays on the open note with its unsaved typing, even when the other writer removed it.
TEST_F(NotesPageTest, AnotherWritersListShowsWhileTheOpenNoteKeepsItsTyping) {
    prepare("Home\r\nWork\r\n", "Work");
    writeFile("Data/Work.note", "w");
    begin();
    typeIntoEditor("+");
    // Writes beside the list and renames over it, so a reader finds either the old list or the new
    // one and no half-written file. The assertion returns from the lambda only: after a failed
    // rename the test itself runs on to its next check.
    auto replaceList = [this](const QByteArray& bytes) {
        writeFile("Data/.noteslist.new", bytes);
        ASSERT_EQ(::rename(QFile::encodeName(path("Data/.noteslist.new")),
                           QFile::encodeName(path("Data/noteslist"))),
                  0);
    };
    replaceList("alpha\r\nWork\r\nZulu\r\n");
    // The change is noticed through the event loop, so the test waits up to 3000 ms for one new
    // name and only then compares the whole list. Home goes away here because it is neither in the
    // new list nor open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownNames().contains("alpha"); }, 3000));
    EXPECT_EQ(shownNames(), QStringList({"alpha", "Work", "Zulu"}));
    EXPECT_EQ(selectedName(), "Work");
    EXPECT_EQ(editorText(), "w+");
    EXPECT_TRUE(state().NoteModified);
    expectInvariant("after another writer's names came");
    replaceList("alpha\r\nBeta\r\nZulu\r\n");  // Work removed there
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownNames().contains("Beta"); }, 3000));
    // Work is missing from the new bytes and is still shown, as it is the open note. The names
    // shown are therefore the file's three plus that one.
    EXPECT_EQ(shownNames(), QStringList({"alpha", "Beta", "Work", "Zulu"}));
    EXPECT_EQ(selectedName(), "Work");
    EXPECT_EQ(editorText(), "w+");
    expectInvariant("after another writer removed the open note");
    // The typing reaches its file, and the list file is as the other writer left it.
    QTest::keyClick(editor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFile("Data/Work.note"), "w+");
    EXPECT_EQ(readFile("Data/noteslist"), "alpha\r\nBeta\r\nZulu\r\n");
}

// ---- start-up ------------------------------------------------------------------------------

TEST_F(NotesPageTest, StartReopensTheRememberedNoteWithItsLook) {
    prepare("Work\r\nHome\r\n", "Work");
    writeFile("Data/Work.note", "first\r\nsecond");
    // Hex colours hold blue, green and red from high to low: $000080FF is blue 00, green 80, red
    // FF, which is the rgbColor(255, 128, 0) expected below.
    writeFile("Data/Work.ini",
              "[Options]\r\nFontName=Courier\r\nFontSize=14\r\nBkColor=clYellow\r\n"
              "FontColor=$000080FF\r\n");
    // No slideIn() here: the note has to open while the window is hidden, or the focus check
    // further down would prove nothing.
    start();
    EXPECT_EQ(selectedName(), "Work");
    EXPECT_EQ(editorText(), "first\nsecond");
    EXPECT_TRUE(editor()->isEnabled());
    EXPECT_EQ(control<QLabel>("CurrName")->text(), "Work");
    EXPECT_EQ(page().editorLook(),
              (NoteLook{"Courier", 14, rgbColor(255, 255, 0), rgbColor(255, 128, 0)}));
    EXPECT_EQ(editor()->font().pointSize(), 14);
    EXPECT_EQ(editor()->palette().color(QPalette::Base), QColor(255, 255, 0));
    // The window was not showing while the note opened.
    EXPECT_NE(QApplication::focusWidget(), editor());
    EXPECT_FALSE(state().NoteModified);  // loading is no edit: only the user's typing is
    EXPECT_TRUE(editor()->updatesEnabled());
    expectInvariant("start");
}

TEST_F(NotesPageTest, StartOpensNothingForANameThatIsNotListedExactly) {
    for (const char* remembered : {"work", "WORK", "Nope"}) {
        prepare("Work\r\n", remembered);
        // The note file is there in each round, so an empty editor shows that the name was not
        // matched, not that there was nothing to read. "work" and "WORK" differ from the entry in
        // case only, although the sorting ignores case.
        writeFile("Data/Work.note", "text");
        begin();
        EXPECT_EQ(list()->currentIndex(), -1) << remembered;
        EXPECT_TRUE(state().CurrentNote.name.isEmpty()) << remembered;
        EXPECT_FALSE(editor()->isEnabled()) << remembered;
        EXPECT_TRUE(editorText().isEmpty()) << remembered;
        EXPECT_TRUE(doubles_.messages->shown.empty()) << remembered;
        stop();
    }
}

TEST_F(NotesPageTest, AStrayByteInASettingsCommentDoesNotHideTheRememberedName) {
    // The name is UTF-8, while the comment in the settings file holds the byte E9 with no valid
    // continuation after it. If that one byte made the whole file count as another encoding, the
    // name would decode to other letters and match no entry.
    writeFile("Data/noteslist", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n");
    writeFile("memlet.ini",
              "; "
              "caf\xE9\r\n[Options]\r\nCurrentNoteName="
              "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n");
    begin();
    EXPECT_EQ(selectedName(), QString::fromUtf8("Привет"));
}

TEST_F(NotesPageTest, StartWithAnEmptyNoteLeavesTheFlagClear) {
    prepare("Work\r\n", "Work");
    // A file of zero bytes, unlike a missing one. Loading it must count as no edit, just as
    // loading text does.
    writeFile("Data/Work.note", "");
    begin();
    EXPECT_TRUE(editor()->isEnabled());
    EXPECT_FALSE(state().NoteModified);
}

// ---- picking a note ------------------------------------------------------------------------

TEST_F(NotesPageTest, PickingAnotherNoteSavesTheTypedTextFirst) {
    prepare("Home\r\nWork\r\n", "Home");
    writeFile("Data/Home.note", "at home");
    writeFile("Data/Work.note", "at work");
    begin();
    typeIntoEditor(" now");
    EXPECT_TRUE(state().NoteModified);
    // The key changes the selection, and that opens the note. The save has to run while the editor
    // still holds Home's text; once Work is loaded, " now" would be gone.
    arrowInList(Qt::Key_Down);
    EXPECT_EQ(readFile("Data/Home.note"), "at home now");
    EXPECT_EQ(selectedName(), "Work");
    EXPECT_EQ(editorText(), "at work");
    EXPECT_EQ(state().CurrentNote.NotePath, path("Data/Work.note"));
    // The focus rule: the window shows and the box is ticked.
    EXPECT_EQ(QApplication::focusWidget(), editor());
    expectInvariant("after the pick");
}

TEST_F(NotesPageTest, EveryUserWayOfChangingTheSelectionOpensTheNote) {
    prepare("a\r\nb\r\nc\r\nd\r\n", "a");
    for (const char* n : {"a", "b", "c", "d"}) writeFile(QString("Data/%1.note").arg(n), n);
    begin();
    control<QCheckBox>("isFocusOnSelectNote")->setChecked(false);
    struct Step {
        const char* how;
        std::function<void()> act;
        const char* opened;
    };
    // An angle of 120 is one notch of a usual wheel, and a negative value turns towards the user.
    // One notch moves by one entry: -120 goes from b to c and 120 back to b.
    auto wheel = [this](int delta) {
        QWheelEvent event(QPointF(10, 10), list()->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list(), &event);
        settle();
    };
    // Each step starts where the one before ended: a, b, d, c, a, b, c, b, d. A new step has to
    // land on another entry, because picking the selected one again opens nothing. The typed "D"
    // finds "d", so the search by letter ignores case. Each file's text is its note's name, so the
    // editor check shows which file was read.
    const std::vector<Step> steps = {
        {"Down", [&] { arrowInList(Qt::Key_Down); }, "b"},
        {"End", [&] { arrowInList(Qt::Key_End); }, "d"},
        {"Up", [&] { arrowInList(Qt::Key_Up); }, "c"},
        {"Home", [&] { arrowInList(Qt::Key_Home); }, "a"},
        {"PageDown", [&] { arrowInList(Qt::Key_PageDown); }, "b"},
        {"wheel down", [&] { wheel(-120); }, "c"},
        {"wheel up", [&] { wheel(120); }, "b"},
        {"typed letter",
         [&] {
             QTest::keyClicks(list(), "D");
             settle();
         },
         "d"},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(selectedName(), step.opened) << step.how;
        EXPECT_EQ(editorText(), step.opened) << step.how;
        EXPECT_EQ(state().CurrentNote.name, step.opened) << step.how;
        // Unticked, the focus stays on the list.
        EXPECT_EQ(QApplication::focusWidget(), list()) << step.how;
    }
}

TEST_F(NotesPageTest, MovingWithArrowsSavesEachNoteBeforeTheNext) {
    prepare("a\r\nb\r\nc\r\n", "a");
    begin();
    // No note has a file at first, so "in a" and "in b" can only come from the save that each
    // arrow key sets off. typeIntoEditor() clicks into the editor again in every round, as the
    // pick before may have left the focus elsewhere.
    for (const char* n : {"a", "b"}) {
        typeIntoEditor(QString("in %1").arg(n));
        arrowInList(Qt::Key_Down);
    }
    EXPECT_EQ(readFile("Data/a.note"), "in a");
    EXPECT_EQ(readFile("Data/b.note"), "in b");
    EXPECT_FALSE(exists("Data/c.note"));  // opened, not typed in: nothing written
    EXPECT_EQ(selectedName(), "c");
}

TEST_F(NotesPageTest, PickingInTheDroppedDownListOpensAndRepickingChangesNothing) {
    prepare("a\r\nb\r\n", "a");
    writeFile("Data/a.note", "A");
    writeFile("Data/b.note", "B");
    begin();
    typeIntoEditor("!");
    auto pickRow = [this](int row) {
        // The popup's view has a current row of its own, and moving it only highlights. Return is
        // what hands the row over to the list as the user's choice, so without that key nothing
        // would be picked.
        list()->showPopup();
        settle();
        QAbstractItemView* view = list()->view();
        view->setCurrentIndex(view->model()->index(row, 0));
        QTest::keyClick(view, Qt::Key_Return);
        settle();
    };
    pickRow(0);                               // the entry already selected: no change, so no event
    EXPECT_EQ(readFile("Data/a.note"), "A");  // no save point ran
    EXPECT_EQ(editorText(), "A!");
    pickRow(1);
    EXPECT_EQ(readFile("Data/a.note"), "A!");
    EXPECT_EQ(editorText(), "B");
}

TEST_F(NotesPageTest, ListedNoteWithoutFileOpensEmptyAndTypingCreatesIt) {
    prepare("a\r\nfresh\r\n", "a");
    begin();
    arrowInList(Qt::Key_Down);
    EXPECT_EQ(selectedName(), "fresh");
    EXPECT_TRUE(editorText().isEmpty());
    EXPECT_TRUE(editor()->isEnabled());
    typeIntoEditor("new");
    QTest::keyClick(editor(), Qt::Key_Return);  // Enter breaks the line
    state().SaveNoteIfModified();
    // The note had no file whose line ends could be kept, and the break is written as CRLF: one
    // "\n" in the editor becomes two bytes.
    EXPECT_EQ(readFile("Data/fresh.note"), "new\r\n");
}

TEST_F(NotesPageTest, NoteTextLineEndsAndNulOnTheWayThroughTheEditor) {
    struct Row {
        const char* name;
        QByteArray file;
        QString shown;
    };
    // The row with a NUL gives its length, 4 + 1 + 4 = 9, because a plain literal would end at the
    // NUL and "gone" would never reach the file. The bytes of the last row are not valid UTF-8 and
    // are read as windows-1251, one letter for each byte.
    const std::vector<Row> rows = {
        {"LF only", "a\nb\n", "a\nb\n"},
        {"lone CR", "a\rb", "a\nb"},
        {"LF CR is two breaks", "a\n\rb", "a\n\nb"},
        {"NUL cuts what is shown", QByteArray("kept\0gone", 9), "kept"},
        {"no-break space and tab", "a\xC2\xA0\tb", QString::fromUtf8("a\xC2\xA0\tb")},
        {"windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n", QString::fromUtf8("Привет\n")},
    };
    for (const Row& row : rows) {
        prepare("n\r\n", "n");
        writeFile("Data/n.note", row.file);
        begin();
        EXPECT_EQ(editorText(), row.shown) << row.name;
        // Opening is no edit: hiding without typing leaves the file byte for byte.
        EXPECT_FALSE(state().NoteModified) << row.name;
        // The current state is passed in, and the panel must be hidden afterwards. Hiding is a
        // save point; with the flag clear it writes nothing, so lone CRs, LF ends and the bytes
        // behind a NUL outlast it. A save here would put the editor's form of the text in their
        // place.
        form_->dock().TogglePanel(form_->dock().PanelShown);
        settle();
        EXPECT_FALSE(form_->dock().PanelShown) << row.name;
        EXPECT_EQ(readFile("Data/n.note"), row.file) << row.name;
        stop();
    }
}

TEST_F(NotesPageTest, Windows1251NoteMovesToUtf8OnlyForACharacterItCannotHold) {
    prepare("n\r\n", "n");
    writeFile("Data/n.note", "\xE4\xE0");  // "да"
    begin();
    typeIntoEditor("!");
    state().SaveNoteIfModified();
    // "!" has a windows-1251 byte, so the file keeps its encoding and grows by one byte, from E4
    // E0 to E4 E0 21.
    EXPECT_EQ(readFile("Data/n.note"), "\xE4\xE0!");
    typeIntoEditor(QString::fromUtf8("€✓"));  // the check mark has no windows-1251 byte
    state().SaveNoteIfModified();
    // "€" alone would still fit, as windows-1251 has a byte for it. The check mark moves the whole
    // file to UTF-8, so the two letters that were one byte each before are now two bytes each.
    EXPECT_EQ(readFile("Data/n.note"), QString::fromUtf8("да!€✓").toUtf8());
}

// Open, type one character somewhere else, save: the bytes nobody edited stay as they were,
// through the real editor (which takes U+2029 for a paragraph end and keeps stray bytes).
TEST_F(NotesPageTest, TypingKeepsEveryByteNobodyEdited) {
    struct Row {
        const char* name;
        QByteArray file;
        QByteArray saved;  // after "é" typed at the end and Ctrl+S
    };
    // Some literals are split because a hex escape takes every hex digit after it: "\xA9b" would
    // be one escape, not a byte and a letter. In the NUL row 3 + 1 + 6 + 1 gives 11 bytes, and the
    // two bytes of "é" make 13. They go in before the NUL, since the end of the shown text is
    // there and the rest lies behind it out of sight.
    const std::vector<Row> rows = {
        {"UTF-8 with one stray byte",
         "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80\r\n"
         "\xD0\xB2\xD1\x82\xD0\xBE\xD1\x80\xD0\xB0\xD1\x8F \xFF\r\n",
         "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80\r\n"
         "\xD0\xB2\xD1\x82\xD0\xBE\xD1\x80\xD0\xB0\xD1\x8F \xFF\r\n\xC3\xA9"},
        {"LF file", "one\ntwo\n", "one\ntwo\n\xC3\xA9"},
        {"paragraph separator",
         "a\xE2\x80\xA9"
         "b\r\nc",
         "a\xE2\x80\xA9"
         "b\r\nc\xC3\xA9"},
        {"bytes after a NUL", QByteArray("top\0hidden\xFF", 11),
         QByteArray("top\xC3\xA9\0hidden\xFF", 13)},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "bom\r\n",
         "\xEF\xBB\xBF"
         "bom\r\n\xC3\xA9"},
    };
    for (const Row& row : rows) {
        prepare("n\r\n", "n");
        writeFile("Data/n.note", row.file);
        begin();
        typeIntoEditor(QString::fromUtf8("é"));
        QTest::keyClick(editor(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(readFile("Data/n.note"), row.saved) << row.name;
        // Saved again after more typing and taking it back: still the same bytes.
        QTest::keyClick(editor(), Qt::Key_X);
        QTest::keyClick(editor(), Qt::Key_Backspace);
        // Ctrl+S has already written once, so this save works on a file the program wrote itself.
        // The expected bytes are the same as before: a hidden tail or a byte-order mark must not
        // be added a second time.
        state().SaveNoteIfModified();
        EXPECT_EQ(readFile("Data/n.note"), row.saved) << row.name;
        stop();
    }
}

TEST_F(NotesPageTest, AParagraphSeparatorTypedOrPastedIsALineBreakOnDisk) {
    prepare("n\r\n", "n");
    writeFile("Data/n.note", "a");
    begin();
    clickIntoEditor();
    // The editor splits the pasted text into two blocks at U+2029, and the save writes a block end
    // as CRLF. A separator that was in the file before and was not edited is kept as its own three
    // bytes instead, as the test above shows.
    QApplication::clipboard()->setText(QStringLiteral("b") + QChar(QChar::ParagraphSeparator) +
                                       "c");
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor()->blockCount(), 2);  // what the user sees: a new line
    state().SaveNoteIfModified();
    EXPECT_EQ(readFile("Data/n.note"), "ab\r\nc");
}

// Shift+Enter is a line break like Enter: the editor would put U+2028 there, which the file
// would keep as a character other programs show on one line (and windows-1251 cannot hold).
TEST_F(NotesPageTest, ShiftEnterIsALineBreakOnDisk) {
    prepare("n\r\n", "n");
    writeFile("Data/n.note", "\xE4\xE0");  // "да" in windows-1251
    begin();
    clickIntoEditor();
    QTest::keyClick(editor(), Qt::Key_Return, Qt::ShiftModifier);
    // Enter on the keypad is a different key code from Return, so both need the same handling. Two
    // breaks and the letter give three blocks; U+2028 would have left the text in one block.
    QTest::keyClick(editor(), Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    QTest::keyClick(editor(), Qt::Key_A);
    EXPECT_EQ(editor()->blockCount(), 3);
    state().SaveNoteIfModified();
    EXPECT_EQ(readFile("Data/n.note"), "\xE4\xE0\r\n\r\na");
}

// ---- autosave ------------------------------------------------------------------------------

// Typing reaches the file a short idle time after the last key, with no hide and no Ctrl+S;
// opening or saving leaves no timer running.
TEST_F(NotesPageTest, TypedTextIsSavedAShortIdleTimeAfterTheLastKey) {
    prepare("n\r\n", "n");
    writeFile("Data/n.note", "old");
    begin();
    const AutoSave& autosave = state().autoSave();
    EXPECT_FALSE(autosave.pending());  // opening is no edit
    typeIntoEditor(" new");
    ASSERT_TRUE(autosave.pending());
    EXPECT_TRUE(autosave.timer().isSingleShot());
    EXPECT_LE(autosave.timer().interval(), 2000);
    // Has to be read before the idle time is over. It shows that the key press itself wrote
    // nothing and that the timer does the work.
    EXPECT_EQ(readFile("Data/n.note"), "old");
    // Polls for up to 100 times 30 ms, about 3 seconds, which is more than the 2000 ms the
    // interval was just held to. The loop ends at the first match, so a normal run takes little
    // longer than the idle time.
    for (int i = 0; i < 100 && readFile("Data/n.note") != "old new"; ++i) QTest::qWait(30);
    EXPECT_EQ(readFile("Data/n.note"), "old new");
    EXPECT_FALSE(state().NoteModified);
    EXPECT_FALSE(autosave.pending());
    // A save point before the timer leaves it nothing to do.
    typeIntoEditor("!");
    state().SaveNoteIfModified();
    EXPECT_EQ(readFile("Data/n.note"), "old new!");
    writeFile("Data/n.note", "changed elsewhere");
    // Waits one full interval and 100 ms more, so that a timer left running would have fired
    // before the file is looked at.
    QTest::qWait(autosave.timer().interval() + 100);
    EXPECT_EQ(readFile("Data/n.note"), "changed elsewhere");
}

// Steady typing with no pause is saved too: never later than the longest wait after the first
// unsaved key.
TEST_F(NotesPageTest, SteadyTypingIsSavedWithoutAPause) {
    prepare("n\r\n", "n");
    writeFile("Data/n.note", "");
    begin();
    clickIntoEditor();
    QElapsedTimer typing;
    typing.start();
    bool saved = false;
    // A key comes at about every quarter of the idle time, so the pause that the idle save waits
    // for does not occur and only the upper limit can cause the write. The extra 1000 ms is slack
    // for a slow machine. The file starts empty, so the first byte in it means a save.
    while (typing.elapsed() < AutoSave::kLongestMs + 1000 && !saved) {
        QTest::keyClick(editor(), Qt::Key_A);
        QTest::qWait(AutoSave::kIdleMs / 4);
        saved = !readFile("Data/n.note").isEmpty();
    }
    EXPECT_TRUE(saved);
}

// ---- looks ---------------------------------------------------------------------------------

// Every key and default of the look file is the notes model's (notesmodel_test.cpp); here the
// page shows what it read, and an opening that a bad value stops leaves a consistent page.
TEST_F(NotesPageTest, LookFileIsShownAndABadValueStopsThere) {
    const NoteLook fixed = fixedNoteLook();
    struct Row {
        const char* name;
        QByteArray ini;  // null: no look file
        NoteLook look;
        QString error;
    };
    // Expected looks follow the order in which the keys take effect: face, size, background, text
    // colour. With BkColor=white the first two are applied, and the valid FontColor after it is
    // not, so both colours stay those of note a. With an empty FontColor the default white
    // background is already set and only the text colour stays. A key that is missing gives its
    // default, as the row with only FontColor shows.
    const std::vector<Row> rows = {
        {"no look file", QByteArray(), fixed, {}},
        {"only FontColor",
         "[Options]\r\nFontColor=clRed\r\n",
         {"MS Sans Serif", 12, clWhite, rgbColor(255, 0, 0)},
         {}},
        {"bad BkColor stops there",
         "[Options]\r\nFontName=Courier\r\nFontSize=20\r\nBkColor=white\r\n"
         "FontColor=clRed\r\n",
         {"Courier", 20, fixed.background, fixed.text},
         "'white' is not a valid integer value."},
        {"empty FontColor",
         "[Options]\r\nFontColor=\r\n",
         {"MS Sans Serif", 12, clWhite, fixed.text},
         "'' is not a valid integer value."},
    };
    for (const Row& row : rows) {
        // Another note opens first in the fixed look, so a key not applied shows its value.
        prepare("a\r\nb\r\n", "a");
        // The recorded messages outlast stop(), so without this an error of one row would be
        // counted in the next.
        doubles_.messages->shown.clear();
        if (!row.ini.isNull()) writeFile("Data/b.ini", row.ini);
        writeFile("Data/b.note", "text of b");
        begin();
        arrowInList(Qt::Key_Down);
        EXPECT_EQ(page().editorLook(), row.look) << row.name;
        const QStringList errors = doubles_.messages->errors();
        if (row.error.isEmpty()) {
            EXPECT_TRUE(errors.isEmpty()) << row.name << ": " << errors.join("|").toStdString();
        } else {
            EXPECT_EQ(errors, QStringList{row.error}) << row.name;
        }
        // However the opening ended: the note is current with its text, the editor repaints.
        EXPECT_EQ(editorText(), "text of b") << row.name;
        EXPECT_TRUE(editor()->updatesEnabled()) << row.name;
        expectInvariant(row.name);
        stop();
        // Files stay between rounds. A row with no look file would otherwise be shown the look of
        // the row before it.
        QFile::remove(path("Data/b.ini"));
    }
}

TEST_F(NotesPageTest, EmptyFontNameLeavesTheFaceOfThePreviousNote) {
    prepare("a\r\nb\r\n", "a");
    writeFile("Data/a.ini", "[Options]\r\nFontName=Courier\r\n");
    // An empty FontName is not the same as a missing one: the missing key gives "MS Sans Serif",
    // while the empty one leaves the Courier of note a. The reading goes on after it, so the size
    // 9 is applied.
    writeFile("Data/b.ini", "[Options]\r\nFontName=\r\nFontSize=9\r\n");
    begin();
    arrowInList(Qt::Key_Down);
    EXPECT_EQ(page().editorLook().fontName, "Courier");
    EXPECT_EQ(page().editorLook().fontSize, 9);
}

TEST_F(NotesPageTest, BeforeAnyNoteOpensTheEditorShowsTheWindowFont) {
    // Nothing is prepared, so there is no list and no note. The look is the editor's own at size
    // 8, not the one that an opened note without a look file gets.
    begin();
    EXPECT_EQ(page().editorLook(), (NoteLook{"MS Sans Serif", 8, clWindow, clWindowText}));
}

// ---- failures ------------------------------------------------------------------------------

// A note that cannot take its text never keeps the user on it: the typing goes to a copy
// beside it, the user is told where, and the picked note opens.
TEST_F(NotesPageTest, FailedSaveBeforeAPickKeepsTheTypingAsACopyAndThePickGoesOn) {
    prepare("a\r\nb\r\n", "a");
    writeFile("Data/b.note", "text of b");
    begin();
    // Typed while the path is still free: the note opens as one without a file and takes the text.
    // The folder made afterwards is met only when the pick's save point tries to write.
    typeIntoEditor("typed");
    QDir().mkpath(path("Data/a.note"));  // the note's path is now a folder: the write fails
    arrowInList(Qt::Key_Down);
    EXPECT_TRUE(doubles_.messages->errors().isEmpty());
    const QStringList notices = doubles_.messages->notices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("Cannot create file \"" + path("Data/a.note") + "\". "))
        << notices[0].toStdString();
    EXPECT_EQ(selectedName(), "b");
    EXPECT_EQ(editorText(), "text of b");
    EXPECT_FALSE(state().NoteModified);
    expectInvariant("after the failed save");
    // The copy is listed, holds the typing, and the notice names it.
    const QStringList names = state().names().names();
    ASSERT_EQ(names.size(), 3);
    // The copy's name starts with the note's own, so it sorts between "a" and "b" and is found at
    // index 1. Only the start of the name is compared, and the rest is taken from the list.
    const QString copy = names.at(1);
    EXPECT_TRUE(copy.startsWith("a (конфликт ")) << copy.toStdString();
    EXPECT_TRUE(notices[0].contains("\"" + copy + "\"")) << notices[0].toStdString();
    EXPECT_EQ(readFile("Data/" + copy + ".note"), "typed");
    EXPECT_TRUE(QFileInfo(path("Data/a.note")).isDir());
}

TEST_F(NotesPageTest, UnreadableNoteIsNeverWrittenOver) {
    prepare("a\r\nb\r\n", "a");
    writeFile("Data/a.note", "A");
    begin();
    typeIntoEditor("!");
    // The path becomes a socket, as the check of its type further down shows. Opening a socket
    // like a file fails whoever runs the test, whereas permission bits would not stop root.
    makeUnopenable("Data/b.note");
    arrowInList(Qt::Key_Down);
    ASSERT_EQ(doubles_.messages->errors().size(), 1u);
    EXPECT_TRUE(doubles_.messages->errors()[0].startsWith("Cannot open file \"" +
                                                          path("Data/b.note") + "\". "));
    // The pick saved the note it was leaving before the opening of the next one failed, so the "!"
    // is on disk in spite of the error.
    EXPECT_EQ(readFile("Data/a.note"), "A!");
    expectInvariant("after the failed read");
    EXPECT_EQ(selectedName(), "b");
    EXPECT_TRUE(editor()->updatesEnabled());
    // The editor takes no typing, and neither Save nor a save point writes over the file.
    EXPECT_TRUE(editor()->isReadOnly());
    typeIntoEditor("lost");
    EXPECT_TRUE(editorText().isEmpty());
    // A read-only editor does not set the flag, so the test sets it by hand. Otherwise
    // SaveNoteIfModified() would return for want of a change, and its refusal to write to this
    // note would go untested.
    state().NoteModified = true;
    state().saveNow();
    state().SaveNoteIfModified();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path("Data/b.note")).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));  // nothing replaced it
    // Picking a readable note makes the editor writable again.
    arrowInList(Qt::Key_Up);
    EXPECT_FALSE(editor()->isReadOnly());
    EXPECT_EQ(editorText(), "A!");
}

TEST_F(NotesPageTest, UnreadableListFileAtStartShowsTheErrorAndOpensNothing) {
    // The folder has to exist before anything can be made inside it. With the list unreadable, the
    // remembered name "a" has nothing to be matched against.
    QDir().mkpath(path("Data"));
    makeUnopenable("Data/noteslist");
    writeSettings("CurrentNoteName=a\r\n");
    begin();
    ASSERT_EQ(doubles_.messages->errors().size(), 1u);
    EXPECT_TRUE(doubles_.messages->errors()[0].startsWith("Cannot open file \""));
    expectInvariant("after the failed start");
}

// ---- unusable names from a hand-edited list -------------------------------------------------

TEST_F(NotesPageTest, ListedNameThatIsNoFileNameIsNeverUsedInAPath) {
    // Files that such names would reach.
    writeFile("outside.note", "outside");
    writeFile("Data/sub/x.note", "in sub");
    // From the data folder "../outside" leads to outside.note and "sub/x" to Data/sub/x.note. Both
    // files hold text, so a path built from such a name would show up in the editor. The others
    // consist of dots and blanks or hold a tab. The entry is still listed and selected, but both
    // of its paths stay empty.
    for (const char* bad : {"../outside", "sub/x", "..", "...", ". .", "tab\there"}) {
        prepare(QByteArray("a\r\n") + bad + "\r\n", bad);
        begin();
        EXPECT_EQ(selectedName(), bad);
        EXPECT_EQ(state().CurrentNote.name, bad);
        EXPECT_TRUE(state().CurrentNote.NotePath.isEmpty()) << bad;
        EXPECT_TRUE(state().CurrentNote.LookPath.isEmpty()) << bad;
        EXPECT_TRUE(editorText().isEmpty()) << bad;
        EXPECT_TRUE(editor()->isEnabled()) << bad;
        EXPECT_TRUE(editor()->isReadOnly()) << bad;
        EXPECT_EQ(doubles_.messages->errors().size(), 1u) << bad;
        // Forces the flag so that both ways of saving are really tried on a note without a path.
        // The two files compared after the loop show that nothing was written through the name.
        state().NoteModified = true;
        state().SaveNoteIfModified();
        state().saveNow();
        stop();
        doubles_.messages->shown.clear();
    }
    EXPECT_EQ(readFile("outside.note"), "outside");
    EXPECT_EQ(readFile("Data/sub/x.note"), "in sub");
}

TEST_F(NotesPageTest, NamesHoldingTwoDotsOpenAndSaveLikeAnyOther) {
    // Dots are refused only when nothing else but blanks stands beside them. "Ideas..." gives the
    // file "Ideas....note", an ordinary name in the data folder; a check that looked for ".."
    // anywhere in the name would lock these notes.
    for (const char* name : {"Ideas...", "Todo..", "a..b", "..Later"}) {
        SCOPED_TRACE(name);
        const QString file = QString("Data/%1.note").arg(name);
        prepare(QByteArray("a\r\n") + name + "\r\n", name);
        writeFile(file, "old");
        begin();
        EXPECT_EQ(selectedName(), name);
        EXPECT_EQ(state().CurrentNote.NotePath, path(file));
        EXPECT_EQ(state().CurrentNote.LookPath, path(QString("Data/%1.ini").arg(name)));
        EXPECT_EQ(editorText(), "old");
        EXPECT_FALSE(editor()->isReadOnly());
        EXPECT_TRUE(doubles_.messages->shown.empty());
        typeIntoEditor("+");
        state().SaveNoteIfModified();
        EXPECT_EQ(readFile(file), "old+");
        stop();
    }
}

// ---- Save and the editor's menu ------------------------------------------------------------

TEST_F(NotesPageTest, CtrlSSavesWhileTheEditorHasTheFocusAndLeavesTheFlag) {
    prepare("a\r\n", "a");
    writeFile("Data/a.note", "old");
    begin();
    state().NoteModified = false;
    typeIntoEditor("1");
    QTest::keyClick(editor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFile("Data/a.note"), "old1");
    // Ctrl+S writes but does not clear the flag, so the next save point writes once more.
    // SaveNoteIfModified() is the one that clears it, as the end of this test checks.
    EXPECT_TRUE(state().NoteModified);
    EXPECT_EQ(editorText(), "old1");  // Ctrl+S typed nothing
    // With the focus on the list, Ctrl+S does nothing.
    typeIntoEditor("2");
    list()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFile("Data/a.note"), "old1");
    state().SaveNoteIfModified();
    EXPECT_EQ(readFile("Data/a.note"), "old12");
    EXPECT_FALSE(state().NoteModified);
}

TEST_F(NotesPageTest, SaveWithoutChangesWritesTheTextAnyway) {
    prepare("a\r\n", "a");
    begin();
    // With the flag clear a save point would write nothing. Ctrl+S does not ask the flag: it
    // creates the file, with zero bytes, for a note that had none.
    state().NoteModified = false;
    clickIntoEditor();
    QTest::keyClick(editor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(exists("Data/a.note"));
    EXPECT_EQ(readFile("Data/a.note"), "");
    EXPECT_FALSE(state().NoteModified);
}

TEST_F(NotesPageTest, EditorMenuItemsShortcutsAndEnabledStates) {
    prepare("a\r\n", "a");
    writeFile("Data/a.note", "hello world");
    begin();
    QMenu* menu = control<QMenu>("NotesMenu");
    QStringList items;
    // Each action becomes "text|shortcut" and a separator becomes "-". An action without a
    // shortcut therefore ends in a bare "|", and one that gained a shortcut by mistake would fail
    // the comparison.
    for (QAction* a : menu->actions())
        items << (a->isSeparator() ? "-" : a->text() + "|" + a->shortcut().toString());
    EXPECT_EQ(items,
              QStringList({"Вырезать|Ctrl+X", "Копировать|Ctrl+C", "Вставить|Ctrl+V", "Удалить|",
                           "-", "Выделить все|Ctrl+A", "-", "Сохранить|Ctrl+S", "-", "История…|"}));

    auto openByRightClick = [&] {
        // The focus is put on the list first, so finding it in the editor afterwards shows that
        // the right-click moved it there.
        list()->setFocus(Qt::TabFocusReason);
        const QPoint at(30, 12);
        rightClick(editor()->viewport(), at);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->pos(), editor()->viewport()->mapToGlobal(at));
        EXPECT_TRUE(editor()->hasFocus() || QApplication::focusWidget() == editor());
    };
    struct State {
        bool cut, copy, paste, del, all;
    };
    auto states = [&] {
        return State{control<QAction>("NMenu_Cut")->isEnabled(),
                     control<QAction>("NMenu_Copy")->isEnabled(),
                     control<QAction>("NMenu_Paste")->isEnabled(),
                     control<QAction>("NMenu_Delete")->isEnabled(),
                     control<QAction>("NMenu_SelectAll")->isEnabled()};
    };
    // Compares field by field, so a failure names the action that is wrong. Each call follows an
    // opening of the menu, because the states that matter are those the user sees while it is
    // open.
    auto expectStates = [&](State s, const char* where) {
        const State got = states();
        EXPECT_EQ(got.cut, s.cut) << where;
        EXPECT_EQ(got.copy, s.copy) << where;
        EXPECT_EQ(got.paste, s.paste) << where;
        EXPECT_EQ(got.del, s.del) << where;
        EXPECT_EQ(got.all, s.all) << where;
    };

    // The clipboard is shared with the tests that ran before. Paste can be expected to be disabled
    // only once it has been emptied.
    QGuiApplication::clipboard()->clear();
    openByRightClick();
    expectStates({false, false, false, false, true}, "no selection, empty clipboard");
    control<QAction>("NMenu_SelectAll")->trigger();
    // The action is triggered directly and not by a click in the menu, so nothing closes the menu.
    // It is hidden by hand to let the next right-click open it afresh.
    menu->hide();
    EXPECT_EQ(editor()->textCursor().selectedText(), "hello world");

    openByRightClick();
    expectStates({true, true, false, true, true}, "all selected");
    control<QAction>("NMenu_Copy")->trigger();
    menu->hide();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello world");

    // Delete and Paste are user edits: they set the flag.
    state().NoteModified = false;
    openByRightClick();
    control<QAction>("NMenu_Delete")->trigger();
    menu->hide();
    EXPECT_TRUE(editorText().isEmpty());
    EXPECT_TRUE(state().NoteModified);
    openByRightClick();
    // The text is deleted, so there is nothing to cut, copy, delete or select. Paste is enabled
    // now because the Copy further up filled the clipboard.
    expectStates({false, false, true, false, false}, "empty editor, text on the clipboard");
    control<QAction>("NMenu_Paste")->trigger();
    menu->hide();
    EXPECT_EQ(editorText(), "hello world");

    openByRightClick();
    control<QAction>("NMenu_Save")->trigger();
    menu->hide();
    EXPECT_EQ(readFile("Data/a.note"), "hello world");
}

TEST_F(NotesPageTest, EditShortcutsWorkInTheOtherEditFieldsToo) {
    begin();
    control<QTabWidget>("PageControl1")->setCurrentWidget(control<QWidget>("SettingsTab"));
    settle();
    auto* field = control<QLineEdit>("DataDirV");
    field->setFocus(Qt::TabFocusReason);
    // The field starts with "Data", the folder used when no settings name another. The editor's
    // menu carries the same shortcuts; if they acted on the whole window, they would take these
    // keys away from the field.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Data");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "Data");
}

TEST_F(NotesPageTest, EditorIsDisabledWithoutANoteSoSaveIsUnreachable) {
    prepare("a\r\n");
    begin();
    EXPECT_FALSE(editor()->isEnabled());
    QTest::keyClick(editor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(exists("Data/a.note"));
    // ".note" is the file that an empty name would lead to, so this also rules out a save made
    // with no note current.
    EXPECT_FALSE(exists("Data/.note"));
}

// With no note current the disabled editor says, drawn on it, how to add the first note: at the
// first start as after a removal. An empty note that is current shows nothing of it.
TEST_F(NotesPageTest, TheDisabledEditorSaysHowToAddANote) {
    // Pixels of the editor's area that are not its background.
    auto inked = [this] {
        const QImage image = editor()->viewport()->grab().toImage();
        // Takes the background from a pixel near the bottom right corner, far from the hint, which
        // starts at the top left. Differing pixels are then counted: written text gives well over
        // 100, a text cursor alone fewer than 30.
        const QRgb base = image.pixel(image.width() - 2, image.height() - 2);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != base;
        return n;
    };
    begin();  // the very first start: no settings file, no data folder
    ASSERT_FALSE(editor()->isEnabled());
    EXPECT_EQ(editor()->placeholderText(), "Добавьте заметку: Меню → Добавить...");
    EXPECT_GT(inked(), 100);
    EXPECT_TRUE(QDir(path("Data")).entryList(QDir::Files).isEmpty());

    QMetaObject::invokeMethod(control<QAction>("NLMenu_Add"), &QAction::trigger);
    settle();
    control<QLineEdit>("NewNName")->setText("a");
    QTest::mouseClick(control<QPushButton>("NL_Dynamic"), Qt::LeftButton);
    settle();
    ASSERT_TRUE(editor()->isEnabled());
    EXPECT_TRUE(editorText().isEmpty());
    EXPECT_TRUE(editor()->placeholderText().isEmpty());
    EXPECT_LT(inked(), 30);  // at most the text cursor

    QMetaObject::invokeMethod(control<QAction>("NLMenu_RemoveEntry"), &QAction::trigger);
    settle();
    ASSERT_FALSE(editor()->isEnabled());
    EXPECT_GT(inked(), 100);
}

// ---- the list menu -------------------------------------------------------------------------

TEST_F(NotesPageTest, ListMenuOpensAtTheCursorWithItsItems) {
    prepare("a\r\n");
    begin();
    QMenu* menu = control<QMenu>("NotesListMenu");
    QStringList items;
    for (QAction* a : menu->actions()) items << a->text();
    EXPECT_EQ(items, QStringList({"Добавить...", "Переименовать...", "Удалить"}));
    QStringList sub;
    for (QAction* a : control<QMenu>("NLMenu_Remove")->actions()) sub << a->text();
    EXPECT_EQ(sub, QStringList({"Удалить запись", "Удалить с файлами"}));
    for (QAction* a : menu->actions()) EXPECT_TRUE(a->shortcut().isEmpty());

    struct Row {
        const char* how;
        bool selected;
    };
    // Three ways of opening the menu, each with and without a selection. Add is enabled in every
    // case, while Rename and Remove need an entry to work on. An index of -1 clears the selection.
    for (const Row& row : {Row{"button", false}, Row{"right click", false}, Row{"key", false},
                           Row{"button", true}, Row{"right click", true}, Row{"key", true}}) {
        list()->selectIndex(row.selected ? 0 : -1);
        QPoint expected;
        if (std::string(row.how) == "button") {
            // From the button the menu opens at the mouse cursor and not at the button. The
            // position is read back after it is set, so the expectation holds even where the
            // platform puts the cursor somewhere else.
            QCursor::setPos(400, 300);
            expected = QCursor::pos();
            QTest::mouseClick(control<QPushButton>("NL_Menu"), Qt::LeftButton);
        } else if (std::string(row.how) == "right click") {
            const QPoint at(40, 10);
            expected = list()->mapToGlobal(at);
            rightClick(list(), at);
        } else {
            // For the key the menu belongs at the list's top left corner. The event carries the
            // point (5, 5) on purpose: a menu placed by the event's own position would be off by
            // five pixels and fail.
            expected = list()->mapToGlobal(QPoint(0, 0));
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                    list()->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(list(), &event);
        }
        settle();
        EXPECT_TRUE(menu->isVisible()) << row.how;
        EXPECT_EQ(menu->pos(), expected) << row.how;
        EXPECT_TRUE(control<QAction>("NLMenu_Add")->isEnabled()) << row.how;
        EXPECT_EQ(control<QAction>("NLMenu_Rename")->isEnabled(), row.selected) << row.how;
        EXPECT_EQ(control<QMenu>("NLMenu_Remove")->menuAction()->isEnabled(), row.selected)
            << row.how;
        menu->hide();
        settle();
    }
}

// ---- Apply of the data folder --------------------------------------------------------------

class ApplyDataFolderTest : public NotesPageTest {
  protected:
    // Goes the user's way: opens the settings tab, replaces the field's text and presses the
    // button. Selecting everything first matters, because the typed keys would otherwise be added
    // to the old folder name.
    void apply(const QString& folder) {
        control<QTabWidget>("PageControl1")->setCurrentWidget(control<QWidget>("SettingsTab"));
        settle();
        auto* field = control<QLineEdit>("DataDirV");
        field->selectAll();
        QTest::keyClicks(field, folder);
        QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
        settle();
    }
};

TEST_F(ApplyDataFolderTest, SameFolderSavesFirstThenReopensTheRememberedNoteFromDisk) {
    prepare("a\r\nb\r\n", "a");
    writeFile("Data/a.note", "A");
    begin();
    typeIntoEditor("+");
    apply("Data");
    // The typing has to be on disk before the folder is read again. In the other order the
    // reopened note would show "A" and the "+" would be lost.
    EXPECT_EQ(readFile("Data/a.note"), "A+");
    EXPECT_TRUE(settingsBytes().contains("DataDir=Data\r\n"));
    EXPECT_EQ(control<QTabWidget>("PageControl1")->currentWidget(), control<QWidget>("NotesPage"));
    EXPECT_EQ(selectedName(), "a");
    EXPECT_EQ(editorText(), "A+");
    EXPECT_FALSE(state().NoteModified);  // reopened from disk, where the typing already is
    expectInvariant("after Apply");
}

TEST_F(ApplyDataFolderTest, NewFolderIsCreatedAndLeavesNothingOpen) {
    prepare("a\r\n", "a");
    begin();
    // The new folder has no list file, so the remembered "a" is not found in it. The page goes
    // back to the state without a note, with no text and the fixed look.
    apply("Other");
    EXPECT_TRUE(QFileInfo(path("Other")).isDir());
    EXPECT_EQ(state().DataPath(), path("Other"));
    EXPECT_EQ(list()->count(), 0);
    EXPECT_TRUE(editorText().isEmpty());
    EXPECT_EQ(page().editorLook(), fixedNoteLook());
    expectInvariant("after Apply");
    EXPECT_TRUE(state().CurrentNote.name.isEmpty());
}

TEST_F(ApplyDataFolderTest, OpensTheNoteRememberedAtTheLastHideNotThePickedOne) {
    prepare("a\r\nb\r\n", "a");
    writeFile("Data/a.note", "A");
    writeFile("Data/b.note", "B");
    writeFile("New/noteslist", "b\r\na\r\n");
    writeFile("New/a.note", "new A");
    writeFile("New/a.ini", "[Options]\r\nFontSize=20\r\n");
    begin();
    // Picking b does not change the remembered name, since the window is not hidden in between.
    // The settings still say "a", and that is the name looked up in the new folder, whose own
    // files give the text and the size 20.
    arrowInList(Qt::Key_Down);
    EXPECT_EQ(selectedName(), "b");
    apply("New");
    EXPECT_EQ(selectedName(), "a");
    EXPECT_EQ(editorText(), "new A");
    EXPECT_EQ(state().CurrentNote.NotePath, path("New/a.note"));
    EXPECT_EQ(page().editorLook().fontSize, 20);
    EXPECT_TRUE(editor()->isEnabled());
}

TEST_F(ApplyDataFolderTest, NoRememberedNameLeavesTheEditorDisabled) {
    prepare("a\r\n");
    begin();
    apply("Data");
    EXPECT_EQ(shownNames(), QStringList{"a"});
    expectInvariant("after Apply");
    EXPECT_EQ(list()->currentIndex(), -1);
}

TEST_F(ApplyDataFolderTest, RefusedSettingsWriteStopsBeforeAnythingChanges) {
    prepare("a\r\n", "a");
    begin();
    // A folder in place of the settings file makes the write fail. It is put there after begin(),
    // because the start still has to read the real file.
    QFile::remove(path("memlet.ini"));
    QDir().mkpath(path("memlet.ini"));
    apply("Elsewhere");
    ASSERT_EQ(doubles_.messages->errors().size(), 1u);
    // The settings are written before the folder is created or the open note is left. A refused
    // write therefore leaves no new folder behind, and the note "a" stays selected.
    EXPECT_FALSE(QFileInfo::exists(path("Elsewhere")));
    EXPECT_EQ(selectedName(), "a");
    expectInvariant("after the refused Apply");
}

}  // namespace
}  // namespace memlet::testing
