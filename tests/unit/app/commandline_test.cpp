// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include <gtest/gtest.h>

namespace memlet {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, OptionsAndArguments) {
    struct Row {
        QStringList in;
        Action action;
        QStringList arguments;
        bool error;
    };
    const QString toggle = QStringLiteral("--toggle"), show = QStringLiteral("--show"),
                  hide = QStringLiteral("--hide"), help = QStringLiteral("--help");
    const QString work = QStringLiteral("work");
    for (const Row& r : {
             Row{{}, Action::Run, {}, false},
             Row{{work}, Action::Run, {work}, false},
             Row{{work, QStringLiteral("more")},
                 Action::Run,
                 {work, QStringLiteral("more")},
                 false},
             Row{{toggle}, Action::Toggle, {}, false},
             Row{{show}, Action::Show, {}, false},
             Row{{hide}, Action::Hide, {}, false},
             // The settings file may come before or after the option.
             Row{{work, toggle}, Action::Toggle, {work}, false},
             Row{{toggle, work}, Action::Toggle, {work}, false},
             // The same option twice is still one command; two different ones are an error.
             Row{{toggle, toggle}, Action::Toggle, {}, false},
             Row{{show, hide}, Action::Hide, {}, true},
             // A mistyped option is refused, not taken as a settings file.
             Row{{QStringLiteral("--togle")}, Action::Run, {}, true},
             Row{{QStringLiteral("-x"), work}, Action::Run, {work}, true},
             // "--" ends the options; a lone dash is an argument.
             Row{{QStringLiteral("--"), QStringLiteral("--toggle")}, Action::Run, {toggle}, false},
             Row{{QStringLiteral("-")}, Action::Run, {QStringLiteral("-")}, false},
             // Help always answers, whatever else is wrong.
             Row{{help}, Action::Help, {}, false},
             Row{{QStringLiteral("-h")}, Action::Help, {}, false},
             Row{{QStringLiteral("--bad"), show, hide, help}, Action::Help, {}, false},
             Row{{QStringLiteral("--"), help}, Action::Run, {help}, false},
         }) {
        const CommandLine line = parseCommandLine(r.in);
        const QString name = r.in.join(QLatin1Char(' '));
        EXPECT_EQ(line.action, r.action) << name.toStdString();
        EXPECT_EQ(line.arguments, r.arguments) << name.toStdString();
        EXPECT_EQ(!line.error.isEmpty(), r.error) << name.toStdString();
    }
}

TEST(CommandLine, ErrorNamesTheUnknownOption) {
    EXPECT_EQ(parseCommandLine({QStringLiteral("--togle")}).error,
              QStringLiteral("unknown option --togle"));
}

TEST(CommandLine, HelpListsEveryOption) {
    const QString text = usageText();
    for (const char* option : {"--toggle", "--show", "--hide", "--help", "io.github.memlet.Memlet"})
        EXPECT_TRUE(text.contains(QLatin1String(option))) << option;
}

}  // namespace
}  // namespace memlet
