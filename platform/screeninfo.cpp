// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screeninfo.h"

namespace memlet {

bool ScreenInfo::chosenConnected() const {
    if (chosen_.isEmpty()) return true;
    for (const Monitor& m : monitors())
        if (m.name == chosen_) return true;
    return false;
}

QRect ScreenInfo::workArea() const {
    const Monitor m = current();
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

}  // namespace memlet
