// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace memlet {

// Asks the window system to make the program the foreground application.
class Foreground {
  public:
    virtual ~Foreground() = default;
    virtual void request(QWidget* window) = 0;
};

}  // namespace memlet
