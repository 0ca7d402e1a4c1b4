// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the single-instance guard, Exit and the settings writes they make.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "dock/dock.h"
#include "formfixture.h"
#include "platform/testing/testplatform.h"
#include "ui/optionspage.h"
#include "uikit/trackbar.h"

namespace memlet::testing {
namespace {

using Startup = FormFixture;

// Each test puts settings or notes into the fixture's folder, calls start(), and then checks the
// files, the window and what the platform doubles recorded. Tests about a second copy build
// another TestPlatform over the same dir(), so both windows meet the same lock while their message
// boxes are recorded apart. Settings have to be in place before start(), which reads them, and the
// loops end one window before the next round makes another.
TEST_F(Startup, FirstStartWritesExactlyTheTwoFocusKeysAndMakesTheDataFolder) {
    QFile::remove(path("memlet.ini"));
    start();
    // The whole file is compared, CRLF line ends included, so a start-up step that wrote one more
    // key would fail here.
    EXPECT_EQ(settingsBytes(),
              QByteArray("[Options]\r\nFocusOnTrayClick=1\r\nFocusNoteOnSelect=1\r\n"));
    EXPECT_TRUE(QFileInfo(path("Data")).isDir());
    EXPECT_TRUE(doubles_.messages->shown.empty());
    // With no stored Opacity the window gets 220 of 255, about 0.863.
    EXPECT_DOUBLE_EQ(form_->windowOpacity(), 220 / 255.0);
}

// A user who starts the program for the first time sees where it lives: the window slides in
// once, and from the next start on it starts hidden. A second copy slides nothing in.
TEST_F(Startup, OnlyTheVeryFirstStartSlidesTheWindowIn) {
    // The missing settings file is what makes the coming start a first one.
    QFile::remove(path("memlet.ini"));
    start();
    EXPECT_TRUE(form_->dock().PanelShown) << "the first start";
    EXPECT_EQ(form_->Left(), 0);
    EXPECT_EQ(doubles_.foreground->requests, 1);
    // The leave watch is armed as after a click: working elsewhere slides it out.
    EXPECT_TRUE(form_->dock().watchEnabled());

    TestPlatform second = makeTestPlatform(dir());
    // This copy has no settings file either, so the lock held by the first copy is what sets it
    // apart from a first start.
    QFile::remove(path("other.ini"));
    MainWindow other(second.platform, {"other"});
    startAndWait(other);
    EXPECT_FALSE(other.dock().PanelShown) << "a second copy";
    stop();

    // The first start left memlet.ini behind, so this one finds its settings and stays hidden.
    start();
    EXPECT_FALSE(form_->dock().PanelShown) << "the next start";
    // One column of pixels stays on the screen as the strip: a window 621 wide sits at -620, and
    // its right edge falls at 1.
    EXPECT_EQ(form_->Left(), 1 - form_->Width());
}

TEST_F(Startup, NothingIsWrittenBeforeTheFocusKeys) {
    // Every earlier step only reads: with the settings file refused from the start, the error
    // names the first write, and the steps after it never ran.
    QFile::remove(path("memlet.ini"));
    writeFile("memlet.ini/placeholder", "");  // the settings path is a folder: every write fails
    start();
    // One error, not two: the sequence ends at the first write that fails.
    ASSERT_EQ(doubles_.messages->errors().size(), 1u);
    EXPECT_EQ(doubles_.messages->errors().front(),
              "Unable to write to " + path("memlet.ini") + ".");
    // FocusOnTrayClick failed, so FocusNoteOnSelect (the next step) was never set.
    EXPECT_TRUE(control<QCheckBox>("isFocusOnTrayClick")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("isFocusOnSelectNote")->isChecked());
}

// The settings file is the argument with .ini added to it whole. An extension already there is
// kept, so work.ini gives work.ini.ini, and a folder in the argument is kept too.
TEST_F(Startup, SettingsFileFollowsTheArgument) {
    struct Row {
        QStringList args;
        const char* file;
    };
    for (const Row& row : {Row{{"work"}, "work.ini"}, Row{{"work.ini"}, "work.ini.ini"},
                           Row{{""}, "memlet.ini"}, Row{{"sub/cfg"}, "sub/cfg.ini"}}) {
        // The sub/cfg row needs its folder. mkpath also succeeds when the folder exists, so it can
        // run in every round.
        QDir().mkpath(path("sub"));
        start(row.args);
        EXPECT_TRUE(exists(row.file)) << row.file;
        EXPECT_EQ(form_->context().settings->path(), path(row.file));
        stop();
        QFile::remove(path(row.file));
    }
}

// The two copies have different arguments and so different settings files, yet the second still
// finds the lock taken.
TEST_F(Startup, LockIsTheBaseNameWhateverTheArgument) {
    start({"one"});
    TestPlatform second = makeTestPlatform(dir());
    MainWindow other(second.platform, {"two"});
    startAndWait(other);
    ASSERT_EQ(second.messages->shown.size(), 1u);
    EXPECT_EQ(second.messages->shown[0].kind, RecordingMessageBoxes::Shown::Warning);
    EXPECT_TRUE(other.quitRequested());
    // This window is a local of the test and not the fixture's form_, so the test ends it itself.
    other.FormDestroy();
}

// Placement picks the screen edge named in the warning: 0 left, 1 top, 2 right, 3 bottom. A number
// outside these, such as 7, leaves only the first sentence, while a value that is no number falls
// back to left.
TEST_F(Startup, SecondInstanceWarnsWithTheSentenceForItsPlacement) {
    const QString first = QStringLiteral("Программа уже запущена! ");
    struct Row {
        const char* entry;
        QString sentence;
    };
    const QString left = QStringLiteral(
        "Щелкните в левой части экрана посередине (координата 0x<середина экрана>).");
    const std::vector<Row> rows = {
        {"Placement=0\r\n", left},
        {"Placement=1\r\n", QStringLiteral("Щелкните в вверхней части экрана посередине "
                                           "(координата <середина экрана>x0).")},
        {"Placement=2\r\n", QStringLiteral("Щелкните в правой части экрана посередине (координата "
                                           "<правая граница экрана>x<середина экрана>).")},
        {"Placement=3\r\n", QStringLiteral("Щелкните в нижней части экрана посередине (координата "
                                           "<середина экрана>x<нижняя граница экрана>).")},
        {"Placement=7\r\n", QString()},
        {"", left},
        {"Placement=left\r\n", left},
    };
    // Its settings are in running.ini, so rewriting second.ini in each round does not touch them.
    start({"running"});  // holds the lock
    for (const Row& row : rows) {
        writeFile("second.ini", QByteArray("[Options]\r\n") + row.entry);
        TestPlatform second = makeTestPlatform(dir());
        MainWindow other(second.platform, {"second"});
        startAndWait(other);
        // The size is asserted, not just expected, because the next lines index the first box.
        ASSERT_EQ(second.messages->shown.size(), 1u) << row.entry;
        EXPECT_EQ(second.messages->shown[0].text, first + row.sentence) << row.entry;
        EXPECT_EQ(second.messages->shown[0].title, QStringLiteral("Memlet 2: повторный запуск "));
        other.FormDestroy();
    }
}

TEST_F(Startup, SecondInstanceRunsItsWholeStartUpBeforeEnding) {
    // This copy writes running.ini, so the two keys checked in memlet.ini below come from the
    // second copy.
    start({"running"});
    TestPlatform second = makeTestPlatform(dir());
    // An autostart entry already exists, which gives the last start-up step something to rewrite.
    second.autostart->present = true;
    MainWindow other(second.platform, {});
    startAndWait(other);
    EXPECT_TRUE(other.quitRequested());
    EXPECT_EQ(readFile("memlet.ini"),
              QByteArray("[Options]\r\nFocusOnTrayClick=1\r\nFocusNoteOnSelect=1\r\n"));
    // The last step ran too: the autostart entry was written again with this program's path.
    EXPECT_EQ(second.autostart->writes, 1);
    other.FormDestroy();
}

// The request to quit depends on the warning having been shown. When the box reports NotShown, the
// copy goes on running although another holds the lock.
TEST_F(Startup, WarningNotShownLeavesTheSecondInstanceRunning) {
    start({"running"});
    TestPlatform second = makeTestPlatform(dir());
    second.messages->answer = MessageBoxes::Answer::NotShown;
    MainWindow other(second.platform, {});
    startAndWait(other);
    EXPECT_FALSE(other.quitRequested());
    other.FormDestroy();
}

TEST_F(Startup, TheLockIsTakenForTheProgramFolder) {
    start({"work"});
    // The argument names the settings file only; the lock file's name has no trace of "work".
    EXPECT_EQ(doubles_.instanceLock->path(), dir() + "/.memlet.lock");
}

TEST_F(Startup, ALockThatCannotBeMadeIsReportedAsThatAndTheCopyRuns) {
    // The double refuses with this text, which stands for a lock file that cannot be created, not
    // for one held by another copy.
    doubles_.instanceLock->refusal =
        QStringLiteral("Cannot create file \"%1/.memlet.lock\". Read-only file system").arg(dir());
    start();
    ASSERT_EQ(doubles_.messages->shown.size(), 1u);
    // Error and not Warning: the user is not told that the program is already running.
    EXPECT_EQ(doubles_.messages->shown[0].kind, RecordingMessageBoxes::Shown::Error);
    // The refusal has no full stop of its own; the report adds it.
    EXPECT_EQ(doubles_.messages->shown[0].text, doubles_.instanceLock->refusal + ".");
    EXPECT_FALSE(form_->quitRequested());
    // The rest of the start-up ran.
    EXPECT_EQ(settingsBytes(),
              QByteArray("[Options]\r\nFocusOnTrayClick=1\r\nFocusNoteOnSelect=1\r\n"));
}

// Numbers are clamped to 25..255, so 10 becomes 25 and 300 becomes 255. Hexadecimal is read, 0x80
// being 128, but 200px is not cut down to 200: it counts as no number and gives the default 220.
TEST_F(Startup, OpacityIsClampedByTheSlider) {
    for (auto [stored, expected] : {std::pair{"10", 25},
                                    {"25", 25},
                                    {"100", 100},
                                    {"300", 255},
                                    {"0x80", 128},
                                    {"200px", 220}}) {
        writeSettings(QByteArray("Opacity=") + stored + "\r\n");
        start();
        EXPECT_EQ(control<TrackBar>("OpVal")->position(), expected) << stored;
        // One slider step is 1/255, about 0.0039, so a tolerance of 0.002 still catches a value
        // that is off by one.
        EXPECT_NEAR(form_->windowOpacity(), expected / 255.0, 0.002) << stored;
        stop();
    }
}

TEST_F(Startup, StoredAnimationOffGreysItsSliderAndWritesItBack) {
    writeSettings("isAnimatedShow=0\r\n");
    start();
    EXPECT_FALSE(control<QCheckBox>("isAniShow")->isChecked());
    EXPECT_FALSE(control<TrackBar>("DelayShowBar")->isEnabled());
    EXPECT_TRUE(control<TrackBar>("DelayHideBar")->isEnabled());
    EXPECT_TRUE(settingsBytes().contains("isAnimatedShow=0\r\n"));
    // Only the showing side was stored. The hiding side keeps its default, and its key is not
    // added to the file.
    EXPECT_FALSE(settingsBytes().contains("isAnimatedHide"));
}

TEST_F(Startup, EmptyDataDirValueIsNotTheDefault) {
    writeSettings("DataDir=\r\n");
    start();
    EXPECT_EQ(control<QLineEdit>("DataDirV")->text(), QString());
    // An entry without a value counts as present: the notes are looked for in the program folder
    // itself, not in Data below it.
    EXPECT_EQ(form_->notesModel().DataPath(), dir() + "/");
}

TEST_F(Startup, TheNotesTabIsInFrontOnceStarted) {
    start();
    auto* tabs = control<QTabWidget>("PageControl1");
    EXPECT_EQ(tabs->currentWidget()->objectName(), "NotesPage");
}

TEST_F(Startup, ANoteThatFailsToOpenStillLeavesTheWindowDocked) {
    writeSettings("CurrentNoteName=Work\r\n");
    writeFile("Data/noteslist", "Work\r\n");
    writeFile("Data/Work.note", "text");
    // The colour must be an integer, so opening Work fails on this line with the error checked
    // below.
    writeFile("Data/Work.ini", "[Options]\r\nBkColor=white\r\n");
    doubles_.autostart->present = true;
    start();
    ASSERT_EQ(doubles_.messages->errors().size(), 1u);
    EXPECT_EQ(doubles_.messages->errors()[0], "'white' is not a valid integer value.");
    // The steps after the opening ran: the window is docked and the last step rewrote the
    // autostart entry.
    EXPECT_EQ(QPoint(form_->Left(), form_->Top()), QPoint(-620, 320));
    EXPECT_EQ(doubles_.autostart->writes, 1);
}

TEST_F(Startup, SessionEndSavesTheNoteAndNeverWaitsOnABox) {
    writeSettings("CurrentNoteName=Work\r\n");
    writeFile("Data/noteslist", "Work\r\n");
    start();
    control<QPlainTextEdit>("Note")->insertPlainText("typed");
    form_->saveForSessionEnd();
    EXPECT_EQ(readFile("Data/Work.note"), QByteArray("typed"));
    // A save that fails there is logged, not shown: nobody would answer the box.
    control<QPlainTextEdit>("Note")->insertPlainText(" more");
    // The file has to go first, since mkpath cannot make a folder where a file stands. The folder
    // then takes the note's path, and the next save cannot write there.
    QFile::remove(path("Data/Work.note"));
    QDir().mkpath(path("Data/Work.note/blocked"));
    form_->saveForSessionEnd();
    EXPECT_TRUE(doubles_.messages->shown.empty());
}

TEST_F(Startup, DestructionUnregistersTheHotkeyEvenWhenNeverRegistered) {
    start();
    stop();
    // The count is 1 although no test step enabled the hot key: ending the window unregisters
    // without regard to that.
    EXPECT_EQ(doubles_.hotkey->unregisterCalls, 1);
}

}  // namespace
}  // namespace memlet::testing
