// SPDX-License-Identifier: GPL-3.0-or-later
// Widget tests of the note's file on disk: another program's change while the note is open, the
// files that are not the note's own.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <functional>

#include "dock/dock.h"
#include "formfixture.h"
#include "notes/model/notesmodel.h"
#include "notes/store/notelookfile.h"
#include "notes/view/editortext.h"
#include "notes/view/notespage.h"
#include "notes/view/sortednameslist.h"

namespace memlet::testing {
namespace {

class NoteFileTest : public FormFixture {
  protected:
    void begin() {
        start();
        slideIn();
    }
    NotesPage& page() { return form_->notesPage(); }
    NotesModel& state() { return form_->notesModel(); }
    SortedNamesList* list() { return control<SortedNamesList>("NotesNamesList"); }
    QPlainTextEdit* editor() { return control<QPlainTextEdit>("Note"); }
    QString editorText() { return memlet::editorText(*editor()); }
    QString selectedName() {
        const int i = list()->currentIndex();
        return i < 0 ? QStringLiteral("<none>") : list()->itemText(i);
    }
    void prepare(const QByteArray& noteslist, const QByteArray& remembered) {
        writeFile("Data/noteslist", noteslist);
        writeSettings("CurrentNoteName=" + remembered + "\r\n");
    }
    void typeAtEnd(const QString& text) {
        editor()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor(), text);
    }
    void hide() {
        form_->dock().TogglePanel(form_->dock().PanelShown);
        settle();
    }
    // Another program writes the file as most do: a new file renamed over the old one.
    void replaceFile(const QString& relative, const QByteArray& bytes) {
        writeFile(relative + ".tmp", bytes);
        ASSERT_EQ(::rename(QFile::encodeName(path(relative + ".tmp")).constData(),
                           QFile::encodeName(path(relative)).constData()),
                  0);
    }
    // Lets the file watch see a change, for at most a few seconds.
    static void waitUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 150 && !done(); ++i) QTest::qWait(20);
    }
    QStringList notesOnDisk() {
        return QDir(path("Data")).entryList({QStringLiteral("*.note")}, QDir::Files, QDir::Name);
    }
};

// ---- another program changes the open note -------------------------------------------------

TEST_F(NoteFileTest, OutsideChangeWithNoTypingIsShownAndKeepsTheCursor) {
    for (const bool atomic : {true, false}) {
        SCOPED_TRACE(atomic ? "renamed over" : "written in place");
        prepare("n\r\n", "n");
        writeFile("Data/n.note", "first line\r\nsecond line\r\n");
        begin();
        QTextCursor cursor(editor()->document()->findBlockByNumber(1));
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
        editor()->setTextCursor(cursor);
        const QByteArray outside = "first line\nsecond line, from elsewhere\nthird\n";
        if (atomic)
            replaceFile("Data/n.note", outside);
        else
            writeFile("Data/n.note", outside);
        waitUntil([&] { return editorText().contains("elsewhere"); });
        EXPECT_EQ(editorText(), "first line\nsecond line, from elsewhere\nthird\n");
        EXPECT_FALSE(state().NoteModified);
        EXPECT_EQ(editor()->textCursor().blockNumber(), 1);
        EXPECT_EQ(editor()->textCursor().positionInBlock(), 3);
        EXPECT_TRUE(doubles_.messages->shown.empty());
        // The hide writes nothing: the file keeps the other program's bytes, LF and all.
        hide();
        EXPECT_EQ(readFile("Data/n.note"), outside);
        // A second change is seen too: the watch follows the replaced file.
        replaceFile("Data/n.note", "again\n");
        waitUntil([&] { return editorText() == "again\n"; });
        EXPECT_EQ(editorText(), "again\n");
        stop();
    }
}

