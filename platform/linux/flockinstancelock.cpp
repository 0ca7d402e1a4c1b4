// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/instancelock.h"

namespace memlet {
namespace {

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

// flock on a file in the program folder, beside the settings file it guards: the kernel drops
// the lock when the process ends in any way, so a crashed copy never blocks the next start. The
// runtime folder is no place for it, as it differs between logins, sudo and sandboxes.
class FlockInstanceLock final : public InstanceLock {
  public:
    ~FlockInstanceLock() override {
        if (fd_ >= 0) ::close(fd_);
    }

    Result acquire(const QString& folder, const QString& name) override {
        QString safe = name;
        safe.replace(QLatin1Char('/'), QLatin1Char('_'));
        const QString primary = folder + QStringLiteral("/.") + safe + QStringLiteral(".lock");
        path_ = primary;
        int primaryError = 0;
        if (open(primary, &primaryError)) return lock();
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
            return lock();
        }
        failure_ = QCoreApplication::translate("memlet", "Cannot create file \"%1\". %2")
                       .arg(primary, reason(primaryError));
        return Result::Failed;
    }

    QString failure() const override { return failure_; }
    QString path() const override { return path_; }

  private:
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

    Result lock() {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return Result::Acquired;
        if (errno == EWOULDBLOCK) return Result::HeldElsewhere;
        failure_ = QCoreApplication::translate("memlet", "Cannot lock file \"%1\". %2")
                       .arg(path_, reason(errno));
        return Result::Failed;
    }

    int fd_ = -1;
    QString path_;
    QString failure_;
};

std::unique_ptr<InstanceLock> makeFlockInstanceLock() {
    return std::make_unique<FlockInstanceLock>();
}

}  // namespace memlet
