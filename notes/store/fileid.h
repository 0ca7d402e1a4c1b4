// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

struct stat;

namespace memlet {

// A file's identity, however a path spells it (a link, "." or "..", a second separator, a
// letter case that the file system ignores): its device and inode.
struct FileId {
    unsigned long long device = 0;
    unsigned long long inode = 0;

    bool operator==(const FileId&) const = default;
};

FileId fileIdOf(const struct stat& st);
// None when nothing is at `path`.
std::optional<FileId> fileIdOf(const QString& path);
// Whether both paths name one existing file.
bool isSameFile(const QString& a, const QString& b);

}  // namespace memlet
