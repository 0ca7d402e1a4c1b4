// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/trackbarrange.h"

namespace memlet {
namespace {

// Runs TrackBarRange through lists of setter calls and checks the returned flag and the position
// after each call, then the two bounds at the end. One parameterised test serves both suites: a
// case gives a starting range, the calls and the expected results. The calls of a case act on one
// object, so a call starts from what the earlier ones left. The first suite follows the sliders'
// set-up at start; the second takes the rules one by one.
enum class Set { Maximum, Minimum, Position };

// One setter call and what is expected right after it: {Set::Minimum, 621, true, 621} sets the
// minimum to 621 and expects the position to have moved to 621.
struct Op {
    Set what;
    int value;
    bool changed;  // whether the position changed (the change event fires)
    int position;  // the position afterwards
};

struct RangeCase {
    // Also becomes part of the test's name through the lambdas below, so it may hold only letters,
    // digits and underscores and has to be unique within its suite.
    std::string name;
    int min;
    int max;
    // The starting position; the cases here keep it within min and max.
    int pos;
    std::vector<Op> ops;
    int expectedMin;
    int expectedMax;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RangeCase; it makes a failure show the case's name instead of a dump of its bytes.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class TrackBarRangeCases : public ::testing::TestWithParam<RangeCase> {};

TEST_P(TrackBarRangeCases, AppliesEachSetterInTurn) {
    const auto& c = GetParam();
    // One object for the whole case. In WidthStoredTooWide the maximum 1920 lets the minimum 621
    // in, which moves the position from 0 to 621, and 5000 is then cut to 1920.
    TrackBarRange bar(c.min, c.max, c.pos);
    for (std::size_t i = 0; i < c.ops.size(); ++i) {
        const auto& op = c.ops[i];
        SCOPED_TRACE(::testing::Message() << "operation " << i << ", value " << op.value);
        bool changed = false;
        switch (op.what) {
            case Set::Maximum:
                changed = bar.setMaximum(op.value);
                break;
            case Set::Minimum:
                changed = bar.setMinimum(op.value);
                break;
            case Set::Position:
                changed = bar.setPosition(op.value);
                break;
        }
        // The flag tells of the position, not of the bound: raising a maximum from 10 to 1920 is
        // taken and still returns false, since the position stays 0.
        EXPECT_EQ(changed, op.changed);
        EXPECT_EQ(bar.position(), op.position);
    }
    // Shows whether a bound was taken when the calls cannot: in
    // BoundChangeInsideRangeKeepsPosition both return false and leave 40, and only 30 and 60 here
    // prove that they took effect.
    EXPECT_EQ(bar.minimum(), c.expectedMin);
    EXPECT_EQ(bar.maximum(), c.expectedMax);
}

// Start-up: the sliders' designed ranges get the screen size as maximum and the window's created
// size as minimum, in that order, then the stored size as position.
INSTANTIATE_TEST_SUITE_P(
    StartUp, TrackBarRangeCases,
    ::testing::Values(RangeCase{"WidthOnWideScreen",
                                0,
                                10,
                                0,
                                {{Set::Maximum, 1920, false, 0}, {Set::Minimum, 621, true, 621}},
                                621,
                                1920},
                      RangeCase{"WidthStoredTooWide",
                                0,
                                10,
                                0,
                                {{Set::Maximum, 1920, false, 0},
                                 {Set::Minimum, 621, true, 621},
                                 {Set::Position, 5000, true, 1920}},
                                621,
                                1920},
                      RangeCase{"WidthStoredTooNarrow",
                                0,
                                10,
                                0,
                                {{Set::Maximum, 1920, false, 0},
                                 {Set::Minimum, 621, true, 621},
                                 {Set::Position, 100, false, 621}},
                                621,
                                1920},
                      // The minimum is not less than the maximum, so it is refused and stays 0.
                      RangeCase{"WidthOnNarrowScreen",
                                0,
                                10,
                                0,
                                {{Set::Maximum, 600, false, 0},
                                 {Set::Minimum, 621, false, 0},
                                 {Set::Position, 621, true, 600}},
                                0,
                                600},
                      RangeCase{"HeightOnFullHd",
                                410,
                                10000,
                                410,
                                {{Set::Maximum, 1080, false, 410},
                                 {Set::Minimum, 441, true, 441},
                                 {Set::Position, 100, false, 441}},
                                441,
                                1080},
                      RangeCase{"HeightOnScreen420",
                                410,
                                10000,
                                410,
                                {{Set::Maximum, 420, false, 410},
                                 {Set::Minimum, 441, false, 410},
                                 {Set::Position, 441, true, 420}},
                                410,
                                420},
                      // The maximum is not greater than the minimum 410, so it is refused.
                      RangeCase{"HeightOnScreen400",
                                410,
                                10000,
                                410,
                                {{Set::Maximum, 400, false, 410},
                                 {Set::Minimum, 441, true, 441},
                                 {Set::Position, 441, false, 441}},
                                441,
                                10000}),
    [](const auto& info) { return info.param.name; });

// A position outside the range is cut to the nearer bound and counts as a change only if that
// moves it: from 25, 10 gives 25 and false, 300 gives 255 and true, and 300 again gives false. A
// bound equal to the present one or to the opposite one leaves the range as it was.
INSTANTIATE_TEST_SUITE_P(
    Rules, TrackBarRangeCases,
    ::testing::Values(
        RangeCase{"OpacityClamps",
                  25,
                  255,
                  25,
                  {{Set::Position, 10, false, 25},
                   {Set::Position, 300, true, 255},
                   {Set::Position, 300, false, 255},
                   {Set::Position, 100, true, 100},
                   {Set::Position, 100, false, 100}},
                  25,
                  255},
        RangeCase{"SameBoundsIgnored",
                  0,
                  10,
                  5,
                  {{Set::Maximum, 10, false, 5}, {Set::Minimum, 0, false, 5}},
                  0,
                  10},
        RangeCase{"MaximumEqualToMinimumRefused",
                  410,
                  10000,
                  500,
                  {{Set::Maximum, 410, false, 500}},
                  410,
                  10000},
        RangeCase{
            "MinimumEqualToMaximumRefused", 0, 600, 300, {{Set::Minimum, 600, false, 300}}, 0, 600},
        RangeCase{
            "LowerMaximumPullsPositionDown", 0, 100, 80, {{Set::Maximum, 50, true, 50}}, 0, 50},
        RangeCase{
            "HigherMinimumPullsPositionUp", 0, 100, 20, {{Set::Minimum, 30, true, 30}}, 30, 100},
        RangeCase{"BoundChangeInsideRangeKeepsPosition",
                  0,
                  100,
                  40,
                  {{Set::Maximum, 60, false, 40}, {Set::Minimum, 30, false, 40}},
                  30,
                  60},
        RangeCase{"PositionOnBoundsIsKept",
                  1,
                  50,
                  1,
                  {{Set::Position, 50, true, 50},
                   {Set::Position, 1, true, 1},
                   {Set::Position, 0, false, 1}},
                  1,
                  50}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace memlet
