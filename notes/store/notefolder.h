// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace memlet {

// The note that a file of the data folder holds, by the file's name: "name.note" holds the note
// "name". The program's own files are none: the list "noteslist", the look files (".ini"), the
// settings file, the temporary files of atomic writes (a random ending after ".note"); nor are
// hidden files, which editors and sync tools leave beside the ones they work on.
std::optional<QString> noteNameOfFile(const QString& fileName);

// The notes whose text files lie in `folder` now: plain files (or links to them) only.
QStringList noteFilesIn(const QString& folder);

// The names in `now` that are not in `before`, in the order of `now`.
QStringList namesArrived(const QStringList& before, const QStringList& now);

}  // namespace memlet
