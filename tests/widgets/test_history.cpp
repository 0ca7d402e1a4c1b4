// SPDX-License-Identifier: GPL-3.0-or-later
// Widget tests of the history panel: the versions listed, the one shown with its differing
// lines marked, the restore as one edit that Ctrl+Z undoes, Escape.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include "dock/dock.h"
#include "formfixture.h"
#include "notes/model/notesmodel.h"
#include "notes/store/notehistory.h"
#include "notes/view/editortext.h"
#include "notes/view/historypanel.h"
#include "notes/view/notespage.h"
#include "notes/view/sortednameslist.h"
#include "uikit/navigation.h"

namespace memlet::testing {
namespace {

class HistoryTest : public FormFixture {
  protected:
    void TearDown() override { stop(); }

    // The note "a" holds `text` on disk and is open in the editor.
    void begin(const QByteArray& text) {
        writeFile("Data/noteslist", "a\r\n");
        writeFile("Data/a.note", text);
        writeSettings("CurrentNoteName=a\r\n");
        start();
        slideIn();
    }
    NotesModel& state() { return form_->notesModel(); }
    HistoryPanel& panel() { return form_->notesPage().historyPanel(); }
    QPlainTextEdit* editor() { return control<QPlainTextEdit>("Note"); }
    QString editorText() { return memlet::editorText(*editor()); }
    QListWidget* list() { return control<QListWidget>("HistoryList"); }
    QPlainTextEdit* shown() { return control<QPlainTextEdit>("HistoryText"); }
    QPushButton* restoreButton() { return control<QPushButton>("HistoryRestore"); }

    // The slip: everything selected and one key typed over it, then saved.
    void typeOverAll(char key) {
        editor()->setFocus();
        QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor(), key);
        state().SaveNoteIfModified();
    }
    // "История…" in the editor's menu, and the panel's list and selected version come in.
    void openHistory() {
        QSignalSpy shownSpy(&panel(), &HistoryPanel::shown);
        QSignalSpy listedSpy(&panel(), &HistoryPanel::listed);
        QAction* item = control<QAction>("NMenu_History");
        ASSERT_EQ(item->text(), QStringLiteral("История…"));
        item->trigger();
        ASSERT_TRUE(panel().isOpen());
        ASSERT_TRUE(listedSpy.count() > 0 || listedSpy.wait(5000));
        if (list()->count() > 0) {
            ASSERT_TRUE(shownSpy.count() > 0 || shownSpy.wait(5000));
        }
    }
    QList<NoteVersion> versions() {
        state().history().waitForDone();
        const auto v = listVersions(historyFolder(state().DataPath(), QStringLiteral("a")));
        return {v.begin(), v.end()};
    }
};

TEST_F(HistoryTest, RestorePutsTheVersionBackAsOneEditThatCtrlZUndoes) {
    begin("first line\r\nsecond line");
    typeOverAll('x');
    ASSERT_EQ(readFile("Data/a.note"), "x");
    openHistory();
    EXPECT_TRUE(form_->context().navigation.isLocked());
    ASSERT_EQ(list()->count(), 1);
    EXPECT_TRUE(list()->item(0)->text().endsWith(QStringLiteral(" 23 Б"))) << "the size, 23 bytes";
    EXPECT_EQ(shown()->toPlainText(), QStringLiteral("first line\nsecond line"));
    EXPECT_TRUE(shown()->isReadOnly());
    // Neither line is in the editor's "x".
    EXPECT_EQ(shown()->extraSelections().size(), 2);
    ASSERT_TRUE(restoreButton()->isEnabled());
    EXPECT_EQ(restoreButton()->text(), QStringLiteral("Восстановить"));

    QTest::mouseClick(restoreButton(), Qt::LeftButton);
    EXPECT_FALSE(panel().isOpen());
    EXPECT_FALSE(form_->context().navigation.isLocked());
    EXPECT_EQ(editorText(), QStringLiteral("first line\nsecond line"));
    EXPECT_TRUE(state().NoteModified);
    state().SaveNoteIfModified();
    EXPECT_EQ(readFile("Data/a.note"), "first line\r\nsecond line");
    // The text the restore replaced became a version first.
    const QList<NoteVersion> kept = versions();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept.front().size, 1);

    // One Ctrl+Z takes the whole restore back.
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editorText(), QStringLiteral("x"));
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editorText(), QStringLiteral("first line\nsecond line")) << "before the slip";
}

