// SPDX-License-Identifier: GPL-3.0-or-later
// The copy of the editor's text that the saves take: whatever the user or the program does to
// the document, it is the editor's text, or it is dropped and read again; never another text.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>

#include "formfixture.h"
#include "notes/model/notesmodel.h"
#include "notes/view/editormirror.h"
#include "notes/view/editortext.h"
#include "notes/view/noteloader.h"
#include "notes/view/notespage.h"
#include "notes/view/sortednameslist.h"

namespace memlet::testing {
namespace {

// Drives a text editor through edits, undo, whole-text sets and pieces put in, and after them
// compares the copy with what editorText() reads from the document. The first fixture pairs a bare
// editor with its own copy; the second runs the whole form, types into its notes and compares the
// saved file too. A copy is either kept or dropped, and asking a dropped one for its text reads
// the document and makes it kept again. So the checks look at kept() before they call text().
class EditorMirrorTest : public ::testing::Test {
  public:
    void SetUp() override {
        editor_.setPlainText(start_);
        mirror_.adopt(start_);
        ASSERT_TRUE(mirror_.kept());
    }
    // The copy still kept, and the editor's text.
    void expectExact(const std::string& after) {
        SCOPED_TRACE(after);
        // Must come before text(): that call reads a dropped copy again, and the comparison would
        // then pass for a copy that had lost track of the edit.
        EXPECT_TRUE(mirror_.kept());
        EXPECT_EQ(mirror_.text(), editorText(editor_));
    }
    // Without an anchor this is a bare cursor; with one, the text between the two is selected.
    // at(20, 5) selects characters 5 to 19 of start_, which takes in the line break at 13.
    QTextCursor at(int position, int anchor = -1) {
        QTextCursor cursor(editor_.document());
        cursor.setPosition(anchor < 0 ? position : anchor);
        if (anchor >= 0) cursor.setPosition(position, QTextCursor::KeepAnchor);
        return cursor;
    }
    // characterCount() also counts the document's closing paragraph mark, so an empty document has
    // 1. The result is the last position a cursor can take, 35 for start_.
    int length() const { return editor_.document()->characterCount() - 1; }

