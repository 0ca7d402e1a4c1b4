// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screeninfo.h"

#include <algorithm>
#include <utility>

namespace memlet {

// Chooses the monitor to work on and finds the part of it that panels leave free. An empty chosen_
// means no choice; a chosen name that is not connected makes current() fall back to the first
// monitor, and workArea() builds on that result. monitors() is asked again at each call, so the
// answers follow its present list. panelFreeArea() uses its arguments alone.
bool ScreenInfo::chosenConnected() const {
    if (chosen_.isEmpty()) return true;
    for (const Monitor& m : monitors())
        if (m.name == chosen_) return true;
    return false;
}

QRect ScreenInfo::workArea() const {
    const Monitor m = current();
    // A work area that misses the monitor leaves nothing here, and the whole monitor is used.
    const QRect free = m.workArea & m.geometry;
    return free.isEmpty() ? m.geometry : free;
}

Monitor ScreenInfo::current() const {
    const std::vector<Monitor> all = monitors();
    for (const Monitor& m : all)
        if (!chosen_.isEmpty() && m.name == chosen_) return m;
    if (!all.empty()) return all.front();
    // No screen at all (between two monitors being swapped): the designed desktop's.
    return {QString(), QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)};
}

QRect panelFreeArea(const QRect& monitor, const QSize& desktopSize, const QRect& workArea,
                    const std::vector<PanelStrut>& struts) {
    const int rw = desktopSize.width(), rh = desktopSize.height();
    QRect desk(QPoint(0, 0), desktopSize), free = monitor;
    for (const PanelStrut& strut : struts) {
        const auto& v = strut.v;
        const auto span = [](std::uint32_t from, std::uint32_t to) {
            // Capped before the cast: a huge unsigned value would turn negative as an int.
            return std::pair{int(std::min<std::uint32_t>(from, 1 << 20)),
                             int(std::min<std::uint32_t>(to, 1 << 20))};
        };
        const int left = int(v[0]), right = int(v[1]), top = int(v[2]), bottom = int(v[3]);
        // Each reserved strip as a rectangle of the desktop.
        const auto [ls, le] = span(v[4], v[5]);
        const auto [rs, re] = span(v[6], v[7]);
        const auto [ts, te] = span(v[8], v[9]);
        const auto [bs, be] = span(v[10], v[11]);
        if (left > 0) {
            desk.setLeft(std::max(desk.left(), left));
            if (monitor.intersects(QRect(0, ls, left, le - ls + 1)))
                free.setLeft(std::max(free.left(), left));
        }
        if (right > 0) {
            // QRect's right edge is inclusive: 1920 wide with 40 reserved ends at 1879.
            desk.setRight(std::min(desk.right(), rw - right - 1));
            if (monitor.intersects(QRect(rw - right, rs, right, re - rs + 1)))
                free.setRight(std::min(free.right(), rw - right - 1));
        }
        if (top > 0) {
            desk.setTop(std::max(desk.top(), top));
            if (monitor.intersects(QRect(ts, 0, te - ts + 1, top)))
                free.setTop(std::max(free.top(), top));
        }
        if (bottom > 0) {
            desk.setBottom(std::min(desk.bottom(), rh - bottom - 1));
            if (monitor.intersects(QRect(bs, rh - bottom, be - bs + 1, bottom)))
                free.setBottom(std::min(free.bottom(), rh - bottom - 1));
        }
    }
    // When the struts explain the work area, the monitor's own cut is exact. Two 1920x1080
    // monitors side by side with a 40-pixel panel under the left one give a desk of 3840x1040, yet
    // the right monitor keeps its 1080 rows. Otherwise the reported area decides.
    if (workArea.isEmpty() || desk == workArea) return free;
    return monitor & workArea;
}

}  // namespace memlet
