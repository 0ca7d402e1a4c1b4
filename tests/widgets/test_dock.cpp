// SPDX-License-Identifier: GPL-3.0-or-later
// The docked window: placement at each edge, the slide toggle and the auto-hide watch.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <functional>

#include "dock/dock.h"
#include "dock/slidepace.h"
#include "dock/triggers.h"
#include "formfixture.h"
#include "notes/view/namepanel.h"
#include "notes/view/notespage.h"
#include "uikit/navigation.h"
#include "uikit/trackbar.h"

namespace memlet::testing {
namespace {

// Records the window's docking coordinate after every move of a slide.
class SlideRecorder final : public QObject {
  public:
    SlideRecorder(MainWindow& form, bool horizontal) : form_(form), horizontal_(horizontal) {
        form.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize) {
            const int v = horizontal_ ? form_.Top() : form_.Left();
            if (positions.empty() || positions.back() != v) positions.push_back(v);
        }
        return false;
    }
    std::vector<int> positions;

  private:
    MainWindow& form_;
    bool horizontal_;
};

class Dock : public FormFixture {
  protected:
    memlet::Dock& dock() { return form_->dock(); }
    void toggle() { dock().TogglePanel(dock().PanelShown); }
    QPoint pos() const { return QPoint(form_->Left(), form_->Top()); }
};

TEST_F(Dock, EachEdgeHasItsHiddenAndShownPositionAndGripSide) {
    struct Row {
        int placement;
        QPoint hidden, shown;
        GripSide grip;
    };
    for (const Row& r : {Row{0, {-620, 320}, {0, 320}, GripSide::Right},
                         Row{1, {650, -440}, {650, 0}, GripSide::Bottom},
                         Row{2, {1919, 320}, {1299, 320}, GripSide::Left},
                         Row{3, {650, 1079}, {650, 639}, GripSide::Top}}) {
        writeSettings(QByteArray("Placement=") + QByteArray::number(r.placement) + "\r\n");
        start();
        EXPECT_EQ(pos(), r.hidden) << r.placement;
        EXPECT_EQ(dock().gripSide(), r.grip);
        EXPECT_EQ(form_->Width(), 621);
        EXPECT_EQ(form_->Height(), 441);
        // Exactly one pixel line of the real window lies on the screen, and it is the grip's.
        const QRect real = form_->geometry();
        EXPECT_EQ(r.placement % 2 == 0 ? real.width() : real.height(), 1) << r.placement;
        const QRect grip(dock().grip()->mapTo(form_.get(), QPoint(0, 0)), dock().grip()->size());
        EXPECT_TRUE(grip.contains(QRect(QPoint(0, 0), real.size()))) << r.placement;

        toggle();
        EXPECT_EQ(pos(), r.shown) << r.placement;
        EXPECT_TRUE(dock().PanelShown);
        EXPECT_EQ(form_->geometry().size(), QSize(621, 441));
        toggle();
        EXPECT_EQ(pos(), r.hidden) << r.placement;
        EXPECT_FALSE(dock().PanelShown);
        stop();
    }
}

TEST_F(Dock, GripIsSixteenPixelsOnEverySide) {
    start();
    auto* place = control<QComboBox>("Place");
    toggle();
    for (int p : {3, 1, 2, 0}) {
        place->setCurrentIndex(p);
        dock().PlaceSelect();
        const QSize grip = dock().grip()->size();
        EXPECT_EQ(grip, p % 2 == 0 ? QSize(16, 441) : QSize(621, 16)) << p;
    }
}

TEST_F(Dock, SlidesKeepTheStepArithmeticAtOneMoveAFrameAndLandExactly) {
    struct Row {
        int placement;
        int step;
        bool showing;
        int first, last, steps, final;
    };
    for (const Row& r :
         {Row{0, 10, true, -610, -10, 61, 0}, Row{0, 10, false, -10, -610, 61, -620},
          Row{3, 10, true, 1069, 649, 43, 639}, Row{3, 10, false, 649, 1069, 43, 1079},
          Row{1, 10, false, -10, -430, 43, -440}, Row{2, 50, true, 1869, 1319, 12, 1299}}) {
        const QByteArray key = r.showing ? "DelayShow=" : "DelayHide=";
        writeSettings("Placement=" + QByteArray::number(r.placement) + "\r\n" + key +
                      QByteArray::number(r.step) + "\r\n");
        start();
        if (!r.showing) toggle();
        SlideRecorder rec(*form_, r.placement % 2 == 1);
        toggle();
        ASSERT_GE(rec.positions.size(), 2u) << r.placement;
        // The recorded sequence ends with the exact final position set after the loop.
        EXPECT_EQ(rec.positions.back(), r.final);
        std::vector<int> moves(rec.positions.begin(), rec.positions.end() - 1);
        // Every move lands on a position of the step arithmetic, towards the target, and the
        // last one where the loop stops; the clock may skip steps between moves, never add any.
        const int direction = r.last > r.first ? 1 : -1;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const int k = (moves[i] - r.first) * direction;
            EXPECT_TRUE(k >= 0 && k % r.step == 0 && k / r.step < r.steps)
                << r.placement << " move " << i << " at " << moves[i];
            if (i > 0) {
                EXPECT_GT((moves[i] - moves[i - 1]) * direction, 0);
            }
        }
        EXPECT_EQ(moves.back(), r.last) << r.placement << " " << r.showing;
        // At most one move a display frame over the slide's paced time.
        const double stepMs = r.showing ? showStepMs : hideStepMs;
        const double frameMs = frameIntervalMs(form_->screen()->refreshRate());
        EXPECT_LE(static_cast<double>(moves.size()), r.steps * stepMs / frameMs + 2)
            << r.placement << " " << r.showing;
        stop();
    }
}

