// SPDX-License-Identifier: GPL-3.0-or-later
// Widget tests of a big note's opening: read on the thread pool and put into the editor in
// pieces. Whatever the user does while it goes in, nothing writes a part of the note, and the
// note ends up whole, unmodified, with the cursor and the scroll at its start.
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>

#include "dock/dock.h"
#include "formfixture.h"
#include "notes/model/autosave.h"
#include "notes/model/notesmodel.h"
#include "notes/view/editortext.h"
#include "notes/view/noteloader.h"
#include "notes/view/notespage.h"
#include "notes/view/sortednameslist.h"
#include "ui/programend.h"

namespace memlet::testing {
namespace {

// About 2 MB: CR LF lines with Cyrillic in them, a few LF-only ones, no line break at the end.
QByteArray bigNoteBytes() {
    QByteArray bytes;
    for (int i = 0; bytes.size() < 2'000'000; ++i) {
        bytes += "line " + QByteArray::number(i) + " строка заметки, with words to wrap";
        bytes += i % 1000 == 999 ? "\n" : "\r\n";
    }
    bytes += "the end";
    return bytes;
}

// The text the editor shows for those bytes.
QString shownText(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

class BigNoteTest : public FormFixture {
  protected:
    void SetUp() override {
        ASSERT_GE(big_.size(), NoteLoader::kPiecesFrom);
        // "Empty" has no file.
        writeFile("Data/noteslist", "Big\r\nEmpty\r\nSmall\r\n");
        writeFile("Data/Big.note", big_);
        writeFile("Data/Small.note", "small");
        writeSettings("CurrentNoteName=Small\r\n");
        start();
        slideIn();
        ASSERT_EQ(editorText(), QStringLiteral("small"));
    }

    NotesPage& page() { return form_->notesPage(); }
    NotesModel& state() { return form_->notesModel(); }
    NoteLoader& loader() { return page().noteLoader(); }
    QPlainTextEdit* editor() { return control<QPlainTextEdit>("Note"); }
    QString editorText() { return memlet::editorText(*editor()); }

    // The user picks the entry in the list.
    void pick(const QString& name) {
        SortedNamesList* list = control<SortedNamesList>("NotesNamesList");
        list->selectIndex(list->indexOfExact(name));
        page().OpenSelectedNote();
    }
    // Runs the event loop until the loading ends (or gives up after a while).
    void waitForLoad() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !loader().active(); }, 20000));
        settle();
    }
    // Runs the event loop until a part of the text is in, but not all of it.
    void waitForFirstPieces() {
        (void)QTest::qWaitFor([this] { return !editor()->document()->isEmpty(); }, 20000);
        ASSERT_TRUE(loader().active()) << "the whole note went in at once";
        ASSERT_FALSE(editor()->document()->isEmpty());
    }
    void expectWholeAndUnmodified(const char* where) {
        EXPECT_FALSE(loader().active()) << where;
        EXPECT_EQ(editorText(), shownText(big_)) << where;
        EXPECT_FALSE(state().NoteModified) << where;
        EXPECT_FALSE(editor()->isReadOnly()) << where;
        EXPECT_FALSE(editor()->document()->isUndoAvailable()) << where;
        EXPECT_EQ(editor()->textCursor().position(), 0) << where;
        EXPECT_EQ(editor()->verticalScrollBar()->value(), 0) << where;
        EXPECT_FALSE(state().autoSave().pending()) << where;
    }
    void expectFilesUntouched(const char* where) {
        EXPECT_EQ(readFile("Data/Big.note"), big_) << where;
        EXPECT_EQ(readFile("Data/Small.note"), QByteArray("small")) << where;
        EXPECT_FALSE(exists("Data/Empty.note")) << where;
    }

    const QByteArray big_ = bigNoteBytes();
};

TEST_F(BigNoteTest, OpensInPiecesWholeUnmodifiedAtItsStart) {
    pick(QStringLiteral("Big"));
    // Nothing of it can be typed in or saved until it is all in.
    EXPECT_TRUE(loader().active());
    EXPECT_TRUE(state().noteLoading);
    EXPECT_TRUE(editor()->isReadOnly());
    expectInvariant("while loading");
    waitForFirstPieces();
    EXPECT_TRUE(shownText(big_).startsWith(editorText()));
    EXPECT_TRUE(editor()->isReadOnly());
    waitForLoad();
    expectWholeAndUnmodified("loaded");
    EXPECT_FALSE(state().noteLoading);
    expectInvariant("loaded");
    expectFilesUntouched("loaded");

    // The text is the file's: typing at its end and saving changes that alone, line breaks and
    // all.
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor(), Qt::Key_X);
    EXPECT_TRUE(state().NoteModified);
    state().saveNow();
    EXPECT_EQ(readFile("Data/Big.note"), big_ + "x");
}

