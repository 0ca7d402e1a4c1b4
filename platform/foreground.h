// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace memlet {

// Asks the window system to make the program the foreground application.
class Foreground {
  public:
    virtual ~Foreground() = default;
    // A rule of the program's own asks: the window manager may refuse it when the user has
    // worked elsewhere since.
    virtual void request(QWidget* window) = 0;
    // The user's own call by a key (Super+N, a desktop shortcut's command), or a focus the user
    // gave the window that a new native window carries on: asked on the user's behalf, as a
    // pager asks, which window managers follow.
    virtual void requestForUser(QWidget* window) = 0;
};

}  // namespace memlet
