// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/notefolder.h"

#include <QDir>
#include <QSet>

namespace memlet {

// Turns the files of the data folder into note names and works on lists of names. noteFilesIn
// passes what the directory filter yields through noteNameOfFile, so one rule decides what a note
// is called: "a.note" gives "a", while ".a.note" and "a.note.tmp" give nothing. The two list
// functions touch no disk themselves and leave such checks to the caller's callbacks.
std::optional<QString> noteNameOfFile(const QString& fileName) {
    static const QString suffix = QStringLiteral(".note");
    if (fileName.startsWith(QLatin1Char('.')) || !fileName.endsWith(suffix)) return std::nullopt;
    return fileName.chopped(suffix.size());
}

QStringList noteFilesIn(const QString& folder) {
    QStringList names;
    // Hidden files are left out by the filter; links to plain files count as the files.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.note")}, QDir::Files);
    // QDir's name filter ignores letter case, so "A.NOTE" gets this far and is dropped by the
    // case-sensitive suffix test.
    for (const QString& file : files)
        if (std::optional<QString> name = noteNameOfFile(file)) names.append(*name);
    return names;
}

std::optional<QString> listedSpellingOf(const QString& name, const QStringList& entries,
                                        const std::function<bool(const QString&)>& counts,
                                        const std::function<bool(const QString&)>& sameStamp) {
    // Two passes, so that a match by letters wins even over a stamp match earlier in the list.
    for (const QString& other : entries)
        if (counts(other) && other.compare(name, Qt::CaseInsensitive) == 0) return other;
    for (const QString& other : entries)
        if (counts(other) && sameStamp(other)) return other;
    return std::nullopt;
}

QStringList namesArrived(const QStringList& before, const QStringList& now) {
    const QSet<QString> known(before.begin(), before.end());
    QStringList arrived;
    for (const QString& name : now)
        if (!known.contains(name)) arrived.append(name);
    return arrived;
}

}  // namespace memlet
