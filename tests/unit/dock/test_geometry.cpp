// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "dock/geometry.h"

namespace memlet {
namespace {

// A full-HD screen with the window at its created size.
constexpr int kSW = 1920;
// The height matters for Top and Bottom as the docking length, and for Left and Right as the
// length along which the window is centred.
constexpr int kSH = 1080;
// Both window sizes are odd, so the rounding in the centring shows: the halves are 310 and 220.
constexpr int kW = 621;
constexpr int kH = 441;

// The top left corner of the window in screen pixels. It may be negative, as a window hidden at
// the left or the top lies mostly off the screen.
struct Point {
    int left;
    int top;
    bool operator==(const Point&) const = default;
};

// GoogleTest finds this by the argument's type and prints corners instead of raw bytes when a
// comparison fails.
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.left << ", " << p.top << ")"; }

// Where the window lies with the given docking coordinate, centred along its edge.
Point placedAt(int placement, int docking, int w = kW) {
    // Left and Right (0 and 2) dock along x, so the height is centred; for Top and Bottom the
    // docking coordinate is y and the width is centred. The height is fixed at kH, so only the
    // width can vary here.
    if (placement == 0 || placement == 2) return {docking, CentredOffset(kSH, kH)};
    return {CentredOffset(kSW, w), docking};
}

// ---- edges and placements ------------------------------------------------------------------

TEST(EdgeFromIndex, MapsTheFourListEntries) {
    // These numbers are used as bare placements throughout the tests below: even ones move along
    // x, odd ones along y.
    EXPECT_EQ(edgeFromIndex(0), Edge::Left);
    EXPECT_EQ(edgeFromIndex(1), Edge::Top);
    EXPECT_EQ(edgeFromIndex(2), Edge::Right);
    EXPECT_EQ(edgeFromIndex(3), Edge::Bottom);
}

TEST(EdgeFromIndex, NoEdgeOutsideTheList) {
    // The values just outside 0..3, one further out and both ends of int, so that a lookup by
    // index cannot slip past its bounds check.
    for (int index : {-1, 4, 7, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(edgeFromIndex(index).has_value());
        EXPECT_FALSE(HiddenPosition(index, kSW, kSH, kW, kH).has_value());
        EXPECT_FALSE(ShownPosition(index, kSW, kSH, kW, kH).has_value());
        // Even from a position that would move on any real edge.
        EXPECT_FALSE(nextShowStep(index, -620, 10, kSW, kSH, kW, kH).has_value());
        EXPECT_FALSE(nextShowStep(index, 1919, 10, kSW, kSH, kW, kH).has_value());
        // 0 is the shown position at the left and the top, 639 the one at the bottom: a hide from
        // there would move if the index were valid.
        EXPECT_FALSE(nextHideStep(index, 0, 10, kSW, kSH, kW, kH).has_value());
        EXPECT_FALSE(nextHideStep(index, 639, 10, kSW, kSH, kW, kH).has_value());
    }
}

// s is the length of the screen and x that of the window, both along the same axis.
struct CentredCase {
    int s;
    int x;
    int expected;
};

// The result is s / 2 - x / 2 with each division cut to a whole number. For 1080 and 441 that is
// 540 - 220 = 320, and for 1921 and 623 it is 960 - 311 = 649.
TEST(CentredOffset, HalvesEachValueOnItsOwn) {
    const CentredCase cases[] = {
        {1080, 441, 320},                    // halving the difference would give 319
        {1920, 621, 650}, {1920, 623, 649},  // 960 - 311
        {1921, 623, 649}, {1080, 440, 320}, {600, 600, 0},
        {600, 621, -10},  // a window wider than the screen sticks out on both sides
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CentredOffset(c.s, c.x), c.expected) << "S " << c.s << ", X " << c.x;
    }
}

// The corners are written out as numbers rather than computed, so a mistake in the formulas cannot
// hide in the expected values too.
struct PlacementCase {
    std::string name;
    int placement;
    Point hidden;
    Point shown;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PlacementPositions : public ::testing::TestWithParam<PlacementCase> {};

// Both positions are checked for a value before they are dereferenced.
TEST_P(PlacementPositions, HiddenAndShownOnFullHd) {
    const auto& c = GetParam();
    const auto hidden = HiddenPosition(c.placement, kSW, kSH, kW, kH);
    const auto shown = ShownPosition(c.placement, kSW, kSH, kW, kH);
    ASSERT_TRUE(hidden.has_value());
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(placedAt(c.placement, *hidden), c.hidden);
    EXPECT_EQ(placedAt(c.placement, *shown), c.shown);
}

// Hidden leaves one pixel on the screen, shown touches the edge. Left: 1 - 621 = -620 and 0.
// Right: 1920 - 1 = 1919 and 1920 - 621 = 1299. Top and Bottom do the same with 1080 and 441.
INSTANTIATE_TEST_SUITE_P(Edges, PlacementPositions,
                         ::testing::Values(PlacementCase{"Left", 0, {-620, 320}, {0, 320}},
                                           PlacementCase{"Top", 1, {650, -440}, {650, 0}},
                                           PlacementCase{"Right", 2, {1919, 320}, {1299, 320}},
                                           PlacementCase{"Bottom", 3, {650, 1079}, {650, 639}}),
                         [](const auto& info) { return info.param.name; });

// With 623 the half is 311, so the window lies at 960 - 311 = 649, one pixel left of where 621
// puts it.
TEST(PlacementPositions, OddWidthIsCentredAlongTopAndBottom) {
    constexpr int w = 623;
    for (int placement : {1, 3}) {
        SCOPED_TRACE(placement);
        EXPECT_EQ(placedAt(placement, 0, w).left, 649);
    }
    EXPECT_EQ(ShownPosition(3, kSW, kSH, w, kH), 639);  // height unchanged, so is the bottom
    // The width does count at the sides: 1920 - 623 = 1297 here, and 1 - 623 = -622 hidden at the
    // left.
    EXPECT_EQ(ShownPosition(2, kSW, kSH, w, kH), 1297);
    EXPECT_EQ(HiddenPosition(0, kSW, kSH, w, kH), -622);
}

TEST(PlacementPositions, HiddenLeavesOnePixelLineOnScreen) {
    // For each edge: the screen-side pixel range the hidden window covers is exactly one line.
    const auto l = *HiddenPosition(0, kSW, kSH, kW, kH);
    const auto t = *HiddenPosition(1, kSW, kSH, kW, kH);
    const auto r = *HiddenPosition(2, kSW, kSH, kW, kH);
    const auto b = *HiddenPosition(3, kSW, kSH, kW, kH);
    // Position plus size minus one is the last pixel covered: -620 + 621 - 1 = 0.
    EXPECT_EQ(l + kW - 1, 0);  // rightmost column at x 0
    EXPECT_EQ(t + kH - 1, 0);  // bottom row at y 0
    EXPECT_EQ(r, kSW - 1);     // leftmost column at the last x
    EXPECT_EQ(b, kSH - 1);     // top row at the last y
}

// ---- slide loops -----------------------------------------------------------------------------

using StepFn = std::optional<int> (*)(int, int, int, int, int, int, int);

// Runs a slide loop the way the window does: test, move, test again; returns every position
// passed. Stops the test on a runaway loop instead of hanging.
std::vector<int> slide(StepFn next, int placement, int start, int step, int sw = kSW, int sh = kSH,
                       int w = kW, int h = kH) {
    std::vector<int> passed;
    int pos = start;
    // An empty result ends the loop, so the position that was refused is not in the list. The list
    // is empty if the first test already says stop.
    while (auto moved = next(placement, pos, step, sw, sh, w, h)) {
        pos = *moved;
        passed.push_back(pos);
        // Far above any proper slide here: the longest, 620 pixels in steps of 1, makes 619 moves.
        // The failure is recorded and the positions so far are still returned.
        if (passed.size() > 100000) {
            ADD_FAILURE() << "slide does not stop";
            break;
        }
    }
    return passed;
}

// One whole slide: where it starts, its first and last positions, and how many moves lie between.
struct SlideCase {
    std::string name;
    StepFn next;
    int placement;
    int step;
    int start;
    int first;
    int last;
    std::size_t moves;
    // Differs from `last` on purpose: the loop stops before the target, and the remaining distance
    // is closed by setting the position directly.
    int target;  // the exact position the toggle sets afterwards
};

void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }

class SlideSequence : public ::testing::TestWithParam<SlideCase> {};

TEST_P(SlideSequence, PassesEveryStepAndStopsShort) {
    const auto& c = GetParam();
    // The direction is read from the function pointer, so a case cannot name one loop and be
    // checked against the other's target.
    const bool showing = c.next == &nextShowStep;
    const auto target = showing ? ShownPosition(c.placement, kSW, kSH, kW, kH)
                                : HiddenPosition(c.placement, kSW, kSH, kW, kH);
    EXPECT_EQ(target, c.target);

    const auto passed = slide(c.next, c.placement, c.start, c.step);
    // Must stop the test on a wrong count: front() and back() below need a list that is not empty.
    ASSERT_EQ(passed.size(), c.moves);
    EXPECT_EQ(passed.front(), c.first);
    EXPECT_EQ(passed.back(), c.last);
    // The sign of the movement along the axis. Showing at the left and hiding at the right both
    // increase the coordinate.
    const int dir = c.target > c.start ? 1 : -1;
    int prev = c.start;
    for (int pos : passed) {
        EXPECT_EQ(pos - prev, dir * c.step) << "after " << prev;
        prev = pos;
    }
}

// LeftIn has 620 pixels to go: 61 moves of 10 reach -10, and a 62nd would land on the target, so
// it is not made. With steps of 50, 12 moves reach 1919 - 600 = 1319, which is 20 short of 1299.
INSTANTIATE_TEST_SUITE_P(
    FullHd, SlideSequence,
    ::testing::Values(SlideCase{"LeftIn", &nextShowStep, 0, 10, -620, -610, -10, 61, 0},
                      SlideCase{"LeftOut", &nextHideStep, 0, 10, 0, -10, -610, 61, -620},
                      SlideCase{"TopIn", &nextShowStep, 1, 10, -440, -430, -10, 43, 0},
                      SlideCase{"TopOut", &nextHideStep, 1, 10, 0, -10, -430, 43, -440},
                      SlideCase{"RightIn", &nextShowStep, 2, 10, 1919, 1909, 1309, 61, 1299},
                      SlideCase{"RightOut", &nextHideStep, 2, 10, 1299, 1309, 1909, 61, 1919},
                      SlideCase{"RightInStep50", &nextShowStep, 2, 50, 1919, 1869, 1319, 12, 1299},
                      SlideCase{"BottomIn", &nextShowStep, 3, 10, 1079, 1069, 649, 43, 639},
                      SlideCase{"BottomOut", &nextHideStep, 3, 10, 639, 649, 1069, 43, 1079}),
    [](const auto& info) { return info.param.name; });

// A single call from a chosen position, for the boundary that a whole slide crosses only at its
// end.
struct SingleStepCase {
    std::string name;
    StepFn next;
    int placement;
    int pos;
    int step;
    // Empty when no move may be made from that position.
    std::optional<int> expected;
};

void PrintTo(const SingleStepCase& c, std::ostream* os) { *os << c.name; }

class SingleStep : public ::testing::TestWithParam<SingleStepCase> {};

// At one step or less from the target no move happens; one pixel more gives one move.
TEST_P(SingleStep, StrictBoundary) {
    const auto& c = GetParam();
    EXPECT_EQ(c.next(c.placement, c.pos, c.step, kSW, kSH, kW, kH), c.expected);
}

// At the right the target is 1299. From 1309 it is exactly 10 away, so a step of 10 is refused;
// from 1310 it is 11 away, and the move to 1300 leaves one pixel.
INSTANTIATE_TEST_SUITE_P(
    FullHd, SingleStep,
    ::testing::Values(
        SingleStepCase{"LeftInOneStepAway", &nextShowStep, 0, -10, 10, std::nullopt},
        SingleStepCase{"LeftInLessThanAStep", &nextShowStep, 0, -3, 10, std::nullopt},
        SingleStepCase{"LeftInOnTarget", &nextShowStep, 0, 0, 10, std::nullopt},
        SingleStepCase{"LeftInOnePixelMore", &nextShowStep, 0, -11, 10, -1},
        SingleStepCase{"LeftOutOneStepAway", &nextHideStep, 0, -610, 10, std::nullopt},
        SingleStepCase{"LeftOutOnePixelMore", &nextHideStep, 0, -609, 10, -619},
        SingleStepCase{"TopInOneStepAway", &nextShowStep, 1, -10, 10, std::nullopt},
        SingleStepCase{"TopInOnePixelMore", &nextShowStep, 1, -11, 10, -1},
        SingleStepCase{"TopOutOneStepAway", &nextHideStep, 1, -430, 10, std::nullopt},
        SingleStepCase{"TopOutOnePixelMore", &nextHideStep, 1, -429, 10, -439},
        SingleStepCase{"RightInOneStepAway", &nextShowStep, 2, 1309, 10, std::nullopt},
        SingleStepCase{"RightInOnePixelMore", &nextShowStep, 2, 1310, 10, 1300},
        SingleStepCase{"RightOutOneStepAway", &nextHideStep, 2, 1909, 10, std::nullopt},
        SingleStepCase{"RightOutOnePixelMore", &nextHideStep, 2, 1908, 10, 1918},
        SingleStepCase{"BottomInOneStepAway", &nextShowStep, 3, 649, 10, std::nullopt},
        SingleStepCase{"BottomInOnePixelMore", &nextShowStep, 3, 650, 10, 640},
        SingleStepCase{"BottomOutOneStepAway", &nextHideStep, 3, 1069, 10, std::nullopt},
        SingleStepCase{"BottomOutOnePixelMore", &nextHideStep, 3, 1068, 10, 1078},
        SingleStepCase{"BottomOutOnTarget", &nextHideStep, 3, 1079, 10, std::nullopt},
        SingleStepCase{"StepOneStopsOnePixelShort", &nextShowStep, 0, -1, 1, std::nullopt},
        SingleStepCase{"StepOneMovesFromTwoAway", &nextShowStep, 0, -2, 1, -1}),
    [](const auto& info) { return info.param.name; });

// Whatever the step (the slider allows 1..50), a slide never lands on or passes its target and
// ends at most one step short of it.
TEST(SlideLoops, NeverReachTheTargetOnAnyEdge) {
    // Tries the whole range of steps in both directions at every edge, where the tables above pick
    // out a few.
    for (int placement = 0; placement <= 3; ++placement) {
        const int hidden = *HiddenPosition(placement, kSW, kSH, kW, kH);
        const int shown = *ShownPosition(placement, kSW, kSH, kW, kH);
        for (int step = 1; step <= 50; ++step) {
            for (bool showing : {true, false}) {
                SCOPED_TRACE(::testing::Message() << "placement " << placement << ", step " << step
                                                  << (showing ? ", in" : ", out"));
                const int start = showing ? hidden : shown;
                const int target = showing ? shown : hidden;
                const auto passed =
                    slide(showing ? &nextShowStep : &nextHideStep, placement, start, step);
                // Needed before back() is used below. It holds for these sizes, as even the
                // shorter distance of 440 is far more than the largest step.
                ASSERT_FALSE(passed.empty());
                const int dir = target > start ? 1 : -1;
                for (int pos : passed) {
                    // Multiplying by the direction makes the remaining distance positive on either
                    // side, so one comparison serves both. Zero would mean landing on the target,
                    // less than zero passing it.
                    ASSERT_GT((target - pos) * dir, 0) << "at " << pos;
                }
                // With a step of 7 over 620 pixels, 88 moves cover 616 and leave 4. With 10 the
                // distance divides evenly, and a full step of 10 is left.
                const int gap = (target - passed.back()) * dir;
                EXPECT_GE(gap, 1);
                EXPECT_LE(gap, step);
            }
        }
    }
}

TEST(SlideLoops, DistanceOfOneStepOrLessMakesNoMove) {
    // A window one pixel wider than the step: hidden and shown are exactly one step apart.
    constexpr int w = 11;
    // The height is made as small as the width because Top and Bottom slide along it; all four
    // edges then have the same distance of 10.
    constexpr int h = 11;
    for (int placement = 0; placement <= 3; ++placement) {
        SCOPED_TRACE(placement);
        const int hidden = *HiddenPosition(placement, kSW, kSH, w, h);
        const int shown = *ShownPosition(placement, kSW, kSH, w, h);
        // 10 equals the distance and 50 is well beyond it: neither may move, in or out.
        for (int step : {10, 50}) {
            EXPECT_TRUE(slide(&nextShowStep, placement, hidden, step, kSW, kSH, w, h).empty());
            EXPECT_TRUE(slide(&nextHideStep, placement, shown, step, kSW, kSH, w, h).empty());
        }
        // The counterpart: a step of 9 fits into the 10 pixels once and leaves one, which is too
        // little for a second move.
        EXPECT_EQ(slide(&nextShowStep, placement, hidden, 9, kSW, kSH, w, h).size(), 1u);
    }
}

}  // namespace
}  // namespace memlet
