// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11atoms.h"
#include "platform/linux/x11hotkey.h"
#include "platform/platform.h"

namespace memlet {

// Assembles the platform services for Linux: factories make all of them but the hot key, whose
// class is built directly. The requests for the X11 atoms go out before the first service is made,
// so the server can work on them while the rest is constructed.
std::unique_ptr<ScreenInfo> makeQtScreenInfo();
std::unique_ptr<ProgramLocation> makeProcProgramLocation();
std::unique_ptr<InstanceLock> makeFlockInstanceLock();
std::unique_ptr<MessageBoxes> makeQtMessageBoxes();
std::unique_ptr<Autostart> makeXdgAutostart(const QString& name);
std::unique_ptr<Foreground> makeQtForeground();
std::unique_ptr<TrayIcon> makeQtTrayIcon();
std::unique_ptr<RemoteCommands> makeDBusRemoteCommands();

std::unique_ptr<RemoteCommands> makeSystemRemoteCommands() { return makeDBusRemoteCommands(); }

Platform makeSystemPlatform() {
    // Answered while the window is being built, they are at hand when it maps.
    internX11AtomsAhead();
    Platform p;
    p.screen = makeQtScreenInfo();
    p.location = makeProcProgramLocation();
    p.instanceLock = makeFlockInstanceLock();
    p.messages = makeQtMessageBoxes();
    p.autostart = makeXdgAutostart(QStringLiteral("Memlet2"));
    // Construction needs no X connection; a missing one shows when a key is registered, as false
    // with lastFailure() set.
    p.hotkey = std::make_unique<X11Hotkey>();
    p.foreground = makeQtForeground();
    p.tray = makeQtTrayIcon();
    p.remote = makeSystemRemoteCommands();
    return p;
}

}  // namespace memlet
