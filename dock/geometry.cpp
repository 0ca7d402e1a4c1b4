// SPDX-License-Identifier: GPL-3.0-or-later
#include "dock/geometry.h"

#include <algorithm>

namespace memlet {

// The range test comes before the cast, so the switches below see only the four named edges; -1 or
// 4 gives nullopt.
std::optional<Edge> edgeFromIndex(int index) {
    if (index < 0 || index > 3) return std::nullopt;
    return static_cast<Edge>(index);
}

// Not the same as (s - x) / 2: 1080 and 441 give 540 - 220, one more than that form. Negative when
// x is the larger, so an oversized window sticks out at both ends.
int CentredOffset(int s, int x) { return s / 2 - x / 2; }

std::optional<int> HiddenPosition(int placement, int sw, int sh, int w, int h) {
    const auto edge = edgeFromIndex(placement);
    if (!edge) return std::nullopt;
    // One pixel line, the grip's outermost, stays on the screen.
    switch (*edge) {
        // A window 621 wide starts at -620, which puts its last column on column 0 of the monitor.
        case Edge::Left:
            return 1 - w;
        case Edge::Top:
            return 1 - h;
        case Edge::Right:
            return sw - 1;
        case Edge::Bottom:
            return sh - 1;
    }
    return std::nullopt;
}

std::optional<int> ShownPosition(int placement, int sw, int sh, int w, int h) {
    const auto edge = edgeFromIndex(placement);
    if (!edge) return std::nullopt;
    switch (*edge) {
        case Edge::Left:
            return 0;
        case Edge::Top:
            return 0;
        // Negative for a window wider than the monitor, which then sticks out on the far side.
        case Edge::Right:
            return sw - w;
        case Edge::Bottom:
            return sh - h;
    }
    return std::nullopt;
}

// Showing moves right or down from the left and top edges, left or up from the others. With step
// 10 and target 0, a window at -20 goes to -10 and the next call ends the loop there.
std::optional<int> nextShowStepTo(int placement, int pos, int step, int target) {
    const auto edge = edgeFromIndex(placement);
    if (!edge) return std::nullopt;
    if (*edge == Edge::Left || *edge == Edge::Top) {
        if (pos < target - step) return pos + step;
    } else if (pos > target + step) {
        return pos - step;
    }
    return std::nullopt;
}

// The directions of showing, reversed: with step 10 and target -620, a window at 0 stops at -610.
std::optional<int> nextHideStepTo(int placement, int pos, int step, int target) {
    const auto edge = edgeFromIndex(placement);
    if (!edge) return std::nullopt;
    if (*edge == Edge::Left || *edge == Edge::Top) {
        if (pos > target + step) return pos - step;
    } else if (pos < target - step) {
        return pos + step;
    }
    return std::nullopt;
}

std::optional<Box> dockedBox(int placement, bool shown, int sw, int sh, Box free, int w, int h) {
    const auto edge = edgeFromIndex(placement);
    if (!edge) return std::nullopt;
    // Panels that leave nothing free are not believed: the whole monitor is taken instead.
    if (free.width <= 0 || free.height <= 0) free = {0, 0, sw, sh};
    // Only what the panels take is cut: a window larger than a bare monitor sticks out as ever.
    if (free.width < sw) w = std::min(w, free.width);
    // Each dimension is cut on its own: on a 1920x1080 monitor with 1040 rows free the height is
    // limited to 1040, while a width of 2000 stays.
    if (free.height < sh) h = std::min(h, free.height);
    Box box{0, 0, w, h};
    const bool vertical = *edge == Edge::Left || *edge == Edge::Right;
    if (vertical)
        box.top = free.top + CentredOffset(free.height, h);
    else
        box.left = free.left + CentredOffset(free.width, w);
    // Refers to the coordinate across the edge; the other one keeps its centred value from here
    // on.
    int& docking = vertical ? box.left : box.top;
    if (!shown) {
        // Takes the monitor's full size but the cut w and h, so the one visible line is that of
        // the window as it is really sized. The index passed the test above, so there is a value
        // to dereference.
        docking = *HiddenPosition(placement, sw, sh, w, h);
        return box;
    }
    switch (*edge) {
        case Edge::Left:
            docking = free.left;
            break;
        case Edge::Top:
            docking = free.top;
            break;
        case Edge::Right:
            docking = free.left + free.width - w;
            break;
        case Edge::Bottom:
            docking = free.top + free.height - h;
            break;
    }
    return box;
}

// Both loops stop while still at least one pixel short of the target, so a move never lands on
// or passes it; the strict comparisons below are what guarantee that.
std::optional<int> nextShowStep(int placement, int pos, int step, int sw, int sh, int w, int h) {
    const auto edge = edgeFromIndex(placement);
    if (!edge) return std::nullopt;
    switch (*edge) {
        case Edge::Left:
        case Edge::Top:
            if (pos < -step) return pos + step;
            break;
        // On a 1920 monitor a 621 wide window slides from 1919 towards 1299 and stops at 1309 with
        // step 10.
        case Edge::Right:
            if (pos > sw - w + step) return pos - step;
            break;
        case Edge::Bottom:
            if (pos > sh - h + step) return pos - step;
            break;
    }
    return std::nullopt;
}

std::optional<int> nextHideStep(int placement, int pos, int step, int sw, int sh, int w, int h) {
    const auto edge = edgeFromIndex(placement);
    if (!edge) return std::nullopt;
    switch (*edge) {
        case Edge::Left:
            if (pos > 1 - w + step) return pos - step;
            break;
        case Edge::Top:
            if (pos > 1 - h + step) return pos - step;
            break;
        // The way back, from 1299 towards 1919, stops at 1909.
        case Edge::Right:
            if (pos < sw - 1 - step) return pos + step;
            break;
        case Edge::Bottom:
            if (pos < sh - 1 - step) return pos + step;
            break;
    }
    return std::nullopt;
}

}  // namespace memlet
