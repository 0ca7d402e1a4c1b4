// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/model/autosave.h"

#include <algorithm>

namespace memlet {

int autosaveDelay(qint64 sinceFirstChange) {
    const qint64 left = AutoSave::kLongestMs - std::max<qint64>(sinceFirstChange, 0);
    return static_cast<int>(std::clamp<qint64>(left, 0, AutoSave::kIdleMs));
}

AutoSave::AutoSave(std::function<void()> save, QObject* parent)
    : QObject(parent), save_(std::move(save)) {
    timer_.setSingleShot(true);
    // The longest wait is a promise about what a crash can lose: no coarse slack on top of it.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { save_(); });
}

void AutoSave::changed() {
    if (!timer_.isActive()) sinceFirstChange_.start();
    timer_.start(autosaveDelay(sinceFirstChange_.elapsed()));
}

void AutoSave::cancel() { timer_.stop(); }

}  // namespace memlet