TEST_F(NoteFileTest, OutsideChangeWithUnsavedTypingKeepsBothTexts) {
    prepare("n\r\nz\r\n", "n");
    writeFile("Data/n.note", "base");
    begin();
    typeAtEnd(" typed");
    replaceFile("Data/n.note", "base changed elsewhere");
    waitUntil([&] { return list()->names().size() == 3; });
    // The file's new text is the note; the typing is a note of its own beside it.
    EXPECT_EQ(editorText(), "base changed elsewhere");
    EXPECT_FALSE(state().NoteModified);
    EXPECT_EQ(selectedName(), "n");
    ASSERT_EQ(list()->names().size(), 3);
    const QString copy = list()->names().filter(QStringLiteral("конфликт")).value(0);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_TRUE(copy.startsWith("n (конфликт "));
    EXPECT_EQ(readFile("Data/" + copy + ".note"), "base typed");
    EXPECT_TRUE(QString::fromUtf8(readFile("Data/noteslist")).contains(copy + "\r\n"));
    settle();
    // Told by a notice that takes neither the focus nor the keys: typing goes on in the editor.
    EXPECT_TRUE(doubles_.messages->errors().isEmpty());
    const QStringList notices = doubles_.messages->notices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(copy));
    EXPECT_EQ(QApplication::focusWidget(), control<QPlainTextEdit>("Note"));
    typeAtEnd(" on");
    EXPECT_EQ(editorText(), "base changed elsewhere on");
    for (int i = 0; i < 3; ++i) QTest::keyClick(control<QPlainTextEdit>("Note"), Qt::Key_Backspace);
    // Nothing more is written over the other program's text, and the copy opens as a note.
    hide();
    EXPECT_EQ(readFile("Data/n.note"), "base changed elsewhere");
    stop();
    begin();
    EXPECT_TRUE(list()->names().contains(copy));
}

// The save point looks before it writes, so a change the watch has not reported yet is never
// written over either.
TEST_F(NoteFileTest, SavePointSeesAChangeTheWatchHasNotReported) {
    prepare("n\r\n", "n");
    writeFile("Data/n.note", "base");
    begin();
    typeAtEnd(" typed");
    writeFile("Data/n.note", "other");
    state().SaveNoteIfModified();
    EXPECT_EQ(readFile("Data/n.note"), "other");
    EXPECT_EQ(editorText(), "other");
    EXPECT_EQ(notesOnDisk().size(), 2);
    EXPECT_EQ(list()->names().size(), 2);
}

// The pick's save point finds the change and lists the copy, which moves the entries below it:
// the note opened is still the one picked.
TEST_F(NoteFileTest, APickWhoseSavePointMakesACopyOpensThePickedNote) {
    prepare("a\r\nb\r\n", "a");
    writeFile("Data/a.note", "base");
    writeFile("Data/b.note", "text of b");
    begin();
    typeAtEnd(" typed");
    writeFile("Data/a.note", "other");
    list()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list(), Qt::Key_Down);
    settle();
    EXPECT_EQ(selectedName(), "b");
    EXPECT_EQ(state().CurrentNote.name, "b");
    EXPECT_EQ(editorText(), "text of b");
    EXPECT_EQ(readFile("Data/a.note"), "other");
    ASSERT_EQ(list()->names().size(), 3);
    EXPECT_EQ(readFile("Data/" + list()->names().filter("конфликт").value(0) + ".note"),
              "base typed");
}

TEST_F(NoteFileTest, OwnSavesAreNoOutsideChange) {
    prepare("n\r\n", "n");
    writeFile("Data/n.note", "base");
    begin();
    for (int round = 0; round < 3; ++round) {
        typeAtEnd("+");
        QTest::keyClick(editor(), Qt::Key_S, Qt::ControlModifier);
        state().SaveNoteIfModified();
        settle();
        QTest::qWait(200);  // the watch's look after its events
    }
    EXPECT_EQ(readFile("Data/n.note"), "base+++");
    EXPECT_EQ(list()->names(), QStringList{"n"});
    EXPECT_EQ(notesOnDisk(), QStringList{"n.note"});
    EXPECT_TRUE(doubles_.messages->shown.empty());
}

TEST_F(NoteFileTest, AFileRemovedElsewhereKeepsTheTextInTheEditor) {
    prepare("n\r\n", "n");
    writeFile("Data/n.note", "kept");
    begin();
    QFile::remove(path("Data/n.note"));
    QTest::qWait(300);
    EXPECT_EQ(editorText(), "kept");
    typeAtEnd("!");
    state().SaveNoteIfModified();
    EXPECT_EQ(readFile("Data/n.note"), "kept!");
}

// ---- files that are not the note's own ------------------------------------------------------

