// SPDX-License-Identifier: GPL-3.0-or-later
// The monitor in use: the chosen one while it is connected, the primary otherwise.
#include "platform/screeninfo.h"

#include <gtest/gtest.h>

namespace memlet {
namespace {

// Checks how ScreenInfo picks the monitor in use and how panelFreeArea finds the part of a monitor
// that panels leave free. ListedScreens replaces the real display: a test fills its public list,
// calls choose() with a name and compares what the base class derives from monitors(). The
// PanelFreeArea test needs no such object, as it passes monitor, desktop, work area and struts
// straight to the function. Both kinds run tables of rows, inputs beside the wanted result.
class ListedScreens final : public ScreenInfo {
  public:
    std::vector<Monitor> all;
    std::vector<Monitor> monitors() const override { return all; }
    double scale() const override { return 1.0; }
};

TEST(ScreenInfo, TheChosenMonitorWhileConnectedTheFirstListedOtherwise) {
    const Monitor left{"L", QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)};
    // Geometry and device geometry differ here, 1280x1024 against 2560x2048, so a mix-up of rect()
    // and deviceRect() shows; the left monitor, with equal ones, would hide it.
    const Monitor right{"R", QRect(1920, 0, 1280, 1024), QRect(1920, 0, 2560, 2048)};
    struct Row {
        std::vector<Monitor> all;
        QString chosen;
        Monitor used;
        // An empty choice counts as connected even with an empty list, since nothing that was
        // asked for is missing; "R" without a monitor of that name does not.
        bool connected;
    };
    // With no monitor listed, a nameless 1024x768 one at the origin is expected, so there is still
    // a rectangle to work with.
    const Monitor none{QString(), QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)};
    for (const Row& r : {Row{{left, right}, "", left, true}, Row{{left, right}, "R", right, true},
                         Row{{right, left}, "", right, true}, Row{{left}, "R", left, false},
                         // Names are told apart exactly, as the system gives them.
                         Row{{left, right}, "r", left, false}, Row{{}, "", none, true},
                         Row{{}, "R", none, false}}) {
        ListedScreens screens;
        screens.all = r.all;
        screens.choose(r.chosen);
        EXPECT_EQ(screens.current(), r.used) << qPrintable(r.chosen) << r.all.size();
        EXPECT_EQ(screens.rect(), r.used.geometry);
        EXPECT_EQ(screens.deviceRect(), r.used.deviceGeometry);
        EXPECT_EQ(screens.chosenConnected(), r.connected) << qPrintable(r.chosen) << r.all.size();
    }
}

TEST(ScreenInfo, WorkAreaIsTheMonitorInUseLessItsPanels) {
    const QRect left(0, 0, 1920, 1080), right(1920, 0, 1920, 1080);
    struct Row {
        QRect leftFree, rightFree;
        QString chosen;
        QRect want;
    };
    // A default QRect means no free area is known and gives the whole monitor. Otherwise the area
    // is intersected with the monitor: 3840 wide becomes 1920 on the left one. In the last row it
    // starts at x 1920, just past the left monitor, so nothing overlaps and the full monitor comes
    // back.
    for (const Row& r : {Row{{}, {}, "", left}, Row{{0, 0, 1920, 1054}, {}, "", {0, 0, 1920, 1054}},
                         Row{{0, 0, 1920, 1054}, {}, "R", right},
                         Row{{}, {1920, 27, 1920, 1053}, "R", {1920, 27, 1920, 1053}},
                         // Beyond the monitor it is cut to it; nothing of it on it is none.
                         Row{{0, 0, 3840, 1040}, {}, "", {0, 0, 1920, 1040}},
                         Row{{1920, 0, 1920, 1080}, {}, "", left}}) {
        ListedScreens screens;
        screens.all = {{"L", left, left, r.leftFree}, {"R", right, right, r.rightFree}};
        screens.choose(r.chosen);
        EXPECT_EQ(screens.workArea(), r.want) << qPrintable(r.chosen);
    }
}

