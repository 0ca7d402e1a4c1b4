// SPDX-License-Identifier: GPL-3.0-or-later
// The Exec= argument of the autostart entry, quoted and escaped by the Desktop Entry rules.
#include "platform/desktopentry.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

// Failures show the texts, not their bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace memlet {
namespace {

// Reads an Exec= argument back as a conforming launcher does: the string escapes of the
// value first, then the quoting, then the escaped percent sign.
QString readExecArgument(const QString& value) {
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            if (next == QLatin1Char('s'))
                unescaped += QLatin1Char(' ');
            else if (next == QLatin1Char('n'))
                unescaped += QLatin1Char('\n');
            else if (next == QLatin1Char('t'))
                unescaped += QLatin1Char('\t');
            else if (next == QLatin1Char('r'))
                unescaped += QLatin1Char('\r');
            else if (next == QLatin1Char('\\'))
                unescaped += QLatin1Char('\\');
            else
                return QStringLiteral("<bad string escape>");
        } else {
            unescaped += value[i];
        }
    }
    QString argument;
    if (unescaped.startsWith(QLatin1Char('"'))) {
        if (unescaped.size() < 2 || !unescaped.endsWith(QLatin1Char('"')))
            return QStringLiteral("<unbalanced quote>");
        for (qsizetype i = 1; i + 1 < unescaped.size(); ++i) {
            QChar c = unescaped[i];
            if (c == QLatin1Char('\\')) {
                c = unescaped[++i];
                if (!QStringLiteral("\"`$\\").contains(c))
                    return QStringLiteral("<bad quote escape>");
            } else if (QStringLiteral("\"`$").contains(c)) {
                return QStringLiteral("<unescaped quote character>");
            }
            argument += c;
        }
    } else {
        argument = unescaped;
    }
    QString result;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        if (argument[i] == QLatin1Char('%')) {
            if (i + 1 >= argument.size() || argument[i + 1] != QLatin1Char('%'))
                return QStringLiteral("<field code>");
            ++i;
        }
        result += argument[i];
    }
    return result;
}

struct Row {
    const char* name;
    QString path;
    QString exec;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"plain", "/usr/bin/memlet", "/usr/bin/memlet"},
        {"space", "/opt/my notes/memlet", R"("/opt/my notes/memlet")"},
        {"double_quote", R"(/opt/a"b/memlet)", R"("/opt/a\\"b/memlet")"},
        {"backslash", R"(/opt/a\b/memlet)", R"("/opt/a\\\\b/memlet")"},
        {"dollar", "/opt/$HOME/memlet", R"("/opt/\\$HOME/memlet")"},
        {"backtick", "/opt/`id`/memlet", R"("/opt/\\`id\\`/memlet")"},
        {"percent", "/opt/100%/memlet", "/opt/100%%/memlet"},
        {"percent_quoted", "/opt/100 %/memlet", R"("/opt/100 %%/memlet")"},
        {"single_quote", "/opt/it's/memlet", R"("/opt/it's/memlet")"},
        {"tab", "/opt/a\tb/memlet", R"("/opt/a\tb/memlet")"},
        {"newline", "/opt/a\nb/memlet", R"("/opt/a\nb/memlet")"},
        {"shell_characters", "/opt/<a>~|&;*?#()/memlet", R"("/opt/<a>~|&;*?#()/memlet")"},
        {"cyrillic", "/home/юзер/Заметки/memlet", "/home/юзер/Заметки/memlet"},
        {"equals_and_comma", "/opt/a=b,c/memlet", "/opt/a=b,c/memlet"},
        {"empty", "", R"("")"},
    };
    return table;
}

class DesktopExecArgument : public ::testing::TestWithParam<Row> {};

TEST_P(DesktopExecArgument, QuotesAndEscapesByTheRules) {
    EXPECT_EQ(desktopExecArgument(GetParam().path), GetParam().exec);
}

TEST_P(DesktopExecArgument, ReadsBackAsThePath) {
    EXPECT_EQ(readExecArgument(desktopExecArgument(GetParam().path)), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Paths, DesktopExecArgument, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopExecArgument, EveryReservedCharacterAloneForcesQuotes) {
    for (QChar c : QStringLiteral(" \t\n\"'\\><~|&;$*?#()`")) {
        const QString exec = desktopExecArgument(QStringLiteral("/a") + c + QStringLiteral("b"));
        EXPECT_TRUE(exec.startsWith(QLatin1Char('"')) && exec.endsWith(QLatin1Char('"')))
            << "character " << int(c.unicode()) << ": " << exec.toStdString();
    }
}

TEST(AutostartEntry, NamesTheProgramByItsQuotedPath) {
    const QString entry = autostartEntry(QStringLiteral("/opt/my notes/memlet"));
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    const QStringList lines = entry.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Exec="))),
              QStringList{QStringLiteral(R"(Exec="/opt/my notes/memlet")")});
    EXPECT_TRUE(lines.contains(QStringLiteral("Type=Application")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Name=Memlet2")));
}

}  // namespace
}  // namespace memlet
