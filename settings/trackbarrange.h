// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace memlet {

// The track bar's own rules for its bounds and position, apart from any widget:
// - a new maximum is ignored when it equals the current one or is not greater than the minimum;
// - a new minimum is ignored when it equals the current one or is not less than the maximum;
// - after an accepted bound the position is pulled into the range;
// - a new position is clamped into [minimum, maximum].
// Each setter returns whether the position changed (the change event fires exactly then).
class TrackBarRange final {
  public:
    TrackBarRange(int min, int max, int position) : min_(min), max_(max), pos_(position) {}

    int minimum() const { return min_; }
    int maximum() const { return max_; }
    int position() const { return pos_; }

    bool setMaximum(int value);
    bool setMinimum(int value);
    bool setPosition(int value);

  private:
    bool pullIn();

    int min_;
    int max_;
    int pos_;
};

}  // namespace memlet
