// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/model/autosave.h"

#include <gtest/gtest.h>

namespace memlet {
namespace {

// The wait after an edit: the idle time while the first unsaved edit is recent, then whatever is
// left of the longest wait, so that no edit waits longer than that for its save.
TEST(AutosaveDelay, IdleTimeThenWhatIsLeftOfTheLongestWait) {
    struct Row {
        qint64 sinceFirst;
        int delay;
    };
    const Row rows[] = {
        {0, AutoSave::kIdleMs},
        {-5, AutoSave::kIdleMs},  // a clock that went back
        {AutoSave::kLongestMs - AutoSave::kIdleMs, AutoSave::kIdleMs},
        {AutoSave::kLongestMs - 300, 300},
        {AutoSave::kLongestMs, 0},
        {AutoSave::kLongestMs + 5000, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(autosaveDelay(row.sinceFirst), row.delay) << row.sinceFirst;
    EXPECT_LE(AutoSave::kLongestMs, 2000);
}

}  // namespace
}  // namespace memlet
