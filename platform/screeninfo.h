// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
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

// The edge a panel reserves, in the display's pixels, as _NET_WM_STRUT_PARTIAL gives it: left,
// right, top, bottom, then the first and last pixel of each along its edge (the older
// _NET_WM_STRUT: along the whole edge).
struct PanelStrut {
    std::array<std::uint32_t, 12> v{};
};

// What the panels leave free of `monitor` (the display's pixels) on a desktop of `desktopSize`
// whose window manager says `workArea`. That is one rectangle for the whole desktop, so a panel
// on one monitor cuts the same strip off every other; the panels' own struts say which monitor
// they are on. Where the struts do not make up the work area (fluxbox's toolbar has none), the
// work area is taken as it is. An empty work area: none was said.
QRect panelFreeArea(const QRect& monitor, const QSize& desktopSize, const QRect& workArea,
                    const std::vector<PanelStrut>& struts);

}  // namespace memlet
