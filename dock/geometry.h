// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace memlet {

// The docking edge: the selected index of the edge list. Anything outside 0..3 is no edge.
enum class Edge { Left = 0, Top = 1, Right = 2, Bottom = 3 };

std::optional<Edge> edgeFromIndex(int index);

// Each value halved on its own, remainders dropped: CentredOffset(1080, 441) == 320.
int CentredOffset(int s, int x);

// The docking coordinate (left for left/right, top for top/bottom) of the hidden and the shown
// window; none for an index outside 0..3.
std::optional<int> HiddenPosition(int placement, int sw, int sh, int w, int h);
std::optional<int> ShownPosition(int placement, int sw, int sh, int w, int h);

// One test of a slide loop: the docking coordinate after the next move of `step` pixels, or
// nothing when the loop stops (it stops short of the target by at least one pixel and at most
// one step; the caller then sets the exact position).
std::optional<int> nextShowStep(int placement, int pos, int step, int sw, int sh, int w, int h);
std::optional<int> nextHideStep(int placement, int pos, int step, int sw, int sh, int w, int h);
// The same towards a given target: the shown or the hidden docking coordinate.
std::optional<int> nextShowStepTo(int placement, int pos, int step, int target);
std::optional<int> nextHideStepTo(int placement, int pos, int step, int target);

// A rectangle on the monitor, from its origin.
struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

// Where the window lies at edge `placement` of a monitor sw x sh whose panels leave `free`
// (the whole monitor without panels): the hidden window at the monitor's own edge, where a
// click reaches the strip; the shown one against the panels' inner side; both centred along
// the edge within the free part. A window larger than the free part is cut to it, its size
// setting unchanged. With no panel this is the position of the rules above. None for an index
// outside 0..3.
std::optional<Box> dockedBox(int placement, bool shown, int sw, int sh, Box free, int w, int h);

}  // namespace memlet