// Counts the paints of a control and of everything in it.
class PaintCounter final : public QObject {
  public:
    explicit PaintCounter(QWidget* control) {
        control->installEventFilter(this);
        for (QWidget* w : control->findChildren<QWidget*>()) w->installEventFilter(this);
        widgets = 1 + static_cast<int>(control->findChildren<QWidget*>().size());
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
    int widgets = 0;
};

TEST_F(Dock, ASlideRepaintsNoControlAtItsMoves) {
    // The window's size changes at every move; its controls are painted as the slide begins and
    // once landed, not at each move.
    for (const char* edge : {"0", "3"}) {
        writeSettings(QByteArray("Placement=") + edge + "\r\nDelayShow=10\r\nDelayHide=10\r\n");
        start();
        for (bool showing : {true, false}) {
            SlideRecorder rec(*form_, edge[0] == '3');
            PaintCounter editor(control<QWidget>("Note"));
            PaintCounter list(control<QWidget>("NotesNamesList"));
            toggle();
            QCoreApplication::processEvents();
            ASSERT_GE(rec.positions.size(), 4u) << edge;
            // Each at most twice: for the picture of the slide, and landed.
            EXPECT_LE(editor.paints, 2 * editor.widgets) << edge << " showing " << showing;
            EXPECT_LE(list.paints, 2 * list.widgets) << edge << " showing " << showing;
        }
        stop();
    }
}

TEST_F(Dock, AnimationOffJumps) {
    writeSettings("isAnimatedShow=0\r\nisAnimatedHide=0\r\n");
    start();
    SlideRecorder rec(*form_, false);
    toggle();
    EXPECT_EQ(rec.positions, std::vector<int>{0});
    toggle();
    EXPECT_EQ(rec.positions, (std::vector<int>{0, -620}));
}

TEST_F(Dock, StoredSizesAreClampedByTheSliders) {
    struct Row {
        QByteArray entries;
        QSize screen;
        QSize window;
    };
    for (const Row& r : {Row{"Width=5000\r\n", {1920, 1080}, {1920, 441}},
                         Row{"Width=100\r\nHeight=100\r\n", {1920, 1080}, {621, 441}},
                         Row{"Width=700\r\nHeight=500\r\n", {1920, 1080}, {700, 500}},
                         Row{"", {600, 800}, {600, 441}}, Row{"", {1024, 420}, {621, 420}},
                         Row{"", {1024, 400}, {621, 441}}}) {
        writeSettings(r.entries);
        doubles_.screen->size = r.screen;
        start();
        EXPECT_EQ(QSize(form_->Width(), form_->Height()), r.window)
            << r.entries.constData() << r.screen.height();
        stop();
    }
}

// The size sliders reach from the designed size to the monitor, whatever size is stored: a
// stored size only sizes the window, so that it can be made smaller again after a restart.
TEST_F(Dock, TheSizeSlidersStartAtTheDesignedSizeWhateverIsStored) {
    for (const QByteArray& stored : {QByteArray("Width=800\r\nHeight=600\r\n"),
                                     QByteArray("Width=1299\r\nHeight=1000\r\n"), QByteArray()}) {
        SCOPED_TRACE(stored.toStdString());
        writeSettings(stored);
        start();
        toggle();
        auto* width = control<TrackBar>("FWidth");
        auto* height = control<TrackBar>("FHeight");
        EXPECT_EQ(width->minimum(), 621);
        EXPECT_EQ(height->minimum(), 441);
        EXPECT_EQ(width->maximum(), 1920);
        EXPECT_EQ(height->maximum(), 1080);
        // Dragged fully down and released: the window and the file take the smallest size.
        width->setPosition(width->minimum());
        height->setPosition(height->minimum());
        QTest::mouseClick(width, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseClick(height, Qt::LeftButton, {}, QPoint(1, 1));
        const int w = width->position(), h = height->position();
        EXPECT_LT(w, 700);
        EXPECT_LT(h, 500);
        EXPECT_EQ(QSize(form_->Width(), form_->Height()), QSize(w, h));
        EXPECT_TRUE(settingsBytes().contains("Width=" + QByteArray::number(w) + "\r\n"));
        stop();
    }
}

TEST_F(Dock, PlacementOutsideTheListLeavesTheDesignedWindow) {
    writeSettings("Placement=7\r\n");
    start();
    EXPECT_EQ(control<QComboBox>("Place")->currentIndex(), -1);
    EXPECT_EQ(pos(), QPoint(291, 65));
    EXPECT_EQ(dock().gripSide(), GripSide::Right);
    toggle();
    EXPECT_EQ(pos(), QPoint(291, 65));
    EXPECT_FALSE(dock().PanelShown);
    // A size released on its slider is stored without resizing.
    auto* width = control<TrackBar>("FWidth");
    width->setPosition(800);
    QTest::mouseClick(width, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(form_->Width(), 621);
    EXPECT_TRUE(settingsBytes().contains("Width="));
    // Choosing an edge then docks the window there, shown.
    auto* place = control<QComboBox>("Place");
    place->setCurrentIndex(3);
    dock().PlaceSelect();
    EXPECT_EQ(pos(), QPoint(650, 639));
    EXPECT_TRUE(settingsBytes().contains("Placement=3\r\n"));
}

TEST_F(Dock, PlaceSelectWritesFirstAndDoesNotMoveWhenRefused) {
    start();
    toggle();
    auto* place = control<QComboBox>("Place");
    QFile::remove(path("memlet.ini"));
    QDir().mkpath(path("memlet.ini/blocked"));  // every write to the settings file now fails
    place->setCurrentIndex(2);
    emit place->activated(2);
    EXPECT_EQ(pos(), QPoint(0, 320));
    ASSERT_EQ(doubles_.messages->errors().size(), 1u);
    EXPECT_EQ(doubles_.messages->errors()[0], "Unable to write to " + path("memlet.ini") + ".");
}

TEST_F(Dock, ChangingTheEdgeWhileShownMovesTheGripAndKeepsTheWindowShown) {
    start();
    toggle();
    auto* place = control<QComboBox>("Place");
    place->setCurrentIndex(3);
    emit place->activated(3);
    EXPECT_EQ(pos(), QPoint(650, 639));
    EXPECT_EQ(dock().gripSide(), GripSide::Top);
    EXPECT_EQ(dock().grip()->height(), 16);
    EXPECT_TRUE(dock().PanelShown);
    toggle();
    EXPECT_EQ(pos(), QPoint(650, 1079));
}

TEST_F(Dock, SizeSlidersResizeOnReleaseAndKeepTheWindowAtItsEdge) {
    struct Row {
        int placement;
        QPoint shown;
    };
    for (const Row& r :
         {Row{0, {0, 220}}, Row{1, {560, 0}}, Row{2, {1120, 220}}, Row{3, {560, 439}}}) {
        writeSettings("Placement=" + QByteArray::number(r.placement) + "\r\n");
        start();
        toggle();
        auto* width = control<TrackBar>("FWidth");
        auto* height = control<TrackBar>("FHeight");
        width->setPosition(800);
        height->setPosition(641);
        // Nothing changes until a mouse button is released over the slider.
        EXPECT_EQ(form_->Width(), 621);
        QTest::mouseClick(width, Qt::RightButton, {}, QPoint(2, 2));
        QTest::mouseClick(height, Qt::LeftButton, {}, QPoint(2, 2));
        // A click on the track may move the thumb: read what the sliders hold now.
        const int w = width->position(), h = height->position();
        EXPECT_EQ(QSize(form_->Width(), form_->Height()), QSize(w, h));
        const QPoint expected(r.placement == 2  ? 1920 - w
                              : r.placement % 2 ? 960 - w / 2
                                                : 0,
                              r.placement == 3  ? 1080 - h
                              : r.placement % 2 ? 0
                                                : 540 - h / 2);
        EXPECT_EQ(pos(), expected) << r.placement;
        EXPECT_TRUE(settingsBytes().contains("Width=" + QByteArray::number(w) + "\r\n"));
        EXPECT_TRUE(settingsBytes().contains("Height=" + QByteArray::number(h) + "\r\n"));
        stop();
    }
}

TEST_F(Dock, HidingStoresTheSelectedNameOnlyWithASelection) {
    start();
    toggle();
    toggle();
    EXPECT_FALSE(settingsBytes().contains("CurrentNoteName"));
    auto* list = control<QComboBox>("NotesNamesList");
    list->addItem("Work");
    list->setCurrentIndex(0);
    toggle();
    toggle();
    EXPECT_TRUE(settingsBytes().contains("CurrentNoteName=Work\r\n"));
}

TEST_F(Dock, HidingUnlocksButLeavesTheNamePanelOpenAndShowsTheNotesTab) {
    start();
    toggle();
    auto* tabs = control<QTabWidget>("PageControl1");
    tabs->setCurrentIndex(1);
    control<QFrame>("NL_Edit")->show();
    form_->context().navigation.LockNavigation();
    toggle();
    EXPECT_TRUE(control<QFrame>("NL_Edit")->isVisible());
    EXPECT_FALSE(form_->context().navigation.isLocked());
    EXPECT_TRUE(control<QPushButton>("NL_Menu")->isEnabled());
    EXPECT_EQ(tabs->currentWidget()->objectName(), "NotesPage");
}

TEST_F(Dock, ShowingFocusesTheListWithoutACurrentNote) {
    start();
    form_->activateWindow();
    toggle();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), control<QComboBox>("NotesNamesList"));
}

TEST_F(Dock, ForegroundRuleAppliesToEveryShowingToggle) {
    writeSettings("FocusOnCallByHotkey=1\r\n");
    start();
    toggle();
    EXPECT_EQ(doubles_.foreground->requests, 1);
    toggle();
    EXPECT_EQ(doubles_.foreground->requests, 1);
}

TEST_F(Dock, ActivatingAnotherWindowHidesTheShownWindowAtOnce) {
    start();
    form_->activateWindow();
    settle();
    QTest::mouseClick(form_->dock().grip(), Qt::LeftButton);
    ASSERT_TRUE(dock().PanelShown);
    ASSERT_TRUE(dock().watchEnabled());
    QWidget other;
    other.show();
    other.activateWindow();
    settle();
    EXPECT_FALSE(dock().PanelShown);
    EXPECT_EQ(pos(), QPoint(-620, 320));
    EXPECT_FALSE(dock().watchEnabled());
}

// Runs `act` once, at the given move of the window during a slide.
class AtMove final : public QObject {
  public:
    AtMove(MainWindow& form, int move, std::function<void()> act)
        : move_(move), act_(std::move(act)) {
        form.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Move && ++moves_ == move_) act_();
        return false;
    }

