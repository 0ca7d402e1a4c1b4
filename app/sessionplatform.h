// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace memlet {

// The variables of the session that decide how the window can dock.
struct SessionEnvironment {
    QByteArray waylandDisplay;  // WAYLAND_DISPLAY
    QByteArray display;         // DISPLAY
    QByteArray qpaPlatform;     // QT_QPA_PLATFORM, as the user set it
    QByteArray swaySocket;      // SWAYSOCK
    QByteArray currentDesktop;  // XDG_CURRENT_DESKTOP
    static SessionEnvironment fromProcess();
};

struct PlatformChoice {
    // The Qt platform to set before the application is built; empty: leave Qt's choice.
    QByteArray qpaPlatform;
    // Said once at start when the window cannot dock here; empty otherwise.
    QString notice;
};

// A Wayland client cannot place its window; through Xwayland it can wherever the compositor
// honours X11 positions (mutter, KWin). So a Wayland session with Xwayland uses xcb, unless the
// user chose a platform.
PlatformChoice choosePlatform(const SessionEnvironment& env);

}  // namespace memlet
