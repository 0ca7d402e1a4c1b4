// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace memlet {

// A note's history on disk: the folder ".history/<note name>" of the data folder, one plain file
// a version, holding the bytes the note's file had (its encoding and line breaks), named by the
// time it was replaced, in UTC: "2026-12-25T19-49-17.123Z.txt", so that the names sort by time.
// Anything else in the folder (a stray file, a folder, a name of another shape) is no version
// and is left alone.

// The hidden folder of the data folder that holds every note's history.
QString historyRoot(const QString& dataPath);
// The history of the note `name`, named as its file is.
QString historyFolder(const QString& dataPath, const QString& name);

struct NoteVersion {
    QString path;
    std::int64_t timeMs = 0;  // since the epoch, UTC
    std::int64_t size = 0;
};

// A version's file name for a time, and the time a file name stands for (none: no version).
QString versionFileName(std::int64_t timeMs);
std::optional<std::int64_t> versionTimeOf(const QString& fileName);

// The versions in `folder`, newest first; none for a folder that is missing or cannot be read.
std::vector<NoteVersion> listVersions(const QString& folder);

// Keeps `bytes` as the newest version, made at `nowMs` (later, when a version that late exists
// already, so that the order of the names is the order they were kept in). Nothing when the
// newest version holds the same bytes. Returns the path written, or empty. Throws Error when
// the version cannot be written.
QString keepVersion(const QString& folder, const std::string& bytes, std::int64_t nowMs);

// Deletes the versions the thinning gives up at `nowMs`; a version that cannot be deleted stays.
// Returns how many were deleted.
int pruneVersions(const QString& folder, std::int64_t nowMs);

// A renamed note's history goes with it. Into a folder that exists already the versions are
// moved one by one, a name taken there getting a later time. False when a version stayed.
bool moveVersions(const QString& fromFolder, const QString& toFolder);

// The history of a note removed with its files goes to the desktop's trash (deleted where there
// is no trash). False when something stayed.
bool trashVersions(const QString& folder);

}  // namespace memlet
