// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace memlet {

// The program's command line: its options, and the arguments it reads as before (the first
// names the settings file).
struct CommandLine {
    enum class Action { Run, Toggle, Show, Hide, Help };
    Action action = Action::Run;
    QStringList arguments;
    // A usage error for the user; empty when the line is good.
    QString error;
};

// `arguments` come after the program name. "--" ends the options: what follows is an argument
// even when it starts with a dash. --help wins over any error, so it always answers.
CommandLine parseCommandLine(const QStringList& arguments);

// What --help prints.
QString usageText();

}  // namespace memlet
