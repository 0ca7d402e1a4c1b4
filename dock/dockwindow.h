// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace memlet {

// The main window as the dock sees it: its logical geometry (which may lie mostly off screen)
// and the few window-system operations the toggle needs.
class DockWindow {
  public:
    virtual ~DockWindow() = default;
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void setLeft(int left) = 0;
    virtual void setTop(int top) = 0;
    virtual void setWindowSize(int width, int height) = 0;
    // Whether the window, or one of the program's own popups and dialogs over it, is active.
    virtual bool isActiveWindow() const = 0;
    // Hides the window and shows it again at once: the show handler runs again.
    virtual void hideAndShowAgain() = 0;
    // Runs every pending event and returns without waiting.
    virtual void processPendingEvents() = 0;
    virtual QWidget* widget() = 0;
    // The grip moved to another side: lay the content out again.
    virtual void relayout() = 0;
};

}  // namespace memlet