TEST_F(HistoryTest, NewestFirstAndOnlyTheChangedLinesMarked) {
    begin("one\r\ntwo\r\nthree");
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor(), '!');
    state().SaveNoteIfModified();  // keeps "one two three"
    QTest::keyClick(editor(), '?');
    state().SaveNoteIfModified();  // keeps "one two three!"
    openHistory();
    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(shown()->toPlainText(), QStringLiteral("one\ntwo\nthree!"));
    ASSERT_EQ(shown()->extraSelections().size(), 1);
    EXPECT_EQ(shown()->extraSelections().front().cursor.block().text(), QStringLiteral("three!"));
    // Enter in the list restores the selected version.
    QSignalSpy shownSpy(&panel(), &HistoryPanel::shown);
    list()->setCurrentRow(1);
    ASSERT_TRUE(shownSpy.wait(5000));
    EXPECT_EQ(shown()->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_FALSE(panel().isOpen());
    EXPECT_EQ(editorText(), QStringLiteral("one\ntwo\nthree"));
}

TEST_F(HistoryTest, EscapeClosesAndChangesNothing) {
    begin("text");
    typeOverAll('y');
    openHistory();
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_FALSE(panel().isOpen());
    EXPECT_FALSE(form_->context().navigation.isLocked());
    EXPECT_EQ(editorText(), QStringLiteral("y"));
    EXPECT_FALSE(state().NoteModified);
    EXPECT_EQ(versions().size(), 1);
}

TEST_F(HistoryTest, ANoteWithoutVersionsRestoresNothing) {
    begin("text");
    openHistory();
    EXPECT_EQ(list()->count(), 0);
    EXPECT_FALSE(restoreButton()->isEnabled());
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(editorText(), QStringLiteral("text"));
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_FALSE(panel().isOpen());
}

// Whatever lies in the history folder, the note opens, saves and lists what can be listed.
TEST_F(HistoryTest, AFuzzedHistoryFolderNeverStopsTheNote) {
    writeFile("Data/.history/a/garbage", "x");
    writeFile("Data/.history/a/" + versionFileName(1).toUtf8(), "oldest");
    QDir().mkpath(path("Data/.history/a/" + versionFileName(2)));
    begin("text");
    EXPECT_EQ(editorText(), QStringLiteral("text"));
    typeOverAll('z');
    EXPECT_EQ(readFile("Data/a.note"), "z");
    openHistory();
    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(shown()->toPlainText(), QStringLiteral("text"));
    // The version vanishes between the listing and the reading.
    QSignalSpy shownSpy(&panel(), &HistoryPanel::shown);
    QFile::remove(path("Data/.history/a/" + versionFileName(1)));
    list()->setCurrentRow(1);
    ASSERT_TRUE(shownSpy.wait(5000));
    EXPECT_FALSE(restoreButton()->isEnabled());
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(editorText(), QStringLiteral("z"));
}

// The window's hide closes the panel, as it closes the look panel: shown again, the notes are
// free to pick, and no restore can reach another note.
TEST_F(HistoryTest, TheWindowsHideClosesThePanel) {
    begin("text");
    typeOverAll('w');
    openHistory();
    form_->dock().TogglePanel(form_->dock().PanelShown);
    settle();
    EXPECT_FALSE(panel().isOpen());
    EXPECT_FALSE(form_->context().navigation.isLocked());
    EXPECT_EQ(editorText(), QStringLiteral("w"));
}

// "История…" is there for a note with a file: not with no note, not for a name that can have
// no file.
TEST_F(HistoryTest, TheMenuItemIsOnlyForANoteWithAFile) {
    writeFile("Data/noteslist", "a\r\nb:c\r\n");
    start();
    slideIn();
    auto* menu = control<QMenu>("NotesMenu");
    QAction* item = control<QAction>("NMenu_History");
    auto itemOn = [&] {
        emit menu->aboutToShow();
        return item->isEnabled();
    };
    EXPECT_FALSE(itemOn()) << "no note is current";
    auto* list = control<SortedNamesList>("NotesNamesList");
    list->selectIndex(list->indexOfExact(QStringLiteral("a")));
    form_->notesPage().OpenSelectedNote();
    EXPECT_TRUE(itemOn());
    list->selectIndex(list->indexOfExact(QStringLiteral("b:c")));
    form_->notesPage().OpenSelectedNote();
    settle();
    EXPECT_FALSE(itemOn()) << "a name that can be no file name";
}

}  // namespace
}  // namespace memlet::testing
