// SPDX-License-Identifier: GPL-3.0-or-later
// Widget tests of the find room: Ctrl+F in the editor, find as you type in the current note,
// from hit to hit, the bar taking its height from the editor and giving it back, and the list of
// the notes with hits, whose pick opens a note as a pick from the notes list does.
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "../support/foldersnapshot.h"
#include "formfixture.h"
#include "notes/model/notesmodel.h"
#include "notes/view/editortext.h"
#include "notes/view/findbar.h"
#include "notes/view/notefinder.h"
#include "notes/view/notespage.h"
#include "notes/view/sortednameslist.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace memlet::testing {
namespace {

class FindTest : public FormFixture {
  protected:
    // The notes `names` (with their texts) in the data folder, the first one open and the
    // window shown.
    void begin(const QList<std::pair<QString, QByteArray>>& notes) {
        QByteArray list;
        for (const auto& [name, text] : notes) {
            list += name.toUtf8() + "\r\n";
            if (!text.isNull()) writeFile("Data/" + name + ".note", text);
        }
        writeFile("Data/noteslist", list);
        writeSettings("CurrentNoteName=" + notes.first().first.toUtf8() + "\r\n");
        start();
        slideIn();
        // Opening a note that is not empty counts as a change; the tests start from none.
        state().NoteModified = false;
    }

    NotesPage& page() { return form_->notesPage(); }
    NotesModel& state() { return form_->notesModel(); }
    NoteFinder& finder() { return page().finder(); }
    FindBar* bar() { return control<FindBar>("FindBar"); }
    QLineEdit* field() { return control<QLineEdit>("FindField"); }
    QPlainTextEdit* editor() { return control<QPlainTextEdit>("Note"); }
    QString editorText() { return memlet::editorText(*editor()); }
    QString status() { return control<QLabel>("FindStatus")->text(); }
    QString selected() { return editor()->textCursor().selectedText(); }
    int selectionStart() { return editor()->textCursor().selectionStart(); }
    qsizetype marks() { return editor()->extraSelections().size(); }
    // The completer's popup is a window of its own.
    static QAbstractItemView* hitsList() {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("FindHitsList"))
                return qobject_cast<QAbstractItemView*>(w);
        return nullptr;
    }

    void ctrlF() {
        editor()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(editor(), Qt::Key_F, Qt::ControlModifier);
        settle();
    }
    // Typed as a keyboard layout would give the letters; Qt's key helpers know only ASCII.
    void type(const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &press);
        }
        settle();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
        settle();
    }
    // Until the search across the notes has reported.
    bool waitForNotes() {
        return QTest::qWaitFor(
            [&] {
                return finder().notesResult().phrase == field()->text() && !status().isEmpty() &&
                       !status().contains("оиск");
            },
            5000);
    }
    QStringList hitsShown() {
        QStringList rows;
        const QAbstractItemModel* model = hitsList()->model();
        for (int i = 0; i < model->rowCount(); ++i) rows << model->index(i, 0).data().toString();
        return rows;
    }
    QStringList snapshot() const { return folderSnapshot(dir()); }
    // The toggle ticked and the phrase typed, until the search across the notes has reported.
    bool findInAllNotes(const QString& phrase) {
        QTest::mouseClick(control<QCheckBox>("FindAllNotes"), Qt::LeftButton);
        type(phrase);
        return waitForNotes();
    }
};

// ---- in the note ---------------------------------------------------------------------------

struct FindCase {
    const char* label;
    QByteArray text;
    QString phrase;
    int start;  // of the selected hit; -1 for none
    QString status;
    qsizetype marks;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.label; }

