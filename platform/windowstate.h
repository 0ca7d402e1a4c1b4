#pragma once

#include <functional>

class QRect;
class QWidget;

namespace memlet {

// Keeps a top-level window out of the taskbar and the pager, and on top when it asks to be. Call before every show: window
// managers drop the state of a withdrawn window, and Qt sets no such state for tool windows.
// `geometry` tells where the window must be once mapped: some window managers (xfwm4) place a
// window again when it is mapped anew, so it is asked for once more at the map.
void keepOutOfTaskbar(QWidget* window, std::function<QRect()> geometry);

// Before a window is shown: the window manager is not to give it the focus when it maps it.
// `giveBackTo` (from activeOtherWindow) gets the focus back should the window manager focus the
// new map all the same (xfwm4 focuses every new window).
void mapWithoutFocus(QWidget* window, unsigned long giveBackTo);

// The active window of the desktop when it belongs to another program; when it is ours, the
// topmost other normal window, which the focus goes to as the window hides; else 0.
unsigned long activeOtherWindow(QWidget* ours);

}  // namespace memlet
