// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/atomicfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace memlet {

std::optional<QString> replaceFileAtomically(const QString& path, std::string_view bytes) {
    const QByteArray native = QFile::encodeName(path);
    // QSaveFile writes a link's target and keeps the link; a link to nothing would make a file
    // wherever it points, outside our folder perhaps (a drive not mounted yet): refused.
    struct stat link {};
    if (::lstat(native.constData(), &link) == 0 && S_ISLNK(link.st_mode) &&
        !QFileInfo::exists(path))
        return QStringLiteral("The symbolic link points to a missing file");
    if (::access(native.constData(), F_OK) == 0 && ::access(native.constData(), W_OK) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    const auto size = static_cast<qint64>(bytes.size());
    // The flush must be checked before the commit: Qt 6.4 commits a temporary file whose last
    // buffered bytes never reached a full disk, and the old file is then replaced by an empty one.
    if (file.write(bytes.data(), size) != size || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}

bool isSpecialFile(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode);
}

}  // namespace memlet