  private:
    int moves_ = 0;
    int move_;
    std::function<void()> act_;
};

TEST_F(Dock, AnotherWindowActivatedDuringTheSlideInHidesTheWindowOnceTheSlideEnds) {
    struct Row {
        const char* name;
        bool activeAtTheClick;
    };
    // The click has activated the window already, or its activation comes during the slide.
    for (const Row& r : {Row{"active at the click", true}, Row{"activated while sliding", false}}) {
        SCOPED_TRACE(r.name);
        start();
        QWidget other;
        if (r.activeAtTheClick) {
            form_->activateWindow();
            settle();
        }
        // A slide makes a move a frame, only a few in all: act at the first two.
        AtMove activate(*form_, 1, [&] { form_->activateWindow(); });
        AtMove leave(*form_, 2, [&] {
            other.show();
            other.activateWindow();
        });
        QTest::mouseClick(form_->dock().grip(), Qt::LeftButton);
        ASSERT_EQ(pos(), QPoint(0, 320));
        ASSERT_TRUE(dock().watchEnabled());
        ASSERT_FALSE(form_->isActiveWindow());
        for (int i = 0; i < 100 && dock().PanelShown; ++i) QTest::qWait(20);
        EXPECT_FALSE(dock().PanelShown);
        EXPECT_EQ(pos(), QPoint(-620, 320));
        EXPECT_FALSE(dock().watchEnabled());
        stop();
    }
}

