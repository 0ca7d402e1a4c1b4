// SPDX-License-Identifier: GPL-3.0-or-later
// Several monitors: the one the window docks on, its list on the options page, and monitors
// that come and go.
#include <QComboBox>
#include <QEvent>
#include <QStringList>

#include "dock/dock.h"
#include "formfixture.h"
#include "uikit/trackbar.h"

namespace memlet::testing {
namespace {

// Every geometry the real window takes, slides included.
class GeometryRecorder final : public QObject {
  public:
    // Qt sends Move and Resize after the new geometry is set, so w_.geometry() already holds the
    // new rectangle when the filter sees the event.
    explicit GeometryRecorder(QWidget& w) : w_(w) { w.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize) seen.push_back(w_.geometry());
        // False lets the event travel on to the widget, so recording does not disturb the slide.
        return false;
    }
    std::vector<QRect> seen;

  private:
    QWidget& w_;
};

const QRect primaryRect(0, 0, 1920, 1080);
// A smaller monitor to the right of the primary, lower edge not in line with it.
const QRect rightRect(1920, 0, 1280, 1024);

class Monitors : public FormFixture {
  protected:
    // The second monitor is added in the constructor, before a test calls start(), so the program
    // finds both from the beginning.
    Monitors() { doubles_.screen->others.push_back({"R", rightRect, rightRect}); }
    memlet::Dock& dock() { return form_->dock(); }
    // Passing the present state flips it: a shown window slides out, a hidden one slides in.
    void toggle() { dock().TogglePanel(dock().PanelShown); }
    QPoint pos() const { return QPoint(form_->Left(), form_->Top()); }
    QComboBox* list() { return control<QComboBox>("MonitorList"); }
    QStringList items() {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i) texts << list()->itemText(i);
        return texts;
    }
    // The user's choice in the list.
    void choose(int index) {
        list()->setCurrentIndex(index);
        // QComboBox emits activated() on a user's action but not on setCurrentIndex(), so the
        // signal is sent by hand after the index is set.
        emit list()->activated(index);
    }
};

TEST_F(Monitors, WithoutTheKeyThePrimaryIsUsedAndNothingIsWritten) {
    start();
    EXPECT_EQ(items(), (QStringList{"Основной", "screen (1920×1080)", "R (1280×1024)"}));
    EXPECT_EQ(list()->currentIndex(), 0);
    // The window is 621 by 441. Hidden at the left edge it leaves one column: 0 + 1 - 621 = -620,
    // and centred down 540 - 220 = 320.
    EXPECT_EQ(pos(), QPoint(-620, 320));
    EXPECT_FALSE(settingsBytes().contains("Screen"));
}

TEST_F(Monitors, EveryEdgeOfEitherMonitorKeepsTheWindowOnIt) {
    // Placement 0 is the left edge, 1 the top, 2 the right and 3 the bottom. On R's right edge
    // hidden is 3200 - 1 = 3199 and shown is 3200 - 621 = 2579.
    struct Row {
        QByteArray screen;
        QRect monitor;
        int placement;
        QPoint hidden, shown;
    };
    // On R: centred at 1920 + 640 - 310 = 2250 across, 512 - 220 = 292 down.
    for (const Row& r : {Row{"", primaryRect, 2, {1919, 320}, {1299, 320}},
                         Row{"screen", primaryRect, 0, {-620, 320}, {0, 320}},
                         Row{"R", rightRect, 0, {1300, 292}, {1920, 292}},
                         Row{"R", rightRect, 1, {2250, -440}, {2250, 0}},
                         Row{"R", rightRect, 2, {3199, 292}, {2579, 292}},
                         Row{"R", rightRect, 3, {2250, 1023}, {2250, 583}}}) {
        const QString where = QString::fromLatin1(r.screen) + QString::number(r.placement);
        writeSettings("Screen=" + r.screen + "\r\nPlacement=" + QByteArray::number(r.placement) +
                      "\r\n");
        start();
        // pos() reads Left and Top, which count the whole window, while geometry() is the real
        // one, cut to the visible line. That is why Left can be -620 although the line lies inside
        // the monitor.
        EXPECT_EQ(pos(), r.hidden) << qPrintable(where);
        // The one line on the screen is the monitor's outermost at that edge.
        const QRect line = form_->geometry();
        EXPECT_TRUE(r.monitor.contains(line)) << qPrintable(where);
        EXPECT_EQ(r.placement % 2 == 0 ? line.width() : line.height(), 1) << qPrintable(where);
        EXPECT_EQ(control<TrackBar>("FHeight")->maximum(), r.monitor.height());

        // Attached after the start, so the recording covers the two slides below and not the first
        // placing of the window.
        GeometryRecorder recorder(*form_);
        toggle();
        EXPECT_EQ(pos(), r.shown) << qPrintable(where);
        EXPECT_EQ(form_->geometry(), QRect(r.shown, QSize(621, 441))) << qPrintable(where);
        toggle();
        EXPECT_EQ(pos(), r.hidden) << qPrintable(where);
        // Nothing of it was ever on the other monitor, also while it slid.
        ASSERT_FALSE(recorder.seen.empty());
        for (const QRect& g : recorder.seen)
            EXPECT_TRUE(r.monitor.contains(g)) << qPrintable(where) << " " << g.x() << "," << g.y()
                                               << " " << g.width() << "x" << g.height();
        stop();
    }
}

