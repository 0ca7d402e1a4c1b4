// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace memlet {

// The notification-area icon. Its on/off state is its own switch: it stays on while no tray
// host is running and shows as soon as one appears.
class TrayIcon {
  public:
    virtual ~TrayIcon() = default;
    virtual void setOn(bool on) = 0;
    virtual bool isOn() const = 0;

    std::function<void()> onClick;        // left button released on the icon
    std::function<void()> onDoubleClick;  // double click of any button
};

}  // namespace memlet