TEST_F(Dock, AUserWhoGoesElsewhereDuringTheSlideIsNotFollowed) {
    enum Trigger { Click, Hotkey, Tray };
    struct Row {
        const char* name;
        Trigger trigger;
        bool leaves;
        int requests;  // the focus options' own: the hot key's, and the tray's
    };
    for (const Row& r :
         {Row{"click, stays", Click, false, 1}, Row{"click, leaves", Click, true, 0},
          Row{"hot key, stays", Hotkey, false, 1}, Row{"hot key, leaves", Hotkey, true, 0},
          Row{"tray, stays", Tray, false, 2}, Row{"tray, leaves", Tray, true, 0}}) {
        SCOPED_TRACE(r.name);
        writeSettings("EnableHotkey=1\r\nFocusOnCallByHotkey=1\r\n");
        start();
        QWidget other;
        doubles_.foreground->requests = 0;
        // The window is active at the slide's first move, as the press or the key made it.
        AtMove activate(*form_, 1, [&] { form_->activateWindow(); });
        AtMove leave(*form_, 2, [&] {
            if (!r.leaves) return;
            other.show();
            other.activateWindow();
        });
        switch (r.trigger) {
            case Click:
                QTest::mouseClick(form_->dock().grip(), Qt::LeftButton);
                break;
            case Hotkey:
                ASSERT_TRUE(doubles_.hotkey->press(8, 78));
                break;
            case Tray:
                doubles_.tray->click();
                break;
        }
        ASSERT_EQ(pos(), QPoint(0, 320));
        EXPECT_EQ(dock().showingTakesFocus(), !r.leaves);
        // Not even a focus option's request follows a user who has gone.
        EXPECT_EQ(doubles_.foreground->requests, r.requests);
        stop();
    }
}

