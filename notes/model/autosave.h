// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace memlet {

// When the next autosave is due, in milliseconds, `sinceFirstChange` ms after the first edit
// that is not saved yet: a short idle time after the last edit, but never later than the
// longest wait after the first, so that steady typing is saved too.
int autosaveDelay(qint64 sinceFirstChange);

// Saves the current note a short idle time after the user's last edit. One single-shot timer,
// started by an edit: nothing runs while nobody types.
class AutoSave final : public QObject {
    Q_OBJECT
  public:
    static constexpr int kIdleMs = 1000;
    static constexpr int kLongestMs = 1900;  // with the write itself, within 2 s

    AutoSave(std::function<void()> save, QObject* parent);

    // The user changed the text.
    void changed();
    // The text was saved or replaced some other way: nothing is due.
    void cancel();
    bool pending() const { return timer_.isActive(); }
    const QTimer& timer() const { return timer_; }

  private:
    std::function<void()> save_;
    QTimer timer_;
    QElapsedTimer sinceFirstChange_;
};

}  // namespace memlet