// What the user may do while the note goes in: none of it writes a part of the note.
struct Interruption {
    const char* name;
    std::function<void(BigNoteTest&)> act;
};

void PrintTo(const Interruption& i, std::ostream* os) { *os << i.name; }

class BigNoteInterrupted : public BigNoteTest,
                           public ::testing::WithParamInterface<std::tuple<Interruption, bool>> {
  public:
    // Public for the table's actions.
    using BigNoteTest::editor;
    using BigNoteTest::form_;
    using BigNoteTest::pick;
    using BigNoteTest::state;
};

TEST_P(BigNoteInterrupted, WritesNothingAndTheNoteEndsWhole) {
    const auto& [interruption, afterFirstPieces] = GetParam();
    pick(QStringLiteral("Big"));
    if (afterFirstPieces) waitForFirstPieces();
    interruption.act(*this);
    settle();
    expectFilesUntouched("right after");
    waitForLoad();
    expectFilesUntouched("once the loading ended");
    if (state().CurrentNote.name == QStringLiteral("Big")) {
        expectWholeAndUnmodified("loaded");
    } else {
        // Another note was opened: none of the big one's text comes into its editor later.
        EXPECT_EQ(editorText(), state().CurrentNote.name == QStringLiteral("Small")
                                    ? QStringLiteral("small")
                                    : QString());
        EXPECT_FALSE(state().NoteModified);
        EXPECT_FALSE(editor()->isReadOnly());
    }
    // The next save points still write nothing: nothing was changed.
    state().SaveNoteIfModified();
    form_->dock().TogglePanel(form_->dock().PanelShown);
    settle();
    expectFilesUntouched("after the next hide");
}

const Interruption kInterruptions[] = {
    // Typing meanwhile: KeysTypedWhileItGoesInAreTypedOnceItIsAllIn.
    {"CtrlS",
     [](BigNoteTest& t) {
         auto& test = static_cast<BigNoteInterrupted&>(t);
         test.editor()->setFocus();
         QTest::keyClick(test.editor(), Qt::Key_S, Qt::ControlModifier);
         test.state().saveNow();
     }},
    // The autosave's and the hide's save point.
    {"SavePoint",
     [](BigNoteTest& t) {
         auto& test = static_cast<BigNoteInterrupted&>(t);
         test.state().NoteModified = true;
         test.state().SaveNoteIfModified();
         test.state().NoteModified = false;
     }},
    {"Hide",
     [](BigNoteTest& t) {
         auto& test = static_cast<BigNoteInterrupted&>(t);
         test.form_->dock().TogglePanel(test.form_->dock().PanelShown);
     }},
    {"PickAnother",
     [](BigNoteTest& t) { static_cast<BigNoteInterrupted&>(t).pick(QStringLiteral("Small")); }},
    {"PickANoteWithoutFile",
     [](BigNoteTest& t) { static_cast<BigNoteInterrupted&>(t).pick(QStringLiteral("Empty")); }},
    {"Exit", [](BigNoteTest& t) { static_cast<BigNoteInterrupted&>(t).form_->bQuitClick(); }},
    {"WindowManagerClose",
     [](BigNoteTest& t) {
         QCloseEvent close;
         QApplication::sendEvent(static_cast<BigNoteInterrupted&>(t).form_.get(), &close);
     }},
};

INSTANTIATE_TEST_SUITE_P(DuringTheLoad, BigNoteInterrupted,
                         ::testing::Combine(::testing::ValuesIn(kInterruptions), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<BigNoteInterrupted::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_WhileShowingPieces"
                                                             : "_WhileReading");
                         });