class FindInNote : public FindTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindInNote, FindsAsTheUserTypes) {
    const FindCase& c = GetParam();
    begin({{"Note", c.text}});
    const QStringList before = snapshot();
    ctrlF();
    ASSERT_TRUE(bar()->isVisible());
    ASSERT_TRUE(field()->hasFocus());
    type(c.phrase);
    EXPECT_EQ(status(), c.status);
    EXPECT_EQ(marks(), c.marks);
    if (c.start < 0) {
        EXPECT_TRUE(selected().isEmpty()) << selected().toStdString();
    } else {
        EXPECT_EQ(selectionStart(), c.start);
        EXPECT_EQ(selected().toCaseFolded(), c.phrase.toCaseFolded());
    }
    // Finding is no change of the note.
    EXPECT_FALSE(state().NoteModified);
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindInNote,
    ::testing::Values(
        FindCase{"CaseIgnored", "One WORD, one word, one Word", "word", 4, "1 из 3", 3},
        FindCase{"CyrillicCaseIgnored", "Привет!\r\nпривет и ПРИВЕТ", "привет", 0, "1 из 3", 3},
        FindCase{"CyrillicInWindows1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "ПРИВЕТ", 0, "1 из 1", 1},
        FindCase{"NoHit", "nothing to see", "zebra", -1, "Не найдено", 0},
        FindCase{"AcrossALineEndNotFound", "the end of\r\nthe line", "of the", -1, "Не найдено", 0},
        FindCase{"AcrossALineEndWithoutBlank", "abc\r\ndef", "cd", -1, "Не найдено", 0},
        FindCase{"EmptyPhrase", "some text", "", -1, "", 0},
        FindCase{"OnEachLine", "a cat\r\ncat\r\n\r\nthe cat", "cat", 2, "1 из 3", 3}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FindTest, EnterAndF3GoThroughTheHitsAndWrapRound) {
    begin({{"Note", "x one\r\ntwo one\r\none"}});
    ctrlF();
    type("ONE");
    EXPECT_EQ(status(), "1 из 3");
    EXPECT_EQ(selectionStart(), 2);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int start;
        const char* status;
    } steps[] = {
        {Qt::Key_Return, {}, 10, "2 из 3"},
        {Qt::Key_Enter, {}, 14, "3 из 3"},
        {Qt::Key_Return, {}, 2, "1 из 3"},                  // round to the first
        {Qt::Key_Return, Qt::ShiftModifier, 14, "3 из 3"},  // and back round to the last
        {Qt::Key_F3, {}, 2, "1 из 3"},
        {Qt::Key_F3, {}, 10, "2 из 3"},
        {Qt::Key_F3, Qt::ShiftModifier, 2, "1 из 3"},
        {Qt::Key_F3, Qt::ShiftModifier, 14, "3 из 3"},
    };
    for (const auto& step : steps) {
        key(step.key, step.modifiers);
        EXPECT_EQ(selectionStart(), step.start) << step.status;
        EXPECT_EQ(status(), step.status);
        EXPECT_EQ(selected(), "one");
        EXPECT_TRUE(field()->hasFocus());
    }
    // F3 works from the editor too, while the bar is open.
    editor()->setFocus();
    key(Qt::Key_F3);
    EXPECT_EQ(selectionStart(), 2);
    EXPECT_EQ(editorText(), "x one\ntwo one\none");
    EXPECT_FALSE(state().NoteModified);
}

TEST_F(FindTest, TypingFindsFromTheCursorAndKeepsTheHitAsThePhraseGrows) {
    begin({{"Note", "car cart card\r\ncard"}});
    QTextCursor cursor = editor()->textCursor();
    cursor.setPosition(5);
    editor()->setTextCursor(cursor);
    ctrlF();
    type("car");
    EXPECT_EQ(selectionStart(), 9);  // the first hit after the cursor
    type("d");
    EXPECT_EQ(selectionStart(), 9);
    EXPECT_EQ(status(), "1 из 2");
    type("s");
    EXPECT_EQ(status(), "Не найдено");
    EXPECT_TRUE(selected().isEmpty());
    key(Qt::Key_Backspace);
    EXPECT_EQ(selectionStart(), 9);
    EXPECT_EQ(status(), "1 из 2");
}

TEST_F(FindTest, ASelectedWordIsThePhraseOnOpening) {
    begin({{"Note", "find the word here, the word"}});
    QTextCursor cursor = editor()->textCursor();
    cursor.setPosition(9);
    cursor.setPosition(13, QTextCursor::KeepAnchor);
    editor()->setTextCursor(cursor);
    ctrlF();
    EXPECT_EQ(field()->text(), "word");
    EXPECT_EQ(field()->selectedText(), "word");
    EXPECT_EQ(status(), "1 из 2");
    EXPECT_EQ(selectionStart(), 9);
}

TEST_F(FindTest, EditingTheNoteWhileTheBarIsOpenCountsTheHitsAgain) {
    begin({{"Note", "a cat"}});
    ctrlF();
    type("cat");
    EXPECT_EQ(status(), "1 из 1");
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    type(" and a cat");
    EXPECT_TRUE(QTest::qWaitFor([&] { return status() == "2 совпадения"; }, 2000))
        << status().toStdString();
    EXPECT_EQ(marks(), 2);
}

TEST_F(FindTest, OnlyTheHitsInSightAreMarkedAndScrollingMarksTheOthers) {
    QByteArray text;
    for (int i = 0; i < 2000; ++i) text += "line " + QByteArray::number(i) + " with a hit\r\n";
    begin({{"Long", text}});
    ctrlF();
    type("HIT");
    EXPECT_EQ(status(), "1 из 2000");
    const qsizetype shown = marks();
    EXPECT_GT(shown, 5);
    EXPECT_LT(shown, 200);
    auto markedStarts = [&] {
        QList<int> starts;
        for (const auto& mark : editor()->extraSelections()) starts << mark.cursor.selectionStart();
        return starts;
    };
    EXPECT_EQ(markedStarts().first(), 14);
    // The last hit, round the start: the editor scrolls there and marks what is in sight now.
    key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(status(), "2000 из 2000");
    settle();
    const QList<int> atTheEnd = markedStarts();
    ASSERT_FALSE(atTheEnd.isEmpty());
    EXPECT_EQ(atTheEnd.last(), selectionStart());
    EXPECT_LT(atTheEnd.size(), 200);
}

// ---- the bar and the focus -----------------------------------------------------------------

TEST_F(FindTest, TheBarTakesItsHeightFromTheEditorAndGivesItBack) {
    begin({{"Note", "text"}});
    const QRect designed = editor()->geometry();
    ctrlF();
    const QRect shorter = editor()->geometry();
    const QRect barAt = bar()->geometry();
    EXPECT_EQ(shorter.topLeft(), designed.topLeft());
    EXPECT_EQ(shorter.width(), designed.width());
    EXPECT_EQ(barAt.height(), FindBar::kHeight);
    EXPECT_EQ(shorter.height(), designed.height() - FindBar::kHeight - 3);
    EXPECT_EQ(barAt.left(), designed.left());
    EXPECT_EQ(barAt.width(), designed.width());
    EXPECT_EQ(barAt.bottom(), designed.bottom());
    // A larger window keeps the bar at the bottom, below the editor.
    form_->resize(form_->width() + 100, form_->height() + 60);
    settle();
    EXPECT_EQ(bar()->geometry().bottom(), editor()->geometry().bottom() + FindBar::kHeight + 3);
    EXPECT_EQ(bar()->geometry().width(), editor()->geometry().width());
    form_->resize(form_->width() - 100, form_->height() - 60);
    settle();
    key(Qt::Key_Escape);
    EXPECT_EQ(editor()->geometry(), designed);
}

TEST_F(FindTest, EscapeOrTheCloseButtonGivesTheFocusBackToTheEditor) {
    begin({{"Note", "one two one"}});
    for (const bool byButton : {false, true}) {
        ctrlF();
        type("one");
        ASSERT_EQ(marks(), 2);
        if (byButton)
            QTest::mouseClick(control<QToolButton>("FindClose"), Qt::LeftButton);
        else
            key(Qt::Key_Escape);
        settle();
        EXPECT_FALSE(bar()->isVisible()) << byButton;
        EXPECT_TRUE(editor()->hasFocus()) << byButton;
        EXPECT_EQ(QApplication::focusWidget(), editor()) << byButton;
        EXPECT_EQ(marks(), 0) << byButton;
        // The hit stays selected, where the user goes on typing.
        EXPECT_EQ(selected(), "one") << byButton;
        // Closed, the keys are the editor's again: Enter is a line break, F3 nothing.
        key(Qt::Key_F3);
        EXPECT_EQ(selected(), "one");
        field()->clear();
        editor()->moveCursor(QTextCursor::Start);
    }
    EXPECT_FALSE(state().NoteModified);
}

TEST_F(FindTest, TheFieldsClearButtonEmptiesThePhrase) {
    begin({{"Note", "one two one"}});
    ctrlF();
    type("one");
    ASSERT_EQ(marks(), 2);
    ASSERT_TRUE(field()->isClearButtonEnabled());
    // The button is the field's tool button child that appears with a phrase.
    QToolButton* clear = nullptr;
    for (QToolButton* b : field()->findChildren<QToolButton*>())
        if (b->isVisible()) clear = b;
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    settle();
    EXPECT_TRUE(field()->text().isEmpty());
    EXPECT_EQ(marks(), 0);
    EXPECT_TRUE(bar()->isVisible());
}

TEST_F(FindTest, ClosingAfterTheNoteWasRemovedGivesTheFocusToTheList) {
    begin({{"Alpha", "one"}, {"Beta", "two"}});
    ctrlF();
    type("one");
    control<QAction>("NLMenu_RemoveEntry")->trigger();
    settle();
    ASSERT_FALSE(editor()->isEnabled());
    EXPECT_EQ(status(), "Не найдено");
    key(Qt::Key_Escape);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), control<SortedNamesList>("NotesNamesList"));
}

