// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>
#include <string>

namespace memlet {

// Whole-file reads and writes of the data folder, with the messages the user sees.

// Replaces the file atomically (temporary file, flush, rename), so that a crash or a full disk
// leaves the old file or the new one. Throws Error("Cannot create file \"<path>\". <reason>").
void writeFileAtomically(const QString& path, const std::string& bytes);

// Writes a file that does not exist yet as writeFileAtomically does, with the mode of the file
// `like` where that exists: a copy of a private note is never readable by others, not even for
// a moment. Nothing is left behind when it fails.
void writeNewFileLike(const QString& path, const std::string& bytes, const QString& like);

// The file's bytes, nothing when it does not exist; throws
// Error("Cannot open file \"<path>\". <reason>") when it exists but cannot be read.
std::optional<std::string> readFileIfExists(const QString& path);

// readFileIfExists for many files in a row: the bytes into `bytes`, whose room is kept for the
// next file, with one open and one read. A special file is opened without waiting and not read.
enum class FileRead { Missing, Read, Unreadable };
FileRead readFileInto(const QString& path, std::string& bytes) noexcept;

// The same for a note's own file, where something that is no file is no note either: a folder,
// a link to nothing or a link loop in its place cannot be read (and no save could replace it).
std::optional<std::string> readNoteFileIfExists(const QString& path);

}  // namespace memlet
