// SPDX-License-Identifier: GPL-3.0-or-later
// The autostart entry's text: the Exec= argument and the TryExec= path, escaped by the Desktop
// Entry rules, and the program an entry names, read back as launchers read it.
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
    // The passes must run in this order. For Exec="/opt/\\$HOME/memlet" the first turns the two
    // backslashes into one, the second drops the quotes and the backslash before the dollar, and
    // /opt/$HOME/memlet is left. A broken rule returns a text in angle brackets, which equals no
    // path in rows(), so the failed comparison shows which rule it was.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            // Steps over the second character of the pair, so that it can't start an escape of its
            // own: four backslashes give two, not three.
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
            // Also takes a backslash at the very end, which has no character after it to form an
            // escape with.
            unescaped += value[i];
        }
    }
    QString argument;
    if (unescaped.startsWith(QLatin1Char('"'))) {
        // The size test is for a lone quote character, which both starts and ends with a quote.
        if (unescaped.size() < 2 || !unescaped.endsWith(QLatin1Char('"')))
            return QStringLiteral("<unbalanced quote>");
        for (qsizetype i = 1; i + 1 < unescaped.size(); ++i) {
            QChar c = unescaped[i];
            if (c == QLatin1Char('\\')) {
                c = unescaped[++i];
                // Inside quotes a backslash may stand only before a double quote, a backtick, a
                // dollar or another backslash. This is stricter than execProgram(), which keeps a
                // backslash that escapes nothing.
                if (!QStringLiteral("\"`$\\").contains(c))
                    return QStringLiteral("<bad quote escape>");
            } else if (QStringLiteral("\"`$").contains(c)) {
                // These characters need a backslash inside quotes. A backslash itself is already
                // handled by the branch above.
                return QStringLiteral("<unescaped quote character>");
            }
            argument += c;
        }
    } else {
        // Reserved characters without quotes are not noticed here;
        // EveryReservedCharacterAloneForcesQuotes covers them.
        argument = unescaped;
    }
    QString result;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        if (argument[i] == QLatin1Char('%')) {
            // Only a doubled percent sign is text: "100%%" reads as "100%", while "%U" or a
            // percent sign at the end is reported as a field code.
            if (i + 1 >= argument.size() || argument[i + 1] != QLatin1Char('%'))
                return QStringLiteral("<field code>");
            // Skips the first sign of the pair, so the line below appends the second one once.
            ++i;
        }
        result += argument[i];
    }
    return result;
}

struct Row {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores: "double_quote", not "double quote".
    const char* name;
    QString path;
    QString exec;
};