// With the notes beside the program, the note "memlet" would have the settings file as its look:
// read from the list it opens read-only and says why, a removal with files leaves the settings
// alone, and the name panel refuses it typed or pasted.
TEST_F(NoteFileTest, ANoteNamedLikeTheSettingsFileIsRefused) {
    writeFile("noteslist", "memlet\r\nWork\r\n");
    writeSettings("DataDir=\r\nCurrentNoteName=memlet\r\nOpacity=200\r\n");
    begin();
    const QByteArray settings = settingsBytes();
    EXPECT_EQ(selectedName(), "memlet");
    EXPECT_TRUE(state().CurrentNote.LookPath.isEmpty());
    EXPECT_TRUE(state().CurrentNote.NotePath.isEmpty());
    EXPECT_TRUE(editor()->isReadOnly());
    const QStringList errors = doubles_.messages->errors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("memlet.ini")) << errors[0].toStdString();
    EXPECT_EQ(page().editorLook(), fixedNoteLook());
    // "Удалить с файлами" deletes nothing of the program's.
    QMetaObject::invokeMethod(control<QAction>("N1"), &QAction::trigger);
    settle();
    EXPECT_TRUE(exists("memlet.ini"));
    EXPECT_TRUE(settingsBytes().startsWith(settings.left(settings.indexOf("CurrentNoteName"))));
    // Typed or pasted into the name panel, the name is refused and Enter says why.
    doubles_.messages->shown.clear();
    QMetaObject::invokeMethod(control<QAction>("NLMenu_Add"), &QAction::trigger);
    settle();
    auto* field = control<QLineEdit>("NewNName");
    field->setText("memlet");
    EXPECT_FALSE(control<QPushButton>("NL_Dynamic")->isEnabled());
    EXPECT_FALSE(field->toolTip().isEmpty());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(doubles_.messages->errors().size(), 1);
    EXPECT_EQ(list()->indexOfExact("memlet"), -1);
}

// The settings file named on the command line is guarded the same way.
TEST_F(NoteFileTest, ANoteNamedLikeTheSettingsFileOfTheArgumentIsRefused) {
    writeFile("noteslist", "work\r\n");
    writeFile("work.ini", "[Options]\r\nDataDir=\r\nCurrentNoteName=work\r\n");
    start({"work"});
    slideIn();
    EXPECT_TRUE(state().CurrentNote.LookPath.isEmpty());
    EXPECT_EQ(doubles_.messages->errors().size(), 1);
}

// A link to the settings file and a name too long for a file name are refused by the notes
// model: its tests hold them (tests/unit/notes/notesmodel_test.cpp).

TEST_F(NoteFileTest, TheDataFolderFieldIsTrimmedBeforeApplying) {
    prepare("n\r\n", "n");
    begin();
    control<QTabWidget>("PageControl1")->setCurrentWidget(control<QWidget>("SettingsTab"));
    settle();
    auto* field = control<QLineEdit>("DataDirV");
    field->setText(" Data2 ");
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    settle();
    EXPECT_EQ(field->text(), "Data2");
    EXPECT_TRUE(settingsBytes().contains("DataDir=Data2\r\n"));
    EXPECT_EQ(state().DataPath(), path("Data2"));
    stop();
    begin();
    EXPECT_EQ(state().DataPath(), path("Data2"));
}

// A name with blanks at its ends is remembered as it is and found again at the next start.
TEST_F(NoteFileTest, ARememberedNameWithBlanksAtItsEndsReadsBack) {
    writeFile("Data/noteslist", " Work \r\nWork\r\n");
    writeFile("Data/ Work .note", "blanks");
    writeFile("Data/Work.note", "plain");
    begin();
    list()->selectIndex(list()->indexOfExact(" Work "));
    page().OpenSelectedNote();
    hide();
    stop();
    begin();
    EXPECT_EQ(selectedName(), " Work ");
    EXPECT_EQ(editorText(), "blanks");
}

TEST_F(NoteFileTest, ALinkedNoteStaysALinkAndADanglingOneIsNeverFollowed) {
    writeFile("elsewhere/real.note", "real");
    prepare("linked\r\ndangling\r\n", "linked");
    ASSERT_TRUE(QFile::link("../elsewhere/real.note", path("Data/linked.note")));
    ASSERT_TRUE(QFile::link(path("elsewhere/made.note"), path("Data/dangling.note")));
    begin();
    EXPECT_EQ(editorText(), "real");
    typeAtEnd("+");
    state().SaveNoteIfModified();
    EXPECT_TRUE(QFileInfo(path("Data/linked.note")).isSymLink());
    EXPECT_EQ(readFile("elsewhere/real.note"), "real+");
    // The dangling link: the note opens read-only with the reason, takes no typing that no
    // save could keep, and nothing is made where the link points.
    list()->selectIndex(list()->indexOfExact("dangling"));
    form_->context().errors.guard([&] { page().OpenSelectedNote(); });
    EXPECT_EQ(doubles_.messages->errors(),
              QStringList{"Cannot open file \"" + path("Data/dangling.note") +
                          "\". No such file or directory."});
    typeAtEnd("text");
    form_->context().errors.guard([&] { state().SaveNoteIfModified(); });
    EXPECT_EQ(doubles_.messages->errors().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(path("elsewhere/made.note")));
    EXPECT_TRUE(QFileInfo(path("Data/dangling.note")).isSymLink());
    EXPECT_TRUE(editorText().isEmpty());
}

