// Widget tests of the note's file on disk: another program's change while the note is open, the
// files that are not the note's own.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <functional>

#include "dock/dock.h"
#include "formfixture.h"
#include "notes/notespage.h"
#include "notes/notestate.h"
#include "notes/sortednameslist.h"

namespace memlet::testing {
namespace {

class NoteFileTest : public FormFixture {
  protected:
    void begin() {
        start();
        slideIn();
    }
    NotesPage& page() { return form_->notesPage(); }
    NoteState& state() { return form_->noteState(); }
    SortedNamesList* list() { return page().NotesNamesList; }
    QPlainTextEdit* editor() { return page().Note; }
    QString editorText() { return NoteState::editorText(*editor()); }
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
    const QStringList errors = doubles_.messages->errors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(copy));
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

}  // namespace
}  // namespace memlet::testing
