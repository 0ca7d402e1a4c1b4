// SPDX-License-Identifier: GPL-3.0-or-later
// Every way the program ends goes through Exit: what each one stores and saves, which failures
// stop it, and requests to end that come while the start-up runs or a box is up.
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <csignal>
#include <functional>
#include <memory>

#include "app/endrequests.h"
#include "formfixture.h"
#include "notes/view/notespage.h"

namespace memlet::testing {
namespace {

class Ending : public FormFixture {
  protected:
    Ending() {
        writeSettings("CurrentNoteName=Work\r\n");
        writeFile("Data/noteslist", "Alpha\r\nWork\r\n");
        writeFile("Data/Work.note", "work");
        writeFile("Data/Alpha.note", "alpha");
    }
    ~Ending() override { ends_.reset(); }

    // The program's own start: the window, the outside ends hooked up, the start-up, the main
    // loop.
    void startProgram() {
        form_ = std::make_unique<MainWindow>(doubles_.platform, QStringList{});
        ends_ = std::make_unique<EndRequests>(*static_cast<QApplication*>(qApp), *form_);
        startAndWait(*form_);
    }

    // Shown, another note picked (so that the stored name changes), and typed into.
    void pickAlphaAndType() {
        slideIn();
        arrowInList(Qt::Key_Up);
        ASSERT_EQ(form_->notesModel().CurrentNote.name, "Alpha");
        auto* note = control<QPlainTextEdit>("Note");
        note->moveCursor(QTextCursor::End);
        QTest::keyClicks(note, " typed");
    }

    // The window manager's close, as the window system hands it to the window.
    bool closeByWindowManager() { return form_->close(); }

    bool waitForEnd() {
        return QTest::qWaitFor([&] { return form_->ended(); }, 3000);
    }

