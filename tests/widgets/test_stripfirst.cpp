// SPDX-License-Identifier: GPL-3.0-or-later
// A start that maps the hidden strip before it builds the pages: the strip lands where the full
// start puts it, nothing is written or asked before the pages exist, and the start-up sequence
// that follows leaves the window as a start in one piece does.
#include <QFrame>
#include <QTabWidget>
#include <QTest>
#include <utility>

#include "dock/dock.h"
#include "formfixture.h"
#include "platform/remotecommands.h"
#include "platform/testing/testplatform.h"

namespace memlet::testing {
namespace {

// The logical geometry and the real window's, side by side.
using Placed = std::pair<QRect, QRect>;
Placed placedOf(const MainWindow& form) {
    return {QRect(form.Left(), form.Top(), form.Width(), form.Height()), form.geometry()};
}

class StripFirst : public FormFixture {
  protected:
    // Where a start in one piece puts the window.
    Placed fullStart(const QByteArray& settings) {
        writeSettings(settings);
        start();
        const Placed placed = placedOf(*form_);
        stop();
        writeSettings(settings);
        return placed;
    }
};

TEST_F(StripFirst, TheStripLandsWhereTheFullStartPutsItAndNothingHappensBeforeThePages) {
    for (const QByteArray& settings :
         {QByteArray(""), QByteArray("Placement=1\r\n"),
          QByteArray("Placement=2\r\nHeight=700\r\n"), QByteArray("Placement=3\r\nWidth=5000\r\n"),
          QByteArray("Placement=7\r\n"), QByteArray("Width=wide\r\nPlacement=2\r\n"),
          QByteArray("Width=100\r\nHeight=90\r\n")}) {
        SCOPED_TRACE(settings.toStdString());
        const Placed expected = fullStart(settings);
        const QByteArray before = settingsBytes();

        form_ = std::make_unique<MainWindow>(doubles_.platform, QStringList{});
        form_->start();
        EXPECT_TRUE(form_->isVisible());
        EXPECT_EQ(form_->findChild<QTabWidget*>(QStringLiteral("PageControl1")), nullptr);
        EXPECT_EQ(placedOf(*form_), expected);
        // Nothing written or asked yet: the sequence does that in its order. Only the lock is
        // taken, so that no second copy maps a strip.
        EXPECT_EQ(settingsBytes(), before);
        EXPECT_TRUE(doubles_.messages->shown.empty());

        ASSERT_TRUE(QTest::qWaitFor([&] { return form_->started(); }, 5000));
        settle();
        EXPECT_EQ(placedOf(*form_), expected);
        ASSERT_NE(form_->findChild<QTabWidget*>(QStringLiteral("PageControl1")), nullptr);
        EXPECT_TRUE(control<QTabWidget>("PageControl1")->isVisible());
        EXPECT_EQ(control<QTabWidget>("PageControl1")->currentWidget(),
                  control<QWidget>("NotesPage"));
        EXPECT_TRUE(form_->ownsInstance());
        stop();
        doubles_.messages->shown.clear();
    }
}

TEST_F(StripFirst, ASecondCopyMapsNothingBeforeItsWarning) {
    start();
    TestPlatform second = makeTestPlatform(dir());
    MainWindow other(second.platform, {});
    // Its warning comes at once, before any window of it.
    second.messages->whileShown = [&] { EXPECT_FALSE(other.isVisible()); };
    startAndWait(other);
    ASSERT_EQ(second.messages->shown.size(), 1u);
    EXPECT_EQ(second.messages->shown[0].kind, RecordingMessageBoxes::Shown::Warning);
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(other.ownsInstance());
}

// Where the window is each time it is shown.
class ShowRecorder final : public QObject {
  public:
    explicit ShowRecorder(QWidget& window) : window_(window) { window.installEventFilter(this); }
    QList<QRect> shownAt;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) shownAt << window_.geometry();
        return false;
    }

  private:
    QWidget& window_;
};