    const QString start_ = QStringLiteral("первая строка\nsecond line\n\nlast\u00a0one");
    QPlainTextEdit editor_;
    // Built from a reference to editor_, so it has to stay declared after it: members are made in
    // this order and destroyed in reverse.
    EditorMirror mirror_{editor_};
};

TEST_F(EditorMirrorTest, EveryKindOfEditKeepsTheEditorsText) {
    struct Edit {
        const char* name;
        // The edits reach the fixture through a reference to the base class, which is why its
        // members are public: a test class derived from it could not use protected ones this way.
        std::function<void(EditorMirrorTest&)> apply;
    };
    const Edit edits[] = {
        {"typed at the start", [](auto& t) { t.at(0).insertText(QStringLiteral("x")); }},
        {"typed at the end", [](auto& t) { t.at(t.length()).insertText(QStringLiteral("ё")); }},
        {"a line break in a line", [](auto& t) { t.at(3).insertText(QStringLiteral("\n")); }},
        {"a backspace over a line break",
         [](auto& t) { t.at(t.start_.indexOf(u'\n') + 1).deletePreviousChar(); }},
        {"a selection over lines removed", [](auto& t) { t.at(20, 5).removeSelectedText(); }},
        {"a selection replaced by lines",
         [](auto& t) { t.at(9, 2).insertText(QStringLiteral("a\r\nb\u2029c\rd")); }},
        {"everything replaced",
         [](auto& t) { t.at(t.length(), 0).insertText(QStringLiteral("z")); }},
        {"everything removed", [](auto& t) { t.at(t.length(), 0).removeSelectedText(); }},
        {"a line separator and a pair",
         [](auto& t) { t.at(4).insertText(QStringLiteral("\u2028\U0001F600")); }},
        {"a paste into the editor",
         [](auto& t) {
             t.editor_.setTextCursor(t.at(6));
             t.editor_.insertPlainText(QStringLiteral("one\ntwo\n"));
         }},
        {"undone and done again",
         [](auto& t) {
             // setPlainText() has cleared the undo history, so this replacement is the only step
             // in it, and the last undo ends at start_ again.
             t.at(7, 1).insertText(QStringLiteral("new\nlines"));
             t.editor_.undo();
             t.editor_.redo();
             t.editor_.undo();
         }},
        {"keys typed into the editor",
         [](auto& t) {
             // From "пе|рвая" the keys give "пеab", a break, then Delete takes the "р", the first
             // Backspace joins the lines and the second takes the "b", leaving "пеaвая".
             t.editor_.setTextCursor(t.at(2));
             QTest::keyClicks(&t.editor_, QStringLiteral("ab"));
             QTest::keyClick(&t.editor_, Qt::Key_Return);
             QTest::keyClick(&t.editor_, Qt::Key_Delete);
             QTest::keyClick(&t.editor_, Qt::Key_Backspace);
             QTest::keyClick(&t.editor_, Qt::Key_Backspace);
         }},
        {"a small text set whole", [](auto& t) { t.editor_.setPlainText(QStringLiteral("new")); }},
        {"emptied", [](auto& t) { t.editor_.clear(); }},
    };
    for (const Edit& edit : edits) {
        editor_.setPlainText(start_);
        // Adopting comes after the document is set, because a text that differs from the document
        // is refused. Each row thus starts from the same text, whatever the row before did.
        mirror_.adopt(start_);
        edit.apply(*this);
        expectExact(edit.name);
    }
}

TEST_F(EditorMirrorTest, ThousandsOfRandomEditsKeepTheEditorsText) {
    // A fixed seed repeats the same edits on each run, so a step number in a failure leads back to
    // the same edit.
    QRandomGenerator random(20261226);
    const QString pieces[] = {QStringLiteral("a"),     QStringLiteral("\n"),
                              QStringLiteral("слово"), QStringLiteral("x\ny\n"),
                              QStringLiteral("\t "),   QStringLiteral("\u00a0\u2028"),
                              QStringLiteral("\r\n"),  QStringLiteral("\U0001F600")};
    for (int step = 0; step < 3000; ++step) {
        const int n = length();
        const int position = random.bounded(n + 1);
        const int anchor = random.bounded(n + 1);
        // Two draws in six insert, one replaces a selection in either direction, one removes, one
        // undoes and one redoes. Undo and redo do nothing when their history is empty.
        switch (random.bounded(6)) {
            case 0:
            case 1:
                at(position).insertText(pieces[random.bounded(8)]);
                break;
            case 2:
                at(position, anchor).insertText(pieces[random.bounded(8)]);
                break;
            case 3:
                // Removes up to 7 characters forward, cut off at the end of the document; a draw
                // of 0 leaves an empty selection and changes nothing.
                at(position, std::min(n, position + random.bounded(8))).removeSelectedText();
                break;
            case 4:
                editor_.undo();
                break;
            default:
                editor_.redo();
                break;
        }
        // Checked at each step, before any text() call could hide a dropped copy; the costlier
        // full comparison runs every 50th step and once after the loop.
        ASSERT_TRUE(mirror_.kept()) << "step " << step;
        if (step % 50 == 0) {
            ASSERT_EQ(mirror_.text(), editorText(editor_)) << "step " << step;
        }
    }
    EXPECT_EQ(mirror_.text(), editorText(editor_));
}

TEST_F(EditorMirrorTest, ALargeChangeOrAWrongTextIsNeverTakenAsTheEditors) {
    // Too large to copy in one step: dropped, and read again when wanted.
    const QString large(EditorMirror::kLargestCopiedChange + 1, u'w');
    at(3).insertText(large);
    EXPECT_FALSE(mirror_.kept());
    EXPECT_EQ(mirror_.text(), editorText(editor_));
    EXPECT_TRUE(mirror_.kept());
    // A text that is not the document's is refused, not kept.
    mirror_.adopt(QStringLiteral("short"));
    EXPECT_FALSE(mirror_.kept());
    EXPECT_EQ(mirror_.text(), editorText(editor_));
}

TEST_F(EditorMirrorTest, ATextPutInIsTakenAsGivenOnlyWhenTheDocumentHoldsItSo) {
    struct Case {
        QString text;
        // True demands that the copy is still kept after putIn(); false allows either outcome, and
        // then only the text is checked.
        bool takenAsGiven;
    };
    const Case cases[] = {
        {QStringLiteral("a whole\nnew text"), true},
        {QString(), true},
        {QString(EditorMirror::kLargestCopiedChange + 10, u'y'), true},
        // The document makes these paragraph ends: read back, or dropped, never taken as given.
        {QStringLiteral("CR LF\r\nand CR\r"), false},
        {QStringLiteral("ends\u2029of\uFDD0paragraphs\uFDD1"), false},
    };
    for (const bool keptBefore : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text.left(20).toStdString());
            editor_.setPlainText(start_);
            // "wrong" is refused, so the second round starts putIn() from a dropped copy, which a
            // text taken as given must make kept again.
            mirror_.adopt(keptBefore ? start_ : QStringLiteral("wrong"));
            mirror_.putIn(c.text, [&] { editor_.setPlainText(c.text); });
            EXPECT_TRUE(mirror_.kept() || !c.takenAsGiven);
            EXPECT_EQ(mirror_.text(), editorText(editor_));
            // A piece put in at the end, as a big note comes in.
            const QString piece = c.text + QStringLiteral("\nmore");
            // The text() call above has left the copy kept, so this piece is added to a kept copy
            // in both rounds.
            mirror_.putIn(piece, [&] {
                QTextCursor end(editor_.document());
                end.movePosition(QTextCursor::End);
                end.insertText(piece);
            });
            EXPECT_TRUE(mirror_.kept() || !c.takenAsGiven);
            EXPECT_EQ(mirror_.text(), editorText(editor_));
        }
    }
}

