// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace memlet {

// How a note's history thins as it ages: up to each age, one version per span of time (the
// newest in it), the spans counted from the epoch so that they stay put as time goes on.
struct ThinningTier {
    std::int64_t upToAgeMs;
    std::int64_t spanMs;  // 0: every version
};

inline constexpr std::int64_t kMinuteMs = 60 * 1000;
inline constexpr std::int64_t kHourMs = 60 * kMinuteMs;
inline constexpr std::int64_t kDayMs = 24 * kHourMs;

// Every version of the last hour, one per 10 minutes for a day, one per day for 90 days, one per
// month (30 days) after that.
inline constexpr ThinningTier kHistoryThinning[] = {
    {kHourMs, 0},
    {kDayMs, 10 * kMinuteMs},
    {90 * kDayMs, kDayMs},
    {INT64_MAX, 30 * kDayMs},
};

// Which of the versions made at `timesMs` (ms since the epoch, any order) the history keeps at
// `nowMs`; one flag a version. A version from the future (a clock set back) is kept.
std::vector<bool> versionsToKeep(std::span<const std::int64_t> timesMs, std::int64_t nowMs,
                                 std::span<const ThinningTier> tiers = kHistoryThinning);

}  // namespace memlet
