// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/autostart.h"
#include "platform/foreground.h"
#include "platform/globalhotkey.h"
#include "platform/instancelock.h"
#include "platform/messageboxes.h"
#include "platform/programlocation.h"
#include "platform/remotecommands.h"
#include "platform/screeninfo.h"
#include "platform/trayicon.h"

namespace memlet {

// The services the program takes from the system, one object each.
struct Platform {
    std::unique_ptr<ScreenInfo> screen;
    std::unique_ptr<ProgramLocation> location;
    std::unique_ptr<InstanceLock> instanceLock;
    std::unique_ptr<MessageBoxes> messages;
    std::unique_ptr<Autostart> autostart;
    std::unique_ptr<GlobalHotkey> hotkey;
    std::unique_ptr<Foreground> foreground;
    std::unique_ptr<TrayIcon> tray;
    std::unique_ptr<RemoteCommands> remote;
};

// The real services of this system. `autostartName` names the logon registration.
Platform makeSystemPlatform();
// The session bus alone, for a command to the running copy.
std::unique_ptr<RemoteCommands> makeSystemRemoteCommands();

}  // namespace memlet