// On a loaded machine the window manager may answer the press's request for the focus only
// after the slide: the click still gives the shown window the focus, a tray click without its
// focus option does not.
TEST_F(Dock, AClickWhoseFocusComesLateStillGivesTheShownWindowTheFocus) {
    for (const bool click : {true, false}) {
        SCOPED_TRACE(click ? "click" : "tray");
        writeSettings("FocusOnTrayClick=0\r\n");
        start();
        QWidget other;
        other.show();
        other.activateWindow();
        settle();
        ASSERT_FALSE(form_->isActiveWindow());
        if (click)
            QTest::mouseClick(form_->dock().grip(), Qt::LeftButton);
        else
            doubles_.tray->click();
        ASSERT_EQ(pos(), QPoint(0, 320));
        EXPECT_EQ(dock().showingTakesFocus(), click);
        stop();
    }
}

TEST_F(Dock, AWindowShownWithoutActivationStaysUntilToggled) {
    // A tray click without the focus options: the window never became active, so nothing left it.
    writeSettings("FocusOnTrayClick=0\r\n");
    start();
    QWidget other;
    other.show();
    other.activateWindow();
    settle();
    doubles_.tray->click();
    ASSERT_TRUE(dock().PanelShown);
    QTest::qWait(600);
    EXPECT_TRUE(dock().PanelShown);
    EXPECT_TRUE(dock().watchEnabled());
}

