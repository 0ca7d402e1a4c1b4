// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/fileid.h"

#include <sys/stat.h>

#include <QFile>

namespace memlet {

// Identifies a file by the device and inode that stat reports, following links, so that different
// paths can be compared.
FileId fileIdOf(const struct stat& st) { return FileId{st.st_dev, st.st_ino}; }

std::optional<FileId> fileIdOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return fileIdOf(st);
}

bool isSameFile(const QString& a, const QString& b) {
    const std::optional<FileId> ida = fileIdOf(a);
    // Two empty optionals compare equal, so ida is tested first.
    return ida && ida == fileIdOf(b);
}

}  // namespace memlet