    std::unique_ptr<EndRequests> ends_;
};

struct Way {
    const char* name;
    bool slides;  // someone watches: the window slides out first
    std::function<void()> end;
};

TEST_F(Ending, EveryWayStoresTheNameAndSavesTheNote) {
    const std::vector<Way> ways = {
        {"Exit", true, [this] { form_->bQuitClick(); }},
        {"window manager", true, [this] { EXPECT_FALSE(closeByWindowManager()); }},
        {"SIGTERM", false, [] { ::raise(SIGTERM); }},
        {"SIGINT", false, [] { ::raise(SIGINT); }},
        {"SIGHUP", false, [] { ::raise(SIGHUP); }},
        {"session", false,
         [] {
             QEvent quit(QEvent::Quit);
             QCoreApplication::sendEvent(qApp, &quit);
         }},
        {"display lost", false,
         [] { qWarning("The X11 connection broke (error 1). Did the X11 server die?"); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        writeSettings("CurrentNoteName=Work\r\n");
        writeFile("Data/Alpha.note", "alpha");
        startProgram();
        pickAlphaAndType();
        const int shownLeft = form_->Left();
        way.end();
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(readFile("Data/Alpha.note"), QByteArray("alpha typed"));
        EXPECT_TRUE(settingsBytes().contains("CurrentNoteName=Alpha\r\n"))
            << settingsBytes().constData();
        EXPECT_EQ(form_->Left() != shownLeft, way.slides) << form_->Left();
        EXPECT_TRUE(doubles_.messages->shown.empty());
        ends_.reset();
        stop();
    }
}

TEST_F(Ending, AWatchedEndStopsAtAFailedSaveAndTheProgramGoesOn) {
    startProgram();
    pickAlphaAndType();
    QFile::remove(path("Data/Alpha.note"));
    QDir().mkpath(path("Data/Alpha.note/in-the-way"));
    closeByWindowManager();
    settle();
    ASSERT_EQ(doubles_.messages->errors().size(), 1u);
    EXPECT_TRUE(doubles_.messages->errors()[0].startsWith("Cannot create file"))
        << doubles_.messages->errors()[0].toStdString();
    EXPECT_FALSE(form_->ended());
    EXPECT_FALSE(form_->quitRequested());
    // Once the file can be written, Exit ends the program with the text saved.
    QDir(path("Data/Alpha.note")).removeRecursively();
    form_->bQuitClick();
    EXPECT_TRUE(form_->ended());
    EXPECT_EQ(readFile("Data/Alpha.note"), QByteArray("alpha typed"));
}

TEST_F(Ending, AnUnwatchedEndLogsAFailedSaveAndStillEnds) {
    startProgram();
    pickAlphaAndType();
    QFile::remove(path("Data/Alpha.note"));
    QDir().mkpath(path("Data/Alpha.note/in-the-way"));
    ::raise(SIGTERM);
    EXPECT_TRUE(waitForEnd());
    EXPECT_TRUE(doubles_.messages->shown.empty());
}

TEST_F(Ending, ARequestDuringAStartUpBoxIsKeptAndCarriedOutWhenTheMainLoopRuns) {
    struct Row {
        const char* name;
        std::function<void()> request;
    };
    const std::vector<Row> rows = {
        {"SIGTERM", [] { ::raise(SIGTERM); }},
        {"session",
         [] {
             QEvent quit(QEvent::Quit);
             QCoreApplication::sendEvent(qApp, &quit);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A bad colour in the remembered note's look file: a box during the start-up, and
        // another one would follow from a refused settings write.
        writeFile("Data/Work.ini", "[Options]\r\nBkColor=white\r\n");
        writeSettings("CurrentNoteName=Work\r\n");
        doubles_.messages->shown.clear();
        doubles_.messages->closed = false;
        doubles_.messages->blocking = true;
        doubles_.messages->answerAfterMs = 2000;  // the user would answer much later
        doubles_.messages->whileShown = row.request;
        doubles_.autostart->present = true;
        doubles_.autostart->writes = 0;

        form_ = std::make_unique<MainWindow>(doubles_.platform, QStringList{});
        ends_ = std::make_unique<EndRequests>(*static_cast<QApplication*>(qApp), *form_);
        QElapsedTimer clock;
        clock.start();
        startAndWait(*form_);
        EXPECT_LT(clock.elapsed(), 1000) << "the start-up box waited for the user";
        ASSERT_EQ(doubles_.messages->shown.size(), 1u);
        EXPECT_TRUE(doubles_.messages->shown[0].closedByProgram);
        // The start-up went on to its end, and only then was the request carried out.
        EXPECT_EQ(doubles_.autostart->writes, 1);
        EXPECT_TRUE(form_->ended());
        EXPECT_TRUE(settingsBytes().contains("CurrentNoteName=Work\r\n"));
        EXPECT_EQ(readFile("Data/Work.note"), QByteArray("work"));
        ends_.reset();
        stop();
    }
}

TEST_F(Ending, ASecondCopyEndsAfterAnotherStartUpBoxAndWritesNothingAtItsEnd) {
    start();  // the first copy holds the lock
    writeFile("Data/Work.ini", "[Options]\r\nBkColor=white\r\n");
    const QByteArray settingsBefore = settingsBytes();
    TestPlatform second = makeTestPlatform(dir());
    second.messages->blocking = true;
    second.messages->answerAfterMs = 20;  // the user reads each box and presses OK
    MainWindow other(second.platform, {});
    startAndWait(other);
    ASSERT_EQ(second.messages->shown.size(), 2u);
    EXPECT_EQ(second.messages->shown[0].kind, RecordingMessageBoxes::Shown::Warning);
    EXPECT_EQ(second.messages->errors(), QStringList{"'white' is not a valid integer value."});
    EXPECT_FALSE(second.messages->shown[1].closedByProgram);
    EXPECT_TRUE(other.quitRequested());
    EXPECT_TRUE(other.ended());
    EXPECT_EQ(settingsBytes(), settingsBefore);
    EXPECT_EQ(readFile("Data/Work.note"), QByteArray("work"));
    other.FormDestroy();
}

TEST_F(Ending, ASignalWhileABoxIsUpInTheRunningProgramEndsOnceTheHandlerIsDone) {
    startProgram();
    pickAlphaAndType();
    // Ctrl+S fails; while its box is up the user frees the file, then the session sends
    // SIGTERM.
    QFile::remove(path("Data/Alpha.note"));
    QDir().mkpath(path("Data/Alpha.note/in-the-way"));
    doubles_.messages->blocking = true;
    doubles_.messages->answerAfterMs = 5000;
    doubles_.messages->whileShown = [this] {
        EXPECT_FALSE(form_->ended());
        QDir(path("Data/Alpha.note")).removeRecursively();
        ::raise(SIGTERM);
    };
    QTest::keyClick(control<QPlainTextEdit>("Note"), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(doubles_.messages->shown.size(), 1u);
    EXPECT_TRUE(doubles_.messages->shown[0].closedByProgram);
    EXPECT_EQ(readFile("Data/Alpha.note"), QByteArray("alpha typed"));
}

}  // namespace
}  // namespace memlet::testing