TEST_F(Dock, OurOwnDialogsDoNotCountAsLeavingTheWindow) {
    start();
    form_->activateWindow();
    settle();
    QTest::mouseClick(form_->dock().grip(), Qt::LeftButton);
    ASSERT_TRUE(dock().PanelShown);
    // A modal box of ours over the window (an error box, say).
    QWidget box(form_.get(), Qt::Dialog);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    box.activateWindow();
    settle();
    EXPECT_TRUE(dock().PanelShown);
    box.close();
    settle();
    EXPECT_TRUE(dock().PanelShown);
}

TEST_F(Dock, ScreenGrowingUnderARightEdgeWindowMakesTheNextToggleShowIt) {
    writeSettings("Placement=2\r\n");
    start();
    toggle();
    doubles_.screen->size = QSize(2560, 1080);
    toggle();
    EXPECT_TRUE(dock().PanelShown);
    EXPECT_EQ(pos(), QPoint(2560 - 621, 320));
}

}  // namespace
}  // namespace memlet::testing

namespace memlet::testing {
namespace {

// A change of resolution places the window again at once at the new edge, hidden or shown,
// and the size sliders' ranges follow, the stored sizes clamped as at start.
TEST_F(Dock, AResolutionChangePlacesTheWindowAgainAndTheSlidersFollow) {
    writeSettings("Placement=2\r\nWidth=1500\r\n");
    start();
    auto* width = control<TrackBar>("FWidth");
    auto* height = control<TrackBar>("FHeight");
    ASSERT_EQ(form_->Width(), 1500);
    struct Row {
        QSize screen;
        bool shown;
        int w;
        QPoint at;
    };
    for (const Row& r :
         {Row{{1024, 768}, false, 1024, {1023, 164}}, Row{{2560, 1440}, false, 1500, {2559, 500}},
          Row{{1024, 768}, true, 1024, {0, 164}}, Row{{1920, 1080}, true, 1500, {420, 320}}}) {
        if (dock().PanelShown != r.shown) toggle();
        doubles_.screen->resize(r.screen);
        EXPECT_EQ(width->maximum(), r.screen.width()) << r.screen.width();
        EXPECT_EQ(height->maximum(), r.screen.height()) << r.screen.width();
        EXPECT_EQ(form_->Width(), r.w) << r.screen.width();
        EXPECT_EQ(pos(), r.at) << r.screen.width() << (r.shown ? " shown" : " hidden");
        EXPECT_EQ(dock().PanelShown, r.shown);
        // The next toggle goes the other way from there.
        toggle();
        EXPECT_EQ(dock().PanelShown, !r.shown);
        toggle();
    }
}

}  // namespace
}  // namespace memlet::testing

