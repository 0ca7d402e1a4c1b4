// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/notedisk.h"

#include <sys/stat.h>

#include <QFile>

#include "notes/store/notefiles.h"

namespace memlet {

// Tells another program's change to a file from the program's own writes, comparing a cheap stat
// stamp first and reading the bytes only when the stamps differ. Both set overloads record bytes
// and stamp together as the state changed compares against. A path stat cannot reach gets the
// default stamp, so a file that stays absent counts as unchanged.
FileStamp stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    FileStamp s;
    s.exists = true;
    s.size = st.st_size;
    s.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.changed = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    s.id = fileIdOf(st);
    return s;
}

void NoteDisk::set(const QString& path, std::optional<std::string> bytes) {
    known_ = true;
    bytes_ = std::move(bytes);
    stamp_ = stampOf(path);
}

void NoteDisk::set(std::optional<std::string> bytes, const FileStamp& stamp) {
    known_ = true;
    bytes_ = std::move(bytes);
    stamp_ = stamp;
}

bool NoteDisk::changed(const QString& path) {
    const FileStamp now = stampOf(path);
    if (known_ && now == stamp_) return false;
    std::optional<std::string> bytes = readFileIfExists(path);
    if (!known_ || bytes == bytes_) {
        // Not known until now, or touched without a change: what is there is what we know.
        set(path, std::move(bytes));
        return false;
    }
    // The stored bytes and stamp stay as they were, so the next call compares against the same old
    // state unless set or forget comes first.
    return true;
}

}  // namespace memlet
