// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "dock/slidepace.h"

namespace memlet {
namespace {

// The count is the whole steps elapsed plus one: 16.7 / 2.2 is 7.59, so 8 are due. A negative time
// or a zero step gives 1, and a huge time is capped.
TEST(SlidePace, StepsDueFollowTheClockFromOneAtTheStart) {
    struct Row {
        double elapsed, step;
        int due;
    };
    for (const Row& r :
         {Row{0, 2.2, 1}, Row{2.1, 2.2, 1}, Row{2.2, 2.2, 2}, Row{16.7, 2.2, 8},
          Row{134.3, 2.2, 62}, Row{-5, 2.2, 1}, Row{10, 0, 1}, Row{1e12, 1, 1000001}})
        EXPECT_EQ(stepsDue(r.elapsed, r.step), r.due) << r.elapsed << " / " << r.step;
}

TEST(SlidePace, FrameIsTheDisplaysOrSixtyHertz) {
    EXPECT_DOUBLE_EQ(frameIntervalMs(60), 1000.0 / 60);
    EXPECT_DOUBLE_EQ(frameIntervalMs(144), 1000.0 / 144);
    // Values outside a plausible range, NaN among them, fall back to 60.
    for (double nonsense : {0.0, -1.0, 1.0, 1000.0, 0.0 / 0.0})
        EXPECT_DOUBLE_EQ(frameIntervalMs(nonsense), 1000.0 / 60) << nonsense;
}

}  // namespace
}  // namespace memlet