// Four widths for left, right, top and bottom come first, then a start and end pair for each edge
// in that order.
PanelStrut strut(std::array<std::uint32_t, 12> v) { return PanelStrut{v}; }
// The older _NET_WM_STRUT: along the whole edge.
PanelStrut wholeEdge(std::uint32_t left, std::uint32_t right, std::uint32_t top,
                     std::uint32_t bottom) {
    // 0xffff lies past the widest desktop used here, so the strut touches both monitors.
    return strut({left, right, top, bottom, 0, 0xffff, 0, 0xffff, 0, 0xffff, 0, 0xffff});
}

TEST(PanelFreeArea, EachMonitorLosesOnlyTheEdgesOfItsOwnPanels) {
    const QRect one(0, 0, 1920, 1080), left(0, 0, 1920, 1080), right(1920, 0, 1920, 1080);
    const QSize single(1920, 1080), wide(3840, 1080);
    // A 40-pixel panel at the bottom of the left monitor only.
    const PanelStrut leftBottom = strut({0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 1919});
    struct Row {
        const char* what;
        QRect monitor;
        QSize desktop;
        QRect workArea;
        std::vector<PanelStrut> struts;
        QRect want;
    };
    // Struts count from the desktop's edges: 60 at the right of a 3840 wide desktop leaves 3780,
    // so the right monitor, starting at 1920, keeps 1860. Where struts are listed, the result
    // follows from them and not from the work area: the right monitor keeps its full height of
    // 1080 beside a work area of 1040, when the panel spans only x 0 to 1919.
    const Row rows[] = {
        {"no panel", one, single, one, {}, one},
        {"icewm's taskbar",
         one,
         single,
         {0, 0, 1920, 1054},
         {wholeEdge(0, 0, 0, 26)},
         {0, 0, 1920, 1054}},
        {"panel on the left monitor, left",
         left,
         wide,
         {0, 0, 3840, 1040},
         {leftBottom},
         {0, 0, 1920, 1040}},
        {"panel on the left monitor, right", right, wide, {0, 0, 3840, 1040}, {leftBottom}, right},
        {"and a taskbar across both, right",
         right,
         wide,
         {0, 0, 3840, 1040},
         {leftBottom, wholeEdge(0, 0, 0, 26)},
         {1920, 0, 1920, 1054}},
        {"top panel on the right monitor, left",
         left,
         wide,
         {0, 27, 3840, 1053},
         {strut({0, 0, 27, 0, 0, 0, 0, 0, 1920, 3839, 0, 0})},
         left},
        {"top panel on the right monitor, right",
         right,
         wide,
         {0, 27, 3840, 1053},
         {strut({0, 0, 27, 0, 0, 0, 0, 0, 1920, 3839, 0, 0})},
         {1920, 27, 1920, 1053}},
        {"side panels at the outer edges, left",
         left,
         wide,
         {48, 0, 3732, 1080},
         {strut({48, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0}),
          strut({0, 60, 0, 0, 0, 0, 0, 1079, 0, 0, 0, 0})},
         {48, 0, 1872, 1080}},
        {"side panels at the outer edges, right",
         right,
         wide,
         {48, 0, 3732, 1080},
         {strut({48, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0}),
          strut({0, 60, 0, 0, 0, 0, 0, 1079, 0, 0, 0, 0})},
         {1920, 0, 1860, 1080}},
        // A taller left monitor: a panel at the bottom of the right one reserves from the
        // desktop's bottom edge, past the right monitor's own.
        {"monitors of two heights, left",
         QRect(0, 0, 1920, 1200),
         QSize(3840, 1200),
         {0, 0, 3840, 1050},
         {strut({0, 0, 0, 150, 0, 0, 0, 0, 0, 0, 1920, 3839})},
         QRect(0, 0, 1920, 1200)},
        {"monitors of two heights, right",
         right,
         QSize(3840, 1200),
         {0, 0, 3840, 1050},
         {strut({0, 0, 0, 150, 0, 0, 0, 0, 0, 0, 1920, 3839})},
         {1920, 0, 1920, 1050}},
        // fluxbox's toolbar reserves its edge without a strut: the work area is all there is.
        {"fluxbox's toolbar", right, wide, {0, 0, 3840, 1060}, {}, {1920, 0, 1920, 1060}},
        {"no work area said", left, wide, {}, {leftBottom}, {0, 0, 1920, 1040}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(panelFreeArea(r.monitor, r.desktop, r.workArea, r.struts), r.want) << r.what;
}

}  // namespace
}  // namespace memlet
