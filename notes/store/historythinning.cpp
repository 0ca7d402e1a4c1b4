// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/historythinning.h"

#include <map>
#include <utility>

namespace memlet {
namespace {

// Groups versions by age tier and time span, then flags the newest of each group. Rounding down
// makes -1 / 10 give -1, not 0, so spans on either side of the epoch stay apart.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::vector<bool> versionsToKeep(std::span<const std::int64_t> timesMs, std::int64_t nowMs,
                                 std::span<const ThinningTier> tiers) {
    std::vector<bool> keep(timesMs.size(), false);
    // (tier, span) -> the newest version in it.
    std::map<std::pair<std::size_t, std::int64_t>, std::size_t> newest;
    for (std::size_t i = 0; i < timesMs.size(); ++i) {
        const std::int64_t age = nowMs - timesMs[i];
        std::size_t tier = 0;
        while (tier < tiers.size() && age > tiers[tier].upToAgeMs) ++tier;
        // The check against tiers.size() must precede the read of tiers[tier]; a version older
        // than every tier is kept.
        if (age < 0 || tier == tiers.size() || tiers[tier].spanMs <= 0) {
            keep[i] = true;
            continue;
        }
        const auto key = std::pair{tier, floorDiv(timesMs[i], tiers[tier].spanMs)};
        const auto [it, inserted] = newest.try_emplace(key, i);
        // Of equal times, the one with the lower index stays.
        if (!inserted && timesMs[i] > timesMs[it->second]) it->second = i;
    }
    for (const auto& [key, index] : newest) keep[index] = true;
    return keep;
}

}  // namespace memlet
