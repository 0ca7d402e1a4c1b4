// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

namespace memlet {

// A connected monitor: its name as the system reports it and its whole rectangle on the
// desktop (no work area subtracted), in device-independent pixels and in the display's own;
// and the part of it that the panels leave free, in device-independent pixels (empty: no panel
// is known, the whole monitor is free).
struct Monitor {
    QString name;
    QRect geometry;
    QRect deviceGeometry;
    QRect workArea = {};
    bool operator==(const Monitor&) const = default;
};

// The monitors as the display last reported them, and the one the window docks on: the chosen
// one while it is connected, the primary otherwise (an empty choice is the primary).
class ScreenInfo {
  public:
    virtual ~ScreenInfo() = default;
    // Every connected monitor, the primary first.
    virtual std::vector<Monitor> monitors() const = 0;
    // Device pixels per device-independent pixel, on the monitor in use.
    virtual double scale() const = 0;

    void choose(const QString& name) { chosen_ = name; }
    const QString& chosen() const { return chosen_; }
    // Whether the chosen monitor is the one in use: connected, or the primary asked for.
    bool chosenConnected() const;
    // The monitor in use.
    Monitor current() const;
    QRect rect() const { return current().geometry; }
    QRect deviceRect() const { return current().deviceGeometry; }
    // The monitor in use less the edges its panels reserve; the whole monitor without panels.
    QRect workArea() const;

    // Called when a monitor comes or goes, changes its geometry, or another becomes primary, and
    // when a panel appears, moves or goes.
    std::function<void()> changed;

  private:
    QString chosen_;
};

}  // namespace memlet
