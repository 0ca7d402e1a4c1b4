#include "platform/instancelock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>

namespace memlet {

// flock on a file in the user's runtime folder: the kernel drops the lock when the process
// ends in any way, so a crashed instance never blocks the next start.
class FlockInstanceLock final : public InstanceLock {
public:
    ~FlockInstanceLock() override {
        if (fd_ >= 0) ::close(fd_);
    }
    bool acquire(const QString& name) override {
        QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (dir.isEmpty()) dir = QDir::tempPath();
        QDir().mkpath(dir);
        QString safe = name;
        safe.replace(QLatin1Char('/'), QLatin1Char('_'));
        const QByteArray path = QFile::encodeName(dir + QStringLiteral("/memlet-") + safe +
                                                  QStringLiteral(".lock"));
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) return false;
        return ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }

private:
    int fd_ = -1;
};

std::unique_ptr<InstanceLock> makeFlockInstanceLock() {
    return std::make_unique<FlockInstanceLock>();
}

}  // namespace memlet