TEST_F(FindTest, CtrlFWithTheBarOpenGoesBackToTheField) {
    begin({{"Note", "word"}});
    ctrlF();
    type("wo");
    editor()->setFocus();
    ctrlF();
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_EQ(field()->selectedText(), "wo");
}

// ---- across the notes ----------------------------------------------------------------------

TEST_F(FindTest, AcrossTheNotesListsNameAndLineOfTheFirstHit) {
    begin({{"Alpha", "nothing"},
           {"Beta", "first line\r\n  the Plan for today\r\nplan b"},
           {"Plan", "no word of it"},
           {"Гамма", "Сделать: PLAN на завтра"},
           {"Empty", QByteArray()}});
    const QStringList before = snapshot();
    ctrlF();
    ASSERT_TRUE(findInAllNotes("plan"));
    EXPECT_EQ(hitsShown(), QStringList({"Beta — the Plan for today", "Plan",
                                        "Гамма — Сделать: PLAN на завтра"}));
    EXPECT_TRUE(hitsList()->isVisible());
    EXPECT_EQ(status(), "В 3 заметках");
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_EQ(snapshot(), before);
    // Without the toggle, only the note.
    hitsList()->hide();
    QTest::mouseClick(control<QCheckBox>("FindAllNotes"), Qt::LeftButton);
    settle();
    EXPECT_EQ(status(), "Не найдено");
    EXPECT_FALSE(hitsList()->isVisible());
}

