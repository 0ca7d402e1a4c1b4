// SPDX-License-Identifier: GPL-3.0-or-later
// The docked window on a monitor whose panels reserve edges: shown against their inner side,
// hidden at the monitor's edge, centred within what they leave free.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dock/geometry.h"

namespace memlet {

void PrintTo(const Box& b, std::ostream* os) {
    *os << "(" << b.left << ", " << b.top << " " << b.width << "x" << b.height << ")";
}

namespace {

constexpr int kSW = 1920;
constexpr int kSH = 1080;
constexpr Box kWhole{0, 0, kSW, kSH};

TEST(DockedBox, WithoutPanelsIsTheBareMonitorsPosition) {
    for (int p = 0; p < 4; ++p) {
        for (const auto& [w, h] : {std::pair{621, 441}, {623, 440}, {1920, 1080}, {700, 2000}}) {
            SCOPED_TRACE(testing::Message() << "edge " << p << ", " << w << "x" << h);
            const bool vertical = p == 0 || p == 2;
            for (bool shown : {false, true}) {
                const int docking = *(shown ? ShownPosition : HiddenPosition)(p, kSW, kSH, w, h);
                const Box want = vertical ? Box{docking, CentredOffset(kSH, h), w, h}
                                          : Box{CentredOffset(kSW, w), docking, w, h};
                EXPECT_EQ(dockedBox(p, shown, kSW, kSH, kWhole, w, h), want);
            }
        }
    }
}

struct PanelCase {
    std::string name;
    Box free;
    int placement;
    int w, h;
    Box hidden, shown;
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class PanelPositions : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelPositions, ShownInsideTheFreePartHiddenAtTheMonitorsEdge) {
    const auto& c = GetParam();
    EXPECT_EQ(dockedBox(c.placement, false, kSW, kSH, c.free, c.w, c.h), c.hidden);
    EXPECT_EQ(dockedBox(c.placement, true, kSW, kSH, c.free, c.w, c.h), c.shown);
}

// icewm's taskbar: 26 pixels at the bottom; xfce4-panel's: 27 at the top.
constexpr Box kBottomBar{0, 0, kSW, 1054};
constexpr Box kTopBar{0, 27, kSW, 1053};
constexpr Box kLeftBar{48, 0, 1872, kSH};
constexpr Box kRightBar{0, 0, 1860, kSH};

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelPositions,
    ::testing::Values(
        // The panel at the docked edge: the shown window stops at its inner side, the strip
        // stays on the monitor's last line, over the panel.
        PanelCase{"BottomBarAtBottom",
                  kBottomBar,
                  3,
                  621,
                  441,
                  {650, 1079, 621, 441},
                  {650, 613, 621, 441}},
        PanelCase{"TopBarAtTop", kTopBar, 1, 621, 441, {650, -440, 621, 441}, {650, 27, 621, 441}},
        PanelCase{
            "LeftBarAtLeft", kLeftBar, 0, 621, 441, {-620, 320, 621, 441}, {48, 320, 621, 441}},
        PanelCase{"RightBarAtRight",
                  kRightBar,
                  2,
                  621,
                  441,
                  {1919, 320, 621, 441},
                  {1239, 320, 621, 441}},
        // A panel at another edge: the window is centred within what it leaves.
        PanelCase{"BottomBarAtLeft",
                  kBottomBar,
                  0,
                  621,
                  441,
                  {-620, 307, 621, 441},
                  {0, 307, 621, 441}},  // 527 - 220
        PanelCase{"TopBarAtRight",
                  kTopBar,
                  2,
                  621,
                  441,
                  {1919, 333, 621, 441},
                  {1299, 333, 621, 441}},  // 27 + 526 - 220
        PanelCase{
            "TopBarAtBottom", kTopBar, 3, 621, 441, {650, 1079, 621, 441}, {650, 639, 621, 441}},
        PanelCase{"LeftBarAtBottom",
                  kLeftBar,
                  3,
                  621,
                  441,
                  {674, 1079, 621, 441},
                  {674, 639, 621, 441}},  // 48 + 936 - 310
        PanelCase{"RightBarAtTop",
                  kRightBar,
                  1,
                  623,
                  441,
                  {619, -440, 623, 441},
                  {619, 0, 623, 441}},  // 930 - 311
        // Larger than the free part: cut to it; the hidden strip keeps one line on screen.
        PanelCase{"FullHeightAtBottomOverBar",
                  kBottomBar,
                  3,
                  621,
                  1080,
                  {650, 1079, 621, 1054},
                  {650, 0, 621, 1054}},
        PanelCase{"FullHeightAtLeftUnderTopBar",
                  kTopBar,
                  0,
                  621,
                  1080,
                  {-620, 27, 621, 1053},
                  {0, 27, 621, 1053}},
        PanelCase{"FullWidthAtBottomBesideLeftBar",
                  kLeftBar,
                  3,
                  1920,
                  441,
                  {48, 1079, 1872, 441},
                  {48, 639, 1872, 441}},
        // A work area that leaves nothing is no work area.
        PanelCase{"EmptyFreePart",
                  Box{0, 0, 0, 0},
                  3,
                  621,
                  441,
                  {650, 1079, 621, 441},
                  {650, 639, 621, 441}}),
    [](const auto& info) { return info.param.name; });

TEST(DockedBox, NoEdgeOutsideTheList) {
    for (int p : {-1, 4, 7}) {
        EXPECT_FALSE(dockedBox(p, true, kSW, kSH, kBottomBar, 621, 441).has_value());
        EXPECT_FALSE(dockedBox(p, false, kSW, kSH, kWhole, 621, 441).has_value());
        EXPECT_FALSE(nextShowStepTo(p, -620, 10, 0).has_value());
        EXPECT_FALSE(nextHideStepTo(p, 0, 10, -620).has_value());
    }
}

// Towards the bare monitor's targets the slides step as they always did.
TEST(SlideStepTo, MatchesTheBareMonitorsLoops) {
    constexpr int w = 621, h = 441;
    for (int p = 0; p < 4; ++p) {
        const int shown = *ShownPosition(p, kSW, kSH, w, h);
        const int hidden = *HiddenPosition(p, kSW, kSH, w, h);
        for (int step : {1, 10, 50}) {
            for (int pos = std::min(shown, hidden) - 60; pos <= std::max(shown, hidden) + 60;
                 ++pos) {
                SCOPED_TRACE(testing::Message()
                             << "edge " << p << " step " << step << " at " << pos);
                EXPECT_EQ(nextShowStepTo(p, pos, step, shown),
                          nextShowStep(p, pos, step, kSW, kSH, w, h));
                EXPECT_EQ(nextHideStepTo(p, pos, step, hidden),
                          nextHideStep(p, pos, step, kSW, kSH, w, h));
            }
        }
    }
}

// Above icewm's taskbar: in from the last line to 613, short of it by one step at most.
TEST(SlideStepTo, StopsShortOfThePanelsInnerSide) {
    struct Row {
        int placement, pos, step, target;
        std::optional<int> show, hide;
    };
    for (const Row& r :
         {Row{3, 1079, 10, 613, 1069, std::nullopt}, Row{3, 624, 10, 613, 614, std::nullopt},
          Row{3, 623, 10, 613, std::nullopt, std::nullopt},
          Row{3, 613, 10, 1079, std::nullopt, 623},
          Row{3, 1069, 10, 1079, std::nullopt, std::nullopt},
          Row{1, -440, 10, 27, -430, std::nullopt}, Row{1, 17, 10, 27, std::nullopt, std::nullopt},
          Row{0, 48, 10, -620, std::nullopt, 38}, Row{2, 1239, 25, 1919, std::nullopt, 1264}}) {
        SCOPED_TRACE(testing::Message() << r.placement << " " << r.pos << " -> " << r.target);
        EXPECT_EQ(nextShowStepTo(r.placement, r.pos, r.step, r.target), r.show);
        EXPECT_EQ(nextHideStepTo(r.placement, r.pos, r.step, r.target), r.hide);
    }
}

}  // namespace
}  // namespace memlet
