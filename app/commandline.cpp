// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

namespace memlet {

// Sorts the arguments in one pass into an action, plain arguments and the first usage error, and
// supplies the help text. Nothing is printed here: an error is only recorded in the result, so the
// caller must look at it before it trusts the action. --help is remembered during the pass and
// applied after it.
CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine line;
    bool help = false;
    bool optionsEnded = false;
    for (const QString& a : arguments) {
        // A lone "-" is a plain argument. After "--" everything is: "-- --show" yields the
        // argument "--show" and leaves the action at Run.
        if (optionsEnded || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            line.arguments << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Left unset on purpose of the branches below: each one either assigns it or continues the
        // loop.
        CommandLine::Action action;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            help = true;
            continue;
        } else if (a == QLatin1String("--toggle")) {
            action = CommandLine::Action::Toggle;
        } else if (a == QLatin1String("--show")) {
            action = CommandLine::Action::Show;
        } else if (a == QLatin1String("--hide")) {
            action = CommandLine::Action::Hide;
        } else {
            // A mistyped option must not become a settings file named after it.
            if (line.error.isEmpty()) line.error = QStringLiteral("unknown option %1").arg(a);
            // The scan goes on after an error, so a later --help is still found.
            continue;
        }
        // Repeating one option is fine. "--show --hide" sets the error, though the action still
        // becomes Hide.
        if (line.action != CommandLine::Action::Run && line.action != action &&
            line.error.isEmpty())
            line.error = QStringLiteral("--toggle, --show and --hide exclude each other");
        line.action = action;
    }
    // Done after the loop, so the position of --help does not matter: "--bogus --help" ends as
    // Help without an error.
    if (help) {
        line.action = CommandLine::Action::Help;
        line.error.clear();
    }
    return line;
}

QString usageText() {
    return QStringLiteral(
        "Usage: memlet [option] [settings file]\n"
        "A notes window docked at an edge of the screen.\n"
        "\n"
        "  --toggle   slide the running copy's window in, or out when it is shown\n"
        "             (start the program shown when no copy runs)\n"
        "  --show     slide the window in (start the program shown when no copy runs)\n"
        "  --hide     slide the window out\n"
        "  -h, --help show this text\n"
        "\n"
        "A settings file named on the line takes the place of the program's name + .ini.\n"
        "Bind a desktop shortcut (Super+N) to \"memlet --toggle\" where the program cannot\n"
        "grab the key itself, as in a Wayland session. The running copy offers the same\n"
        "commands on the session bus: io.github.memlet.Memlet, object /io/github/memlet/Memlet,\n"
        "methods Toggle, Show and Hide.\n");
}

}  // namespace memlet