namespace memlet::testing {
namespace {

// Panels that reserve an edge: the shown window lies against their inner side, centred within
// what they leave free; the hidden strip stays on the monitor's last line.
TEST_F(Dock, PanelsAtEachEdgeKeepTheShownWindowOffThem) {
    struct Row {
        const char* what;
        QRect free;
        int placement;
        QPoint hidden, shown;
    };
    const QRect bottomBar(0, 0, 1920, 1054), topBar(0, 27, 1920, 1053), leftBar(48, 0, 1872, 1080);
    for (const Row& r : {Row{"bottom bar, bottom", bottomBar, 3, {650, 1079}, {650, 613}},
                         Row{"bottom bar, left", bottomBar, 0, {-620, 307}, {0, 307}},
                         Row{"top bar, top", topBar, 1, {650, -440}, {650, 27}},
                         Row{"top bar, right", topBar, 2, {1919, 333}, {1299, 333}},
                         Row{"left bar, left", leftBar, 0, {-620, 320}, {48, 320}},
                         Row{"left bar, bottom", leftBar, 3, {674, 1079}, {674, 639}},
                         Row{"none, bottom", QRect(), 3, {650, 1079}, {650, 639}}}) {
        SCOPED_TRACE(r.what);
        doubles_.screen->primaryWorkArea = r.free;
        writeSettings(QByteArray("Placement=") + QByteArray::number(r.placement) + "\r\n");
        start();
        EXPECT_EQ(pos(), r.hidden);
        toggle();
        EXPECT_EQ(pos(), r.shown);
        EXPECT_TRUE(dock().PanelShown);
        if (!r.free.isEmpty()) {
            EXPECT_TRUE(r.free.contains(form_->geometry()));
        }
        // The toggle knows the window shown there: the next one hides it at the monitor's edge.
        toggle();
        EXPECT_FALSE(dock().PanelShown);
        EXPECT_EQ(pos(), r.hidden);
        stop();
    }
}

TEST_F(Dock, APanelThatComesOrGoesMovesTheWindowShownOrHidden) {
    writeSettings("Placement=3\r\nHeight=1080\r\n");
    start();
    auto* height = control<TrackBar>("FHeight");
    toggle();
    ASSERT_EQ(pos(), QPoint(650, 0));
    // Taller than what the taskbar leaves: cut to it, the setting and the slider's range kept.
    doubles_.screen->setWorkArea(QRect(0, 0, 1920, 1054));
    EXPECT_TRUE(dock().PanelShown);
    EXPECT_EQ(pos(), QPoint(650, 0));
    EXPECT_EQ(form_->Height(), 1054);
    EXPECT_EQ(height->position(), 1080);
    EXPECT_EQ(height->maximum(), 1080);
    EXPECT_EQ(form_->geometry(), QRect(650, 0, 621, 1054));
    toggle();
    EXPECT_EQ(pos(), QPoint(650, 1079));
    // The panel goes while hidden: the next showing has the whole height again.
    doubles_.screen->setWorkArea(QRect());
    EXPECT_EQ(pos(), QPoint(650, 1079));
    toggle();
    EXPECT_EQ(form_->Height(), 1080);
    EXPECT_EQ(pos(), QPoint(650, 0));
    // A size chosen with a panel up stays inside what it leaves.
    doubles_.screen->setWorkArea(QRect(0, 40, 1920, 1040));
    EXPECT_EQ(form_->geometry(), QRect(650, 40, 621, 1040));
    height->setPosition(500);
    QTest::mouseRelease(height, Qt::LeftButton);
    EXPECT_EQ(form_->geometry(), QRect(650, 580, 621, 500));
    EXPECT_TRUE(settingsBytes().contains("Height=500\r\n"));
}

TEST_F(Dock, TheSlideStopsAtThePanel) {
    doubles_.screen->primaryWorkArea = QRect(0, 0, 1920, 1054);
    writeSettings("Placement=3\r\nDelayShow=25\r\nDelayHide=25\r\n");
    start();
    SlideRecorder in(*form_, true);
    toggle();
    ASSERT_FALSE(in.positions.empty());
    EXPECT_EQ(in.positions.back(), 613);
    EXPECT_EQ(*std::min_element(in.positions.begin(), in.positions.end()), 613);
    EXPECT_GT(in.positions.size(), 1u);  // it slid, it did not jump
    SlideRecorder out(*form_, true);
    toggle();
    EXPECT_EQ(out.positions.back(), 1079);
    EXPECT_GT(out.positions.size(), 1u);
}

}  // namespace
}  // namespace memlet::testing
