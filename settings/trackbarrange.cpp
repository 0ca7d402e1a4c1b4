// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/trackbarrange.h"

#include <algorithm>

namespace memlet {

// With 0 to 10 at position 4, a maximum of 8 is taken yet the result is false, as the position
// stays.
bool TrackBarRange::setMaximum(int value) {
    if (value == max_ || value <= min_) return false;
    max_ = value;
    return pullIn();
}

bool TrackBarRange::setMinimum(int value) {
    if (value == min_ || value >= max_) return false;
    min_ = value;
    return pullIn();
}

bool TrackBarRange::setPosition(int value) {
    // std::clamp needs min_ <= max_; the setters keep that by refusing a bound that meets or
    // crosses the other.
    const int clamped = std::clamp(value, min_, max_);
    if (clamped == pos_) return false;
    pos_ = clamped;
    return true;
}

bool TrackBarRange::pullIn() { return setPosition(pos_); }

}  // namespace memlet