// The notes page's own copy: kept from the opening on, whichever way the note came in, so that
// the saves never read the document.
class PageMirrorTest : public FormFixture {
  protected:
    void SetUp() override {
        for (int i = 0; big_.size() < NoteLoader::kPiecesFrom + 1000; ++i)
            big_ += "строка " + QByteArray::number(i) + (i % 7 ? "\r\n" : "\n");
        writeFile("Data/noteslist", "Big\r\nSmall\r\n");
        writeFile("Data/Big.note", big_);
        writeFile("Data/Small.note", "small\r\nnote");
        writeSettings("CurrentNoteName=Small\r\n");
        start();
        slideIn();
    }
    NotesPage& page() { return form_->notesPage(); }
    QPlainTextEdit* editor() { return control<QPlainTextEdit>("Note"); }
    void pick(const QString& name) {
        SortedNamesList* list = control<SortedNamesList>("NotesNamesList");
        list->selectIndex(list->indexOfExact(name));
        page().OpenSelectedNote();
        // A big note is still coming in after the call returns, so typing has to wait until the
        // loader is idle. A timeout leaves only this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !page().noteLoader().active(); }, 20000));
        settle();
    }
    // Types at the start and at the end, saves, and finds the typing in the file.
    void typeAndSave(const QString& note) {
        SCOPED_TRACE(note.toStdString());
        EXPECT_TRUE(page().editorMirror().kept());
        editor()->setFocus();
        QTest::keyClick(editor(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(editor(), QStringLiteral("ab"));
        // Put in as text because QTest::keyClicks() sends Latin-1 characters only.
        editor()->insertPlainText(QStringLiteral("ё"));
        QTest::keyClick(editor(), Qt::Key_Return);
        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor(), QStringLiteral("end"));
        // Asked before the save, so that it is the typing alone that the copy has come through.
        EXPECT_TRUE(page().editorMirror().kept());
        form_->notesModel().saveNow();
        QString file = QString::fromUtf8(readFile("Data/" + note + ".note"));
        // The editor's text has "\n" between lines, so the file's "\r\n" is brought to that form
        // before the two are compared.
        file.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_TRUE(file.startsWith(QStringLiteral("abё\n"))) << file.left(40).toStdString();
        EXPECT_TRUE(file.endsWith(QStringLiteral("end")));
        EXPECT_EQ(file, editorText(*editor()));
        EXPECT_EQ(page().editorMirror().text(), editorText(*editor()));
    }
    QByteArray big_;
};

TEST_F(PageMirrorTest, KeptForANoteOpenedWholeInPiecesOrReadAgain) {
    // The settings name Small as the current note, so the start has already opened it and no pick
    // is needed.
    typeAndSave(QStringLiteral("Small"));
    pick(QStringLiteral("Big"));
    typeAndSave(QStringLiteral("Big"));
    // Read again after another program's change, small and big.
    page().reloadNoteText("другой\r\nтекст");
    typeAndSave(QStringLiteral("Big"));
    page().reloadNoteText(big_.toStdString());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !page().noteLoader().active(); }, 20000));
    typeAndSave(QStringLiteral("Big"));
}

}  // namespace
}  // namespace memlet::testing
