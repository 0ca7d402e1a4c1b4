// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/notefiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "base/atomicfile.h"
#include "base/error.h"
#include "notes/store/scopeexit.h"

namespace memlet {
namespace {

[[noreturn]] void cannotCreate(const QString& path, const QString& reason) {
    throw Error(QCoreApplication::translate("memlet", "Cannot create file \"%1\". %2")
                    .arg(path, reason)
                    .toStdString());
}

[[noreturn]] void cannotOpen(const QString& path, const QString& reason) {
    throw Error(QCoreApplication::translate("memlet", "Cannot open file \"%1\". %2")
                    .arg(path, reason)
                    .toStdString());
}

}  // namespace

void writeFileAtomically(const QString& path, const std::string& bytes) {
    if (auto reason = replaceFileAtomically(path, bytes)) cannotCreate(path, *reason);
}

void writeNewFileLike(const QString& path, const std::string& bytes, const QString& like) {
    struct stat model {};
    const QByteArray native = QFile::encodeName(path);
    if (!like.isEmpty() && ::stat(QFile::encodeName(like).constData(), &model) == 0) {
        // An empty file of that mode first: the atomic replace keeps the mode it finds.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) cannotCreate(path, QString::fromLocal8Bit(std::strerror(errno)));
        const bool moded = ::fchmod(fd, model.st_mode & 07777) == 0;
        ::close(fd);
        if (!moded) {
            const int error = errno;
            ::unlink(native.constData());
            cannotCreate(path, QString::fromLocal8Bit(std::strerror(error)));
        }
    }
    try {
        writeFileAtomically(path, bytes);
    } catch (...) {
        ::unlink(native.constData());
        throw;
    }
}

std::optional<std::string> readFileIfExists(const QString& path) {
    QFileInfo info(path);
    if (!info.exists() || info.isDir()) return std::nullopt;
    // Opening a named pipe for reading would wait for a writer and freeze the window.
    if (isSpecialFile(path))
        cannotOpen(path, QCoreApplication::translate("memlet", "Not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) cannotOpen(path, file.errorString());
    const QByteArray data = file.readAll();
    // A text read only in part must not pass for the note's whole text.
    if (file.error() != QFileDevice::NoError) cannotOpen(path, file.errorString());
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

FileRead readFileInto(const QString& path, std::string& bytes) noexcept {
    try {
        bytes.clear();
        const QByteArray native = QFile::encodeName(path);
        // As for QFileInfo::exists: no such file where the path leads nowhere.
        const auto failed = [] {
            return errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == ENAMETOOLONG
                       ? FileRead::Missing
                       : FileRead::Unreadable;
        };
        // Looked at before it is opened: opening a device may act, opening a pipe releases a
        // writer waiting for a reader.
        struct stat st {};
        if (::stat(native.constData(), &st) != 0) return failed();
        if (S_ISDIR(st.st_mode)) return FileRead::Missing;
        if (!S_ISREG(st.st_mode)) return FileRead::Unreadable;
        // Not blocking, and looked at again: the file may have been replaced in between.
        const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return failed();
        const ScopeExit closing([fd] { ::close(fd); });
        if (::fstat(fd, &st) != 0) return FileRead::Unreadable;
        if (S_ISDIR(st.st_mode)) return FileRead::Missing;
        if (!S_ISREG(st.st_mode)) return FileRead::Unreadable;
        // One byte more than its size: the read that ends short tells that the file did not grow.
        std::size_t size = static_cast<std::size_t>(st.st_size) + 1, got = 0;
        bytes.resize(size);
        for (;;) {
            const ssize_t n = ::read(fd, bytes.data() + got, size - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return FileRead::Unreadable;
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
            if (got == size) bytes.resize(size *= 2);
        }
        bytes.resize(got);
        return FileRead::Read;
    } catch (...) {
        return FileRead::Unreadable;
    }
}

std::optional<std::string> readNoteFileIfExists(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(native.constData(), &entry) != 0) return readFileIfExists(path);
    struct stat target {};
    if (::stat(native.constData(), &target) != 0)
        cannotOpen(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISDIR(target.st_mode)) cannotOpen(path, QString::fromLocal8Bit(std::strerror(EISDIR)));
    return readFileIfExists(path);
}

}  // namespace memlet
