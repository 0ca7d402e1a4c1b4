// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>

class QRect;
class QWidget;

namespace memlet {

// Keeps a top-level window out of the taskbar and the pager, and on top when it asks to be. Call
// before every show: window managers drop the state of a withdrawn window, and Qt sets no such
// state for tool windows. `place` tells where the window must be, in device pixels: when the
// window manager maps it elsewhere (fluxbox centres a tool window on Qt's client leader, xfwm4
// moves a window mapped again), the place is asked for once more. Only then: icewm moves a
// window that asks again out of its taskbar's strut. Otherwise Qt is told where the window lies,
// which it may have lost track of (its popups open relative to it).
void keepOutOfTaskbar(QWidget* window, std::function<QRect()> place);

// Before a window is first shown: it is the one-pixel strip of the hidden window. A dock window
// lands exactly where it asks under the window managers tried (a normal one is pushed off the
// last column or out of a taskbar's strut), takes no focus and has no taskbar entry. False where
// the window system has no such windows (the offscreen platform).
bool markAsStrip(QWidget* window);

// Runs `clicked`, from the event loop, for a left click at the strip's place while a new strip
// window waits for its map at the end of a hide: there is no window there to take it meanwhile,
// and the click went to what lay under it. Nothing where the window system has no such windows.
void followClicksWhileStripAway(std::function<void()> clicked);
// The window has reached the strip's place at the end of a hide: until the strip's window is
// mapped, the clicks at its place are the strip's. A window manager may hold the edge's outermost
// line above a normal window (openbox).
void holdClicksForStrip(QWidget* window);
// The strip's window is mapped, or the window is shown again: the clicks at the strip's place
// are no longer the strip's.
void releaseClicksForStrip();

// Puts a top-level window at `device`, in the display's own pixels: Qt places windows in its
// device-independent pixels, rounded, and a one-pixel line at a scale of 1.25 has no such size.
void placeNative(QWidget* window, const QRect& device);

// Before a window is shown: the window manager is not to give it the focus when it maps it.
// `giveBackTo` (from activeOtherWindow) gets the focus back should the window manager focus the
// new map all the same (xfwm4 focuses every new window).
void mapWithoutFocus(QWidget* window, unsigned long giveBackTo);

// The active window of the desktop when it belongs to another program; when it is ours, the
// topmost other normal window, which the focus goes to as the window hides; else 0.
unsigned long activeOtherWindow(QWidget* ours);

// The active window of the desktop when it belongs to another program, 0 when it is one of ours
// or there is none; nothing where the window system cannot tell (the offscreen platform). The
// window system's word at once: Qt learns of a lost focus only some 400 ms later.
std::optional<unsigned long> activeWindowOfAnotherProgram();

// Whether the window system names `window`'s own native window the active one; nothing where
// it cannot tell.
std::optional<bool> namedActive(QWidget* window);

// Runs `taken` as soon as the window system has taken the focus from a window of the program
// and named another program's window the active one. Qt tells of it only after a wait of its
// own (100 ms on X11) for a window of the program to take the focus. A window of the program
// that goes away (replaced, hidden) takes no focus away. Nothing where the window system
// cannot tell; none to stop.
void followFocusTakenAway(std::function<void()> taken);

}  // namespace memlet