// Another program rewrote the open note: its new text comes in pieces too, and the cursor and
// the scroll go back where they were once it is all in.
TEST_F(BigNoteTest, ARewriteByAnotherProgramComesInPiecesAndTheCursorGoesBack) {
    pick(QStringLiteral("Big"));
    waitForLoad();
    QTextCursor at(editor()->document()->findBlockByNumber(100));
    at.setPosition(at.position() + 5);
    editor()->setTextCursor(at);
    editor()->verticalScrollBar()->setValue(40);
    const int scrolled = editor()->verticalScrollBar()->value();

    const QByteArray theirs = "changed elsewhere\r\n" + big_ + "\r\nand more";
    writeFile("Data/Big.note", theirs);
    page().reloadNoteText(theirs.toStdString());
    EXPECT_TRUE(loader().active());
    EXPECT_TRUE(editor()->isReadOnly());
    // A hide meanwhile writes nothing over their text.
    form_->dock().TogglePanel(form_->dock().PanelShown);
    settle();
    waitForLoad();
    EXPECT_EQ(readFile("Data/Big.note"), theirs);
    EXPECT_EQ(editorText(), shownText(theirs));
    EXPECT_FALSE(state().NoteModified);
    EXPECT_FALSE(editor()->isReadOnly());
    EXPECT_EQ(editor()->textCursor().blockNumber(), 100);
    EXPECT_EQ(editor()->textCursor().positionInBlock(), 5);
    EXPECT_EQ(editor()->verticalScrollBar()->value(), scrolled);
    // Their text is the note's now: a save point writes nothing, an edit writes theirs plus it.
    state().SaveNoteIfModified();
    EXPECT_EQ(readFile("Data/Big.note"), theirs);
}

TEST_F(BigNoteTest, KeysTypedWhileItGoesInAreTypedOnceItIsAllIn) {
    pick(QStringLiteral("Big"));
    editor()->setFocus();
    // At once, and again once a part of it shows: nothing typed is lost, and Ctrl+End goes to
    // the note's real end, not to the end of what was in so far.
    QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor(), QStringLiteral("ab"));
    waitForFirstPieces();
    QTest::keyClicks(editor(), QStringLiteral("c"));
    EXPECT_FALSE(state().NoteModified);
    state().SaveNoteIfModified();
    expectFilesUntouched("typed while it went in");
    waitForLoad();
    EXPECT_EQ(editorText(), shownText(big_) + QStringLiteral("abc"));
    EXPECT_TRUE(state().NoteModified);
    state().saveNow();
    EXPECT_EQ(readFile("Data/Big.note"), big_ + "abc");

    // Typed for a note that was given up, the keys go with it.
    pick(QStringLiteral("Small"));
    pick(QStringLiteral("Big"));
    QTest::keyClicks(editor(), QStringLiteral("zz"));
    pick(QStringLiteral("Small"));
    settle();
    EXPECT_EQ(editorText(), QStringLiteral("small"));
    EXPECT_EQ(readFile("Data/Small.note"), QByteArray("small"));
}

// An end that comes while the note goes in (a log-out, SIGTERM) finishes the loading and
// saves the keys typed meanwhile into the whole text.
TEST_F(BigNoteTest, AnEndDuringTheLoadingSavesTheKeysTypedMeanwhile) {
    pick(QStringLiteral("Big"));
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor(), QStringLiteral("ab"));
    ASSERT_TRUE(loader().active());
    form_->Exit(EndReason::Signal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form_->ended(); }, 20000));
    EXPECT_EQ(readFile("Data/Big.note"), big_ + "ab");
    EXPECT_EQ(readFile("Data/Small.note"), QByteArray("small"));
}

// A key that comes just as the note is all in (before what was typed meanwhile is typed) goes
// after those keys, not before them.
TEST_F(BigNoteTest, AKeyAtTheEndOfTheLoadingComesAfterTheKeysTypedDuringIt) {
    pick(QStringLiteral("Big"));
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor(), QStringLiteral("ab"));
    const auto typed = QObject::connect(&loader(), &NoteLoader::loaded, editor(), [this] {
        QTest::keyClicks(editor(), QStringLiteral("c"));
    });
    waitForLoad();
    QObject::disconnect(typed);
    EXPECT_EQ(editorText(), shownText(big_) + QStringLiteral("abc"));
    QTest::keyClicks(editor(), QStringLiteral("d"));
    EXPECT_EQ(editorText(), shownText(big_) + QStringLiteral("abcd"));
}

TEST_F(BigNoteTest, ASmallNoteStillOpensAtOnce) {
    pick(QStringLiteral("Big"));
    waitForLoad();
    pick(QStringLiteral("Small"));
    EXPECT_FALSE(loader().active());
    EXPECT_EQ(editorText(), QStringLiteral("small"));
}

}  // namespace
}  // namespace memlet::testing
