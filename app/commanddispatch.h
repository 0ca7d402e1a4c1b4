// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

#include "app/commandline.h"

namespace memlet {

class RemoteCommands;

// What the program does with its command line before it builds a window.
struct Dispatch {
    // End at once with this status; none: run the program.
    std::optional<int> exitCode;
    // The program runs and slides its window in as soon as it is up (no copy was there).
    bool showAtStart = false;
    // For standard error (standard output for --help); empty when there is nothing to say.
    QString message;
};

// --toggle, --show and --hide go to the running copy; with none running, --toggle and --show
// start this one shown, and --hide has nothing to do.
Dispatch dispatchCommand(const CommandLine& line, RemoteCommands& remote);

}  // namespace memlet
