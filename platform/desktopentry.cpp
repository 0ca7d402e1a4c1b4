// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktopentry.h"

#include <QStringList>

namespace memlet {

namespace {

// Builds the desktop entry that starts the program at logon, and reads back from such an entry the
// program it names. An Exec value carries two layers of escaping, argument quoting first and
// string-value escapes over it, and the reader takes them off in reverse order. TryExec carries
// only the string layer.
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Undoes the string escapes of a value; an unknown escape is kept as it stands, as GLib does.
QString readStringValue(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is copied as it is.
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const QChar next = value[++i];
        if (next == QLatin1Char('s'))
            text += QLatin1Char(' ');
        else if (next == QLatin1Char('n'))
            text += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            text += QLatin1Char('\t');
        else if (next == QLatin1Char('r'))
            text += QLatin1Char('\r');
        else if (next == QLatin1Char('\\'))
            text += QLatin1Char('\\');
        else
            text += QLatin1Char('\\') + QString(next);
    }
    return text;
}

}  // namespace

QString desktopExecArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument must be written as a pair of quotes, or it would vanish from the command
    // line.
    bool needsQuotes = argument.isEmpty();
    for (QChar c : argument) {
        if (reserved.contains(c)) {
            needsQuotes = true;
            break;
        }
    }
    QString quoted;
    if (needsQuotes) {
        quoted += QLatin1Char('"');
        for (QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        quoted += QLatin1Char('"');
    } else {
        quoted = argument;
    }
    // "%" would start a field code; the quoted argument is then a string value of the file.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The backslashes added by the quoting are doubled here: the path /a$b becomes "/a\$b" in
    // quotes and "/a\\$b" in the file, which execProgram turns back into /a$b.
    return desktopStringValue(quoted);
}

// A raw line break would end the key's line early, and entryProgram would read the rest of the
// text as a line of its own.
QString desktopStringValue(const QString& text) {
    QString value;
    for (QChar c : text) {
        if (c == QLatin1Char('\\'))
            value += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            value += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            value += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            value += QStringLiteral("\\r");
        else
            value += c;
    }
    return value;
}

QString autostartEntry(const QString& programPath) {
    // TryExec makes a session skip the entry once the program file is gone.
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Memlet2\n"
               "Comment=Notes docked at the edge of the screen\n"
               "TryExec=%1\n"
               "Exec=%2\n"
               "Icon=memlet\n"
               "Terminal=false\n"
               "X-GNOME-Autostart-enabled=true\n")
        .arg(desktopStringValue(programPath), desktopExecArgument(programPath));
}

QString execProgram(const QString& execValue) {
    // The string escapes come off before any quote is looked at, so the rules below see the
    // backslashes of the quoting alone.
    const QString line = readStringValue(execValue);
    qsizetype i = 0;
    while (i < line.size() && (isBlank(line[i]) || line[i] == QLatin1Char('\n'))) ++i;
    QString argument;
    // Quoted and plain pieces up to the first blank outside quotes make one argument. Single
    // quotes and a backslash outside quotes are no part of the rules, but GLib's launcher
    // honours them, and a hand-written entry may use them.
    for (; i < line.size() && !isBlank(line[i]) && line[i] != QLatin1Char('\n'); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            for (++i;; ++i) {
                // A quote that is never closed makes the whole value unusable: the result is
                // empty, not the part read so far.
                if (i == line.size()) return QString();
                if (line[i] == QLatin1Char('"')) break;
                // Within double quotes a backslash is dropped only before these four characters:
                // \$ gives $, while \a stays \a.
                if (line[i] == QLatin1Char('\\') && i + 1 < line.size() &&
                    QStringLiteral("\"`$\\").contains(line[i + 1]))
                    ++i;
                argument += line[i];
            }
        } else if (c == QLatin1Char('\'')) {
            const qsizetype end = line.indexOf(QLatin1Char('\''), i + 1);
            if (end < 0) return QString();
            argument += line.mid(i + 1, end - i - 1);
            // Stops on the closing quote, which the loop's own step then passes: 'a b'c gives the
            // single argument a bc.
            i = end;
        } else if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            argument += line[++i];
        } else {
            argument += c;
        }
    }
    // A single percent sign stays as it stands; only the doubled one is undone, so 50%% gives 50%.
    return argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

QString entryProgram(const QString& desktopFile) {
    QString exec, tryExec;
    bool inEntryGroup = false;
    for (QString line : desktopFile.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header turns the reading off again, so an Exec of another group
            // cannot replace the entry's own.
            inEntryGroup = line.trimmed() == QLatin1String("[Desktop Entry]");
            continue;
        }
        // Only the first equals sign splits the line, so a path may contain more of them. A key
        // given twice keeps its last value.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inEntryGroup || line.startsWith(QLatin1Char('#')) || equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        QString value = line.mid(equals + 1);
        while (!value.isEmpty() && isBlank(value[0])) value.remove(0, 1);
        if (key == QLatin1String("Exec"))
            exec = value;
        else if (key == QLatin1String("TryExec"))
            tryExec = readStringValue(value);
    }
    // Exec is still raw here because execProgram removes the string escapes itself; doing it twice
    // would eat backslashes that belong to the quoting.
    return tryExec.isEmpty() ? execProgram(exec) : tryExec;
}

}  // namespace memlet