// Many notes: the hits are listed in batches while the search runs, and each letter typed starts
// a new search whose rows replace the ones before; at the end the list is the result, in list
// order, each note once.
TEST_F(FindTest, TheHitsListedWhileTheSearchRunsAddUpToTheResult) {
    QList<std::pair<QString, QByteArray>> notes{{"First", "nothing"}};
    QStringList needle, needles;
    for (int i = 0; i < 3000; ++i) {
        const QString name = QString("n%1").arg(i, 4, 10, QLatin1Char('0'));
        const QByteArray text = i % 3 == 0   ? "a line\r\nthe Needle here"
                                : i % 5 == 0 ? "a line\r\nneedles"
                                             : "a line";
        notes.append({name, QByteArray(4000, 'x') + "\r\n" + text});
        if (i % 3 == 0) needle << name + " — the Needle here";
        if (i % 3 != 0 && i % 5 == 0) {
            needle << name + " — needles";
            needles << name + " — needles";
        }
    }
    begin(notes);
    ctrlF();
    ASSERT_TRUE(findInAllNotes("needle"));
    EXPECT_EQ(hitsShown(), needle);
    EXPECT_TRUE(hitsList()->isVisible());
    type("s");
    ASSERT_TRUE(waitForNotes());
    EXPECT_EQ(hitsShown(), needles);
    // A phrase without hits empties and closes the list.
    type("x");
    ASSERT_TRUE(waitForNotes());
    EXPECT_EQ(hitsShown(), QStringList{});
    EXPECT_FALSE(hitsList()->isVisible());
}

TEST_F(FindTest, NotesThatCannotBeSearchedAreCountedAndSaid) {
    begin({{"Good", "the key"},
           {"Pipe", QByteArray()},
           {"Socket", QByteArray()},
           {"a:b", QByteArray()}});
    makeUnopenable("Data/Socket.note");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("Data/Pipe.note")).constData(), 0600), 0);
    ctrlF();
    ASSERT_TRUE(findInAllNotes("key"));
    EXPECT_EQ(hitsShown(), QStringList{"Good — the key"});
    EXPECT_EQ(status(), "1 из 1 · в 1 заметке · 3 заметки не прочитаны");

    // The data folder gone: nothing read, every note counted.
    QDir(path("Data")).removeRecursively();
    type("s");
    field()->setText("key");
    ASSERT_TRUE(waitForNotes());
    EXPECT_TRUE(hitsShown().isEmpty());
    EXPECT_EQ(status(), "1 из 1 · папка заметок не найдена · 4 заметки не прочитаны");
    EXPECT_FALSE(QFileInfo::exists(path("Data")));  // and nothing made it again
}

