// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace memlet {

// The note that a file of the data folder holds, by the file's name: "name.note" holds the note
// "name". The program's own files are none: the list "noteslist", the look files (".ini"), the
// settings file, the temporary files of atomic writes (a random ending after ".note"); nor are
// hidden files, which editors and sync tools leave beside the ones they work on.
std::optional<QString> noteNameOfFile(const QString& fileName);

// The notes whose text files lie in `folder` now: plain files (or links to them) only.
QStringList noteFilesIn(const QString& folder);

// Some file systems give each spelling of a name an inode of its own (exFAT through FUSE): a
// name whose file is there but that the folder's `entries` list by no such name opens the file
// of a listed entry. Which one, among the entries that `counts`: the same letters in another
// case, else the one that `sameStamp` (size and time) says. The stamp alone does not tell: such
// a file system shows another spelling's old size and time for a second after a save.
std::optional<QString> listedSpellingOf(const QString& name, const QStringList& entries,
                                        const std::function<bool(const QString&)>& counts,
                                        const std::function<bool(const QString&)>& sameStamp);

// The names in `now` that are not in `before`, in the order of `now`.
QStringList namesArrived(const QStringList& before, const QStringList& now);

}  // namespace memlet
