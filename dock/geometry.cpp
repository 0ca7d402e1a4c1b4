// SPDX-License-Identifier: GPL-3.0-or-later
#include "dock/geometry.h"

namespace memlet {

std::optional<Edge> edgeFromIndex(int index) {
    if (index < 0 || index > 3) return std::nullopt;
    return static_cast<Edge>(index);
}

int CentredOffset(int s, int x) { return s / 2 - x / 2; }

std::optional<int> HiddenPosition(int placement, int sw, int sh, int w, int h) {
    const auto edge = edgeFromIndex(placement);
    if (!edge) return std::nullopt;
    // One pixel line, the grip's outermost, stays on the screen.
    switch (*edge) {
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
        case Edge::Right:
            return sw - w;
        case Edge::Bottom:
            return sh - h;
    }
    return std::nullopt;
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