TEST_F(FindTest, APickFromTheHitsRunsTheSavePointFirstAndSelectsTheFirstHit) {
    begin({{"Alpha", "alpha text"}, {"Beta", "one\r\ntwo: the goal\r\ngoal again"}});
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    type(" typed");
    ASSERT_TRUE(state().NoteModified);
    ctrlF();
    ASSERT_TRUE(findInAllNotes("GOAL"));
    ASSERT_EQ(hitsShown(), QStringList{"Beta — two: the goal"});
    ASSERT_TRUE(hitsList()->isVisible());
    // Down into the list, Enter picks.
    QTest::keyClick(hitsList(), Qt::Key_Down);
    QTest::keyClick(hitsList(), Qt::Key_Return);
    settle();
    EXPECT_EQ(readFile("Data/Alpha.note"), "alpha text typed");
    EXPECT_EQ(state().CurrentNote.name, "Beta");
    EXPECT_EQ(control<SortedNamesList>("NotesNamesList")->currentText(), "Beta");
    expectInvariant("after the pick");
    EXPECT_EQ(selectionStart(), 13);
    EXPECT_EQ(selected(), "goal");
    EXPECT_EQ(status(), "1 из 2 · в 1 заметке");
    EXPECT_FALSE(hitsList()->isVisible());
    EXPECT_TRUE(field()->hasFocus());
    // Enter goes on within the picked note, not to a pick again.
    key(Qt::Key_Return);
    EXPECT_EQ(status(), "2 из 2 · в 1 заметке");
    EXPECT_EQ(readFile("Data/Beta.note"), "one\r\ntwo: the goal\r\ngoal again");
}

TEST_F(FindTest, AClickPicksAndAPickOfTheOpenNoteOnlySelectsItsHit) {
    begin({{"Alpha", "an apple"}, {"Beta", "apple pie"}});
    ctrlF();
    ASSERT_TRUE(findInAllNotes("apple"));
    ASSERT_EQ(hitsShown().size(), 2);
    const QRect row = hitsList()->visualRect(hitsList()->model()->index(1, 0));
    QTest::mouseClick(hitsList()->viewport(), Qt::LeftButton, {}, row.center());
    settle();
    EXPECT_EQ(state().CurrentNote.name, "Beta");
    EXPECT_EQ(selectionStart(), 0);
    state().NoteModified = false;
    // Beta is open: picking it again reopens nothing.
    finder().pickNote("Beta");
    EXPECT_FALSE(state().NoteModified);
    EXPECT_EQ(selected(), "apple");
}

// The pick from the hits goes on; the typing that its note cannot take is kept as a copy.
TEST_F(FindTest, AFailedSavePointBeforeAPickKeepsTheTypingAsACopy) {
    begin({{"Alpha", "alpha"}, {"Beta", "beta"}});
    editor()->setFocus();
    type("typed ");
    QFile::remove(path("Data/Alpha.note"));
    QDir().mkpath(path("Data/Alpha.note"));  // the note's path is a folder: the write fails
    ctrlF();
    ASSERT_TRUE(findInAllNotes("beta"));
    ASSERT_EQ(hitsShown(), QStringList{"Beta — beta"});
    QTest::keyClick(hitsList(), Qt::Key_Down);
    QTest::keyClick(hitsList(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(doubles_.messages->errors().isEmpty());
    ASSERT_EQ(doubles_.messages->notices().size(), 1);
    EXPECT_TRUE(doubles_.messages->notices()[0].contains("Cannot create file"));
    EXPECT_EQ(state().CurrentNote.name, "Beta");
    EXPECT_EQ(control<SortedNamesList>("NotesNamesList")->currentText(), "Beta");
    EXPECT_EQ(editorText(), "beta");
    expectInvariant("after the failed save point");
    const QStringList names = state().names().names();
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(readFile("Data/" + names.at(1) + ".note"), "typed alpha");
}

TEST_F(FindTest, EscapeInTheHitsListClosesOnlyTheList) {
    begin({{"Alpha", "x x"}, {"Beta", "xy"}});
    ctrlF();
    ASSERT_TRUE(findInAllNotes("x"));
    ASSERT_TRUE(hitsList()->isVisible());
    QTest::keyClick(hitsList(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(hitsList()->isVisible());
    EXPECT_TRUE(bar()->isVisible());
    // Enter with no note chosen goes on in the open note.
    key(Qt::Key_Down);
    ASSERT_TRUE(hitsList()->isVisible());
    EXPECT_FALSE(hitsList()->currentIndex().isValid());
    QTest::keyClick(hitsList(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(hitsList()->isVisible());
    EXPECT_EQ(state().CurrentNote.name, "Alpha");
    EXPECT_EQ(status(), "2 из 2 · в 2 заметках");
    // The down arrow brings it back; a second Escape closes the bar.
    key(Qt::Key_Down);
    EXPECT_TRUE(hitsList()->isVisible());
    QTest::keyClick(hitsList(), Qt::Key_Escape);
    key(Qt::Key_Escape);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_TRUE(editor()->hasFocus());
}

}  // namespace
}  // namespace memlet::testing
