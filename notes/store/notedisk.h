// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <utility>

#include "notes/store/fileid.h"

namespace memlet {

// What stat says of a file: enough to see that it changed without reading it.
struct FileStamp {
    bool exists = false;
    long long size = 0;
    long long modified = 0;  // ns
    long long changed = 0;   // ns, the inode's change time
    FileId id;

    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path);

// The current note's file as the program last read or wrote it, so that a change by another
// program (a sync tool, another editor) is told from the program's own writes.
class NoteDisk final {
  public:
    // Not known: the next look takes the file as it is then (a note just added or renamed).
    void forget() { known_ = false; }
    // The file at `path` holds `bytes` (none: there is no file).
    void set(const QString& path, std::optional<std::string> bytes);
    // The same, with the stamp the file had right after the program wrote `bytes`.
    void set(std::optional<std::string> bytes, const FileStamp& stamp);
    // Whether the file at `path` holds something other than what was last read or written.
    // Throws Error("Cannot open file ...") when it exists but cannot be read.
    bool changed(const QString& path);

    bool known() const { return known_; }
    // The bytes, moved out for a write that replaces them; put back when it fails.
    std::optional<std::string> takeBytes() { return std::exchange(bytes_, std::nullopt); }
    void putBackBytes(std::optional<std::string> bytes) { bytes_ = std::move(bytes); }
    const std::optional<std::string>& bytes() const { return bytes_; }

  private:
    bool known_ = false;
    std::optional<std::string> bytes_;
    FileStamp stamp_;
};

}  // namespace memlet