TEST_F(Monitors, ChoosingAMonitorStoresItsNameAndShowsTheWindowThere) {
    writeSettings("Placement=3\r\n");
    start();
    slideIn();
    // Index 2 is R, after the entry that follows the primary and the primary under its own name.
    choose(2);
    EXPECT_TRUE(settingsBytes().contains("Screen=R\r\n"));
    EXPECT_EQ(list()->currentText(), "R (1280×1024)");
    EXPECT_TRUE(dock().PanelShown);
    EXPECT_EQ(pos(), QPoint(2250, 583));
    toggle();
    EXPECT_EQ(pos(), QPoint(2250, 1023));
    // Back to the primary: an empty name.
    slideIn();
    choose(0);
    EXPECT_TRUE(settingsBytes().contains("Screen=\r\n"));
    EXPECT_EQ(pos(), QPoint(650, 639));
}

TEST_F(Monitors, AnUnknownNameDocksOnThePrimaryAndKeepsTheName) {
    writeSettings("Screen=HDMI-9\r\nPlacement=2\r\n");
    start();
    EXPECT_EQ(pos(), QPoint(1919, 320));
    EXPECT_EQ(list()->currentText(), "HDMI-9 (не подключён)");
    // The three usual entries and one more for the stored name that has no monitor.
    EXPECT_EQ(items().size(), 4);
    slideIn();
    toggle();
    EXPECT_TRUE(settingsBytes().contains("Screen=HDMI-9\r\n"));
}

TEST_F(Monitors, AMonitorThatGoesAndComesBackTakesTheWindowWithIt) {
    writeSettings("Screen=R\r\nPlacement=2\r\nWidth=1500\r\n");
    start();
    // The stored 1500 is wider than R, so the window is cut to 1280. The cut must not replace the
    // stored width, which is needed again once R is unplugged.
    EXPECT_EQ(form_->Width(), 1280);
    EXPECT_EQ(pos(), QPoint(3199, 292));
    doubles_.screen->unplug("R");
    // Hidden at the primary's edge, at the stored width that fits there.
    EXPECT_EQ(pos(), QPoint(1919, 320));
    EXPECT_EQ(form_->Width(), 1500);
    EXPECT_EQ(list()->currentText(), "R (не подключён)");
    EXPECT_TRUE(primaryRect.contains(form_->geometry()));
    slideIn();
    EXPECT_EQ(pos(), QPoint(1920 - 1500, 320));
    doubles_.screen->plug("R", rightRect);
    // Shown it stays, now on its monitor again.
    EXPECT_TRUE(dock().PanelShown);
    EXPECT_EQ(pos(), QPoint(3200 - 1280, 292));
    EXPECT_EQ(list()->currentText(), "R (1280×1024)");
    EXPECT_TRUE(settingsBytes().contains("Screen=R\r\n"));
}

TEST_F(Monitors, ANewPrimaryMovesAWindowThatFollowsThePrimary) {
    writeSettings("Placement=1\r\n");
    start();
    EXPECT_EQ(pos(), QPoint(650, -440));
    doubles_.screen->makePrimary("R");
    // Only the centre moves, from 960 - 310 = 650 to 2560 - 310 = 2250. Both monitors have their
    // top at 0, so the hidden top stays 1 - 441 = -440.
    EXPECT_EQ(pos(), QPoint(2250, -440));
    EXPECT_EQ(list()->itemText(1), "R (1280×1024)");
    EXPECT_EQ(list()->currentIndex(), 0);
}

TEST_F(Monitors, AChosenMonitorStaysWhenThePrimaryChanges) {
    // The monitor is the primary at the start but is stored by name, so the choice is bound to
    // that monitor and not to its role.
    writeSettings("Screen=screen\r\nPlacement=1\r\n");
    start();
    doubles_.screen->makePrimary("R");
    EXPECT_EQ(pos(), QPoint(650, -440));
    EXPECT_EQ(list()->currentText(), "screen (1920×1080)");
}

}  // namespace
}  // namespace memlet::testing
