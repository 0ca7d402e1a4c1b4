// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commanddispatch.h"

#include "platform/remotecommands.h"

namespace memlet {

// Turns a parsed command line into an exit status or the decision to run. Help, usage errors and a
// plain run are settled without the remote; the other actions become a single send to the running
// copy. The delivery result then picks the status, the message and whether this process starts
// shown.
Dispatch dispatchCommand(const CommandLine& line, RemoteCommands& remote) {
    using Action = CommandLine::Action;
    if (line.action == Action::Help) return {0, false, usageText()};
    // Must come before the Run test: a mistyped option alone leaves the action at Run, and the
    // program would start.
    if (!line.error.isEmpty())
        return {2, false, QStringLiteral("memlet: %1\nTry \"memlet --help\".\n").arg(line.error)};
    if (line.action == Action::Run) return {};

    // Only Toggle, Show and Hide are left here, so the last branch means Hide.
    const RemoteCommand command = line.action == Action::Toggle ? RemoteCommand::Toggle
                                  : line.action == Action::Show ? RemoteCommand::Show
                                                                : RemoteCommand::Hide;
    const bool hide = command == RemoteCommand::Hide;
    switch (remote.send(command)) {
        case RemoteCommands::Delivery::Delivered:
            return {0, false, {}};
        case RemoteCommands::Delivery::NoCopy:
            if (hide) return {0, false, {}};
            return {std::nullopt, true, {}};
        case RemoteCommands::Delivery::NoBus: {
            const QString why = QStringLiteral("memlet: a running copy cannot be reached (%1)\n")
                                    .arg(remote.lastFailure());
            // Starting is still right when none runs; when one does, its single-instance
            // warning tells the user where to click.
            if (hide) return {1, false, why};
            return {std::nullopt, true, why};
        }
        // Ends in status 1 for --toggle and --show too: no second copy is started.
        case RemoteCommands::Delivery::Failed:
            break;
    }
    return {1, false,
            QStringLiteral("memlet: the running copy did not take the command: %1\n")
                .arg(remote.lastFailure())};
}

}  // namespace memlet
