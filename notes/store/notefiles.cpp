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