// Shows a row by its name in gtest's output; without it gtest would print the struct's raw bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// The table is built on the first call, so it is ready when the INSTANTIATE line below asks for
// it, with no dependence on the order in which globals are set up.
const std::vector<Row>& rows() {
    // One backslash in a path becomes four: the quoting doubles it, then the string escapes double
    // both. A dollar gets one backslash from the quoting, which the string escapes make two. A tab
    // forces quotes but is only written as \t, and a percent sign is doubled without forcing
    // quotes. The empty path gives a pair of quotes, so there is still an argument.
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

// Reads back with the strict reader above, not the program's own, so a mistake that
// desktopExecArgument() and execProgram() share would still show.
TEST_P(DesktopExecArgument, ReadsBackAsThePath) {
    EXPECT_EQ(readExecArgument(desktopExecArgument(GetParam().path)), GetParam().path);
}

TEST_P(DesktopExecArgument, TheProgramsOwnReaderFindsThePath) {
    EXPECT_EQ(execProgram(desktopExecArgument(GetParam().path)), GetParam().path);
    // The whole entry has a TryExec line, which entryProgram() prefers, so this checks the plain
    // string form of the path, while the line above checks the quoted one.
    EXPECT_EQ(entryProgram(autostartEntry(GetParam().path)), GetParam().path);
}

// The suite's name gets the prefix "Paths/", which keeps it apart from the plain TEST below that
// also uses the name DesktopExecArgument.
INSTANTIATE_TEST_SUITE_P(Paths, DesktopExecArgument, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopExecArgument, EveryReservedCharacterAloneForcesQuotes) {
    // One reserved character per path, as in "/a;b": in a path with several, one that is wrongly
    // left out could hide behind another that forces the quotes.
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
    // The "^" keeps the TryExec line out of this filter. Comparing with a list of one item also
    // fails on a second Exec line.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Exec="))),
              QStringList{QStringLiteral(R"(Exec="/opt/my notes/memlet")")});
    // A plain path, no quotes: a session tests that this file is there before it runs Exec.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^TryExec="))),
              QStringList{QStringLiteral("TryExec=/opt/my notes/memlet")});
    EXPECT_TRUE(lines.contains(QStringLiteral("Type=Application")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Name=Memlet2")));
}

// TryExec= is a string value: the string escapes alone, no quotes and no field codes.
TEST(DesktopStringValue, EscapesOnlyWhatAStringValueMust) {
    struct Case {
        const char* name;
        QString text;
        QString value;
    };
    // A backslash is doubled once here, where Exec needs four, and quotes, percent and dollar
    // signs stay as they are.
    const std::vector<Case> cases = {
        {"plain", "/usr/bin/memlet", "/usr/bin/memlet"},
        {"space and quotes", R"(/opt/it's "my" notes/memlet)", R"(/opt/it's "my" notes/memlet)"},
        {"percent and dollar", "/opt/100%/$HOME/memlet", "/opt/100%/$HOME/memlet"},
        {"backslash", R"(/opt/a\b/memlet)", R"(/opt/a\\b/memlet)"},
        {"line breaks and tab", "/opt/a\nb\rc\td/memlet", R"(/opt/a\nb\rc\td/memlet)"},
        {"trailing blank, which readers keep", "/opt/x/memlet ", "/opt/x/memlet "},
        {"cyrillic", "/home/юзер/Заметки/memlet", "/home/юзер/Заметки/memlet"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktopStringValue(c.text), c.value) << c.name;
        // The entry has no Exec line to fall back on, so the path can only come from TryExec. The
        // value ends the text without a line break, which also tests that the trailing blank
        // survives.
        EXPECT_EQ(entryProgram(QStringLiteral("[Desktop Entry]\nTryExec=") + c.value), c.text)
            << c.name;
    }
}

// Entries written by hand or by an older version: the program as a launcher would run it.
TEST(ExecProgram, ReadsTheFirstArgumentAsALauncherDoes) {
    struct Case {
        const char* name;
        QString exec;
        QString program;
    };
    // String escapes are undone before the text is split, so /opt/my\snotes/memlet without quotes
    // ends at the blank and gives "/opt/my". Inside quotes c\\\\d becomes c\\d and then c\d, while
    // a\\b becomes a\b and stays so, because the b needs no escape. An unclosed quote gives an
    // empty program, not a guess at the path.
    const std::vector<Case> cases = {
        {"with arguments and a field code", "/usr/bin/memlet --show %U", "/usr/bin/memlet"},
        {"bare name", "memlet", "memlet"},
        {"blanks before it", " \t/usr/bin/memlet", "/usr/bin/memlet"},
        {"quoted, then an argument", R"("/opt/my notes/memlet" notes.ini)", "/opt/my notes/memlet"},
        {"escapes inside quotes", R"("/opt/\\"a\\$b\\`c\\\\d/memlet")", R"(/opt/"a$b`c\d/memlet)"},
        {"a backslash that escapes nothing", R"("/opt/a\\b/memlet")", R"(/opt/a\b/memlet)"},
        {"\\s for a blank inside quotes", R"("/opt/my\snotes/memlet")", "/opt/my notes/memlet"},
        {"\\s for a blank that parts arguments", R"(/opt/my\snotes/memlet)", "/opt/my"},
        {"single quotes, as GLib reads them", "'/opt/my notes/memlet' -x", "/opt/my notes/memlet"},
        {"quoted piece inside a word", R"(/opt/"my notes"/memlet)", "/opt/my notes/memlet"},
        {"escaped percent", "/opt/100%%/memlet", "/opt/100%/memlet"},
        {"a wrapper program", "env LANG=C /usr/bin/memlet", "env"},
        {"empty", "", ""},
        {"blanks only", "   ", ""},
        {"unclosed double quote", R"("/opt/my notes/memlet)", ""},
        {"unclosed single quote", "'/opt/my notes/memlet", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(execProgram(c.exec), c.program) << c.name;
}

TEST(EntryProgram, TakesTryExecOverExecAndReadsOnlyTheEntryGroup) {
    struct Case {
        const char* name;
        const char* file;
        const char* program;
    };
    // TryExec wins wherever it stands: with "Exec=env X=1 /a/memlet" before it the answer is
    // /a/memlet, not env. Keys count only inside [Desktop Entry], so an Exec before that group or
    // in an action's group is passed over, and "Exec[de]" is a different key from "Exec".
    const std::vector<Case> cases = {
        {"the program's own entry", "[Desktop Entry]\nTryExec=/a/memlet\nExec=/a/memlet\n",
         "/a/memlet"},
        {"TryExec names what must be there",
         "[Desktop Entry]\nExec=env X=1 /a/memlet\nTryExec=/a/memlet\n", "/a/memlet"},
        {"no TryExec: Exec's program", "[Desktop Entry]\nType=Application\nExec=/a/memlet %U\n",
         "/a/memlet"},
        {"empty TryExec counts as none", "[Desktop Entry]\nTryExec=\nExec=/a/memlet\n",
         "/a/memlet"},
        {"blanks round the equals sign", "[Desktop Entry]\nExec = /a/memlet\n", "/a/memlet"},
        {"CRLF line ends", "[Desktop Entry]\r\nExec=/a/memlet\r\n", "/a/memlet"},
        {"comments and translated keys",
         "# Exec=/x\n[Desktop Entry]\n#Exec=/y\nExec[de]=/z\nExec=/a/memlet\n", "/a/memlet"},
        {"an action's Exec is not the entry's",
         "[Desktop Entry]\nExec=/a/memlet\n[Desktop Action hide]\nExec=/b/other\n", "/a/memlet"},
        {"keys before any group", "Exec=/b/other\n[Desktop Entry]\nName=Memlet2\n", ""},
        {"no program", "[Desktop Entry]\nName=Memlet2\n", ""},
        {"not a desktop file", "garbage", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entryProgram(QString::fromUtf8(c.file)), QString::fromUtf8(c.program)) << c.name;
}

}  // namespace
}  // namespace memlet
