// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/programpaths.h"

namespace memlet {
namespace {

// Splits a program file's path into folder and base name by plain string work, without asking the
// file system. Both halves are cut at the index found here, -1 when there is no separator. Windows
// paths split at "\" or ":" but not at "/".
int lastSeparator(const QString& path, bool windows) {
    for (int i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('/') && !windows) return i;
        if (windows && (c == QLatin1Char('\\') || c == QLatin1Char(':'))) return i;
    }
    return -1;
}

}  // namespace

QString exeDirOfWindowsPath(const QString& programFile) {
    const int i = lastSeparator(programFile, true);
    if (i < 0) return QString();
    // Drop a "\" with an ordinary character in front of it; keep it after ":" or "\".
    const bool keep = programFile.at(i) != QLatin1Char('\\') || i == 0 ||
                      programFile.at(i - 1) == QLatin1Char(':') ||
                      programFile.at(i - 1) == QLatin1Char('\\');
    // "C:\notes.exe" has its separator at 2, after ":", and gives "C:\"; "C:\app\notes.exe" gives
    // "C:\app".
    return programFile.left(keep ? i + 1 : i);
}

QString exeDirOfPath(const QString& programFile) {
    const int i = lastSeparator(programFile, false);
    if (i < 0) return QString();
    // An empty result already means that no separator was found.
    return i == 0 ? QStringLiteral("/") : programFile.left(i);
}

QString baseNameOfWindowsPath(const QString& programFile) {
    // Without a separator -1 + 1 is 0, which takes the whole string.
    const QString name = programFile.mid(lastSeparator(programFile, true) + 1);
    return name.size() <= 4 ? QString() : name.left(name.size() - 4);
}

QString baseNameOfPath(const QString& programFile) {
    return programFile.mid(lastSeparator(programFile, false) + 1);
}

}  // namespace memlet