TEST_F(StripFirst, ShownAtTheStartWithoutASlideItMapsAtItsShownPlaceAndWritesTheSame) {
    writeFile("Data/noteslist", "Work\r\n");
    writeFile("Data/Work.note", "work");
    for (const QByteArray& settings :
         {QByteArray("isAnimatedShow=0\r\nCurrentNoteName=Work\r\n"),
          QByteArray("isAnimatedShow=0\r\nPlacement=2\r\nHeight=700\r\n"),
          QByteArray("isAnimatedShow=0\r\nPlacement=3\r\nFocusOnCallByHotkey=1\r\n")}) {
        SCOPED_TRACE(settings.toStdString());
        // The strip first and the command after the start: where that leaves the window and
        // what it writes.
        writeSettings(settings);
        start();
        form_->runCommand(RemoteCommand::Show);
        settle();
        ASSERT_TRUE(form_->dock().PanelShown);
        const Placed expected = placedOf(*form_);
        const QByteArray bytes = settingsBytes();
        stop();
        writeSettings(settings);
        doubles_.foreground->userRequests = 0;

        form_ = std::make_unique<MainWindow>(doubles_.platform, QStringList{});
        const ShowRecorder shows(*form_);
        StartOptions options;
        options.showAtStart = true;
        startAndWait(*form_, options);
        ASSERT_FALSE(shows.shownAt.isEmpty());
        EXPECT_EQ(shows.shownAt.first(), expected.second) << "a strip before the shown window";
        EXPECT_EQ(placedOf(*form_), expected);
        EXPECT_TRUE(form_->dock().PanelShown);
        EXPECT_TRUE(form_->dock().watchEnabled());
        EXPECT_EQ(settingsBytes(), bytes);
        // The user's call: the window takes the keys once it is mapped, asked for once.
        EXPECT_EQ(doubles_.foreground->userRequests, 1);
        EXPECT_EQ(control<QTabWidget>("PageControl1")->currentWidget(),
                  control<QWidget>("NotesPage"));
        stop();
    }
}

TEST_F(StripFirst, AnEndAskedForBeforeThePagesExistWaitsForTheStartToEnd) {
    writeSettings("CurrentNoteName=Work\r\n");
    writeFile("Data/noteslist", "Work\r\n");
    writeFile("Data/Work.note", "work");
    form_ = std::make_unique<MainWindow>(doubles_.platform, QStringList{});
    // A signal while only the strip is up: the note opens and the end comes after.
    form_->start();
    form_->Exit(EndReason::Signal);
    EXPECT_TRUE(form_->quitRequested());
    EXPECT_FALSE(form_->ended());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form_->ended(); }, 5000));
    ASSERT_NE(form_->findChild<QTabWidget*>(QStringLiteral("PageControl1")), nullptr);
    EXPECT_EQ(form_->notesModel().CurrentNote.name, "Work");
    EXPECT_TRUE(settingsBytes().contains("CurrentNoteName=Work\r\n"));
    EXPECT_EQ(readFile("Data/Work.note"), QByteArray("work"));
}

TEST_F(StripFirst, AClickOnTheStripBeforeThePagesExistIsNotLost) {
    // The strip is on the screen before the pages and the triggers are built; a click on it
    // then shows the window once the start is over, the double click's setting read.
    for (const QByteArray& settings : {QByteArray(""), QByteArray("DoubleClick=1\r\n")}) {
        SCOPED_TRACE(settings.toStdString());
        writeSettings(settings);
        form_ = std::make_unique<MainWindow>(doubles_.platform, QStringList{});
        form_->start();
        ASSERT_EQ(form_->findChild<QTabWidget*>(QStringLiteral("PageControl1")), nullptr);
        QWidget* grip = form_->dock().grip();
        QTest::mouseClick(grip, Qt::LeftButton, {}, QPoint(grip->width() - 1, grip->height() / 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form_->started(); }, 5000));
        settle();
        EXPECT_EQ(form_->dock().PanelShown, settings.isEmpty());
        stop();
    }
}

TEST_F(StripFirst, AClickPressedBeforeThePagesExistAndReleasedAfterIsNotLost) {
    // A slow first start: the press comes while the strip is alone, the release once the
    // triggers are there.
    form_ = std::make_unique<MainWindow>(doubles_.platform, QStringList{});
    form_->start();
    ASSERT_EQ(form_->findChild<QTabWidget*>(QStringLiteral("PageControl1")), nullptr);
    QWidget* grip = form_->dock().grip();
    const QPoint at(grip->width() - 1, grip->height() / 2);
    QTest::mousePress(grip, Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form_->started(); }, 5000));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, at);
    settle();
    EXPECT_TRUE(form_->dock().PanelShown);
}

}  // namespace
}  // namespace memlet::testing
