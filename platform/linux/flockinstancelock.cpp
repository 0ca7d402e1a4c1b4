// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>

#include "platform/instancelock.h"

namespace memlet {
namespace {

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString cannotCreate(const QString& path, int error) {
    return QCoreApplication::translate("memlet", "Cannot create file \"%1\". %2")
        .arg(path, reason(error));
}

// Whether the descriptor's file is still the one at the path: a lock taken on a file that was
// removed or replaced meanwhile guards nothing.
bool stillAt(int fd, const QString& path) {
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0) return false;
    if (::stat(QFile::encodeName(path).constData(), &named) != 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The folder by its identity where it has one, so that every path to it (links, bind mounts)
// gives the same key.
QByteArray folderKey(const QString& folder) {
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) == 0)
        return QByteArray::number(static_cast<qulonglong>(st.st_dev)) + ':' +
               QByteArray::number(static_cast<qulonglong>(st.st_ino));
    return QFile::encodeName(QDir::cleanPath(QDir(folder).absolutePath()));
}

}  // namespace

// flock on a file in the program folder, beside the settings file it guards: the kernel drops
// the lock when the process ends in any way, so a crashed copy never blocks the next start. The
// runtime folder is no place for it, as it differs between logins, sudo and sandboxes.
//
// A lock file can be removed or replaced under a running copy, and the next copy would lock
// the new file. So a copy also holds a name of the kernel's that nobody can remove: an abstract
// socket address made from the folder and the program name, gone with the process like the
// flock. The file still counts where the socket cannot (another network namespace).
class FlockInstanceLock final : public InstanceLock {
  public:
    ~FlockInstanceLock() override { release(); }

    Result acquire(const QString& folder, const QString& name) override {
        release();
        if (!claimName(folder, name)) return Result::HeldElsewhere;
        const Result result = lockFile(folder, name);
        // A copy that runs on after a failure keeps the name: it still excludes the next one.
        if (result == Result::HeldElsewhere) release();
        return result;
    }

    QString failure() const override { return failure_; }
    QString path() const override { return path_; }

  private:
    void release() {
        if (fd_ >= 0) ::close(fd_);
        if (socket_ >= 0) ::close(socket_);
        fd_ = socket_ = -1;
    }

    // False when another copy holds the name; a system without abstract sockets leaves the
    // file alone to decide.
    bool claimName(const QString& folder, const QString& name) {
        const QByteArray key = QCryptographicHash::hash(folderKey(folder) + '\0' + name.toUtf8(),
                                                        QCryptographicHash::Sha1);
        const QByteArray address = "memlet-lock-" + key.toHex();
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        // A leading NUL byte puts the address in the abstract namespace.
        std::memcpy(where.sun_path + 1, address.constData(), address.size());
        const socklen_t length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + address.size());
        socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket_ < 0) return true;
        if (::bind(socket_, reinterpret_cast<const sockaddr*>(&where), length) == 0) return true;
        const int error = errno;
        ::close(socket_);
        socket_ = -1;
        return error != EADDRINUSE;
    }

    Result lockFile(const QString& folder, const QString& name) {
        QString safe = name;
        safe.replace(QLatin1Char('/'), QLatin1Char('_'));
        const QString primary = folder + QStringLiteral("/.") + safe + QStringLiteral(".lock");
        path_ = primary;
        int primaryError = 0;
        if (open(primary, &primaryError)) return lock(primary);
        // A program folder that refuses the file: the lock moves to the user's own folder, still
        // one per program folder.
        const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                QStringLiteral("/locks");
        const QByteArray key = QCryptographicHash::hash(
            QFile::encodeName(QDir::cleanPath(QDir(folder).absolutePath())),
            QCryptographicHash::Sha1);
        const QString fallback = perUser + QLatin1Char('/') + safe + QLatin1Char('-') +
                                 QString::fromLatin1(key.toHex().left(16)) +
                                 QStringLiteral(".lock");
        int fallbackError = 0;
        QDir().mkpath(perUser);
        if (open(fallback, &fallbackError)) {
            path_ = fallback;
            return lock(fallback);
        }
        failure_ = cannotCreate(primary, primaryError);
        return Result::Failed;
    }

    bool open(const QString& path, int* error) {
        const QByteArray name = QFile::encodeName(path);
        // Readable for all: another user of a shared portable folder must be able to test it.
        fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0) return true;
        *error = errno;
        // A lock file made by another user: a read-only descriptor locks as well.
        if (*error == EACCES || *error == EPERM || *error == EROFS)
            fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        return fd_ >= 0;
    }

    Result lock(const QString& path) {
        // A file removed or replaced between the open and the lock: lock the one there now.
        for (int attempt = 0;; ++attempt) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) break;
            if (stillAt(fd_, path) || attempt == 10) return Result::Acquired;
            ::close(fd_);
            int error = 0;
            if (!open(path, &error)) {
                failure_ = cannotCreate(path, error);
                return Result::Failed;
            }
        }
        if (errno == EWOULDBLOCK) return Result::HeldElsewhere;
        failure_ = QCoreApplication::translate("memlet", "Cannot lock file \"%1\". %2")
                       .arg(path_, reason(errno));
        return Result::Failed;
    }

    int fd_ = -1;
    int socket_ = -1;
    QString path_;
    QString failure_;
};

std::unique_ptr<InstanceLock> makeFlockInstanceLock() {
    return std::make_unique<FlockInstanceLock>();
}

}  // namespace memlet