// ---- note files that appear in the data folder ---------------------------------------------

// A note file put into the data folder while the program runs (restored from the trash, copied
// in) is listed, and so written to the list file; its text is there when it is picked.
TEST_F(NoteFileTest, ANoteFileThatAppearsIsListedWithItsText) {
    prepare("Work\r\n", "Work");
    writeFile("Data/Work.note", "work");
    begin();
    replaceFile("Data/todo.note", "fix the bike");
    waitUntil([&] { return list()->indexOfExact("todo") >= 0; });
    EXPECT_EQ(list()->names(), QStringList({"todo", "Work"}));
    EXPECT_EQ(readFile("Data/noteslist"), "todo\r\nWork\r\n");
    // The open note stays open and selected.
    EXPECT_EQ(selectedName(), "Work");
    EXPECT_EQ(editorText(), "work");
    expectInvariant("after the file appeared");
    list()->selectIndex(list()->indexOfExact("todo"));
    page().OpenSelectedNote();
    EXPECT_EQ(editorText(), "fix the bike");
    EXPECT_TRUE(doubles_.messages->shown.empty());
}

// What lies in the data folder at start is left as the list file has it: an entry removed with
// "Удалить запись" stays out until its name is added again. A name already listed is not listed
// twice when its file appears.
TEST_F(NoteFileTest, StartListsNoFileAndAListedNameIsNotListedTwice) {
    prepare("Shopping\r\nWork\r\n", "Work");
    writeFile("Data/Work.note", "work");
    writeFile("Data/Old.note", "removed entry");
    writeFile("Data/Old.ini", "[Options]\r\n");
    begin();
    settle();
    EXPECT_EQ(list()->names(), QStringList({"Shopping", "Work"}));
    EXPECT_EQ(readFile("Data/noteslist"), "Shopping\r\nWork\r\n");
    writeFile("Data/Shopping.note", "milk");
    writeFile("Data/New.note", "new");
    waitUntil([&] { return list()->indexOfExact("New") >= 0; });
    EXPECT_EQ(list()->names(), QStringList({"New", "Shopping", "Work"}));
    EXPECT_EQ(readFile("Data/noteslist"), "New\r\nShopping\r\nWork\r\n");
}

// The program's own files and other programs' leftovers are never notes, in a data folder that
// is the program's own folder too (the settings file, the lock, the list, the look files).
TEST_F(NoteFileTest, FilesThatAreNoNotesAreNeverListed) {
    writeFile("noteslist", "Work\r\n");
    writeSettings("DataDir=\r\nCurrentNoteName=Work\r\n");
    writeFile("Work.note", "work");
    begin();
    // Own saves: the note's atomic write, the look file, the settings file at the hide.
    typeAtEnd("+");
    state().SaveNoteIfModified();
    hide();
    slideIn();
    writeFile("Look.ini", "[Options]\r\n");
    writeFile("memlet2.ini", "[Options]\r\n");
    writeFile("todo.note.Ab12Cd", "a temporary file of an atomic write");
    writeFile(".hidden.note", "hidden");
    writeFile("todo.note~", "a backup");
    QDir().mkpath(path("folder.note"));
    ASSERT_TRUE(QFile::link(path("gone"), path("dangling.note")));
    settle();
    // The last file that appears is a note: once it is listed, every other one was looked at.
    writeFile("real.note", "real");
    waitUntil([&] { return list()->indexOfExact("real") >= 0; });
    EXPECT_EQ(list()->names(), QStringList({"real", "Work"}));
    EXPECT_EQ(readFile("noteslist"), "real\r\nWork\r\n");
    EXPECT_EQ(readFile("Work.note"), "work+");
}

}  // namespace
}  // namespace memlet::testing
