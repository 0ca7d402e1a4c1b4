// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/notetrash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <cstdio>
#include <optional>

namespace memlet {
namespace {

// A trash folder and where the paths in its info files start from: empty for absolute paths.
struct Trash {
    QString folder;
    QString pathsFrom;
};

std::optional<dev_t> deviceOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return st.st_dev;
}

// Makes the trash's two folders where they are missing; a trash made here is the user's alone.
bool makeTrash(const QString& folder) {
    const bool made = !QFileInfo::exists(folder);
    for (const char* sub : {"/files", "/info"}) {
        const QString dir = folder + QLatin1String(sub);
        struct stat st {};
        if (!QDir().mkpath(dir) || ::lstat(QFile::encodeName(dir).constData(), &st) != 0 ||
            !S_ISDIR(st.st_mode))
            return false;
    }
    if (made) ::chmod(QFile::encodeName(folder).constData(), 0700);
    return true;
}

// The trash of the file system at `top` that is not the home's: `.Trash/<uid>` where the
// administrator made a shared `.Trash` (a real folder with the sticky bit), else `.Trash-<uid>`.
std::optional<Trash> topTrash(const QString& top) {
    const QString uid = QString::number(::getuid());
    const QString base = top.endsWith(QLatin1Char('/')) ? top : top + QLatin1Char('/');
    struct stat st {};
    const QByteArray shared = QFile::encodeName(base + QStringLiteral(".Trash"));
    if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) &&
        makeTrash(base + QStringLiteral(".Trash/") + uid))
        return Trash{base + QStringLiteral(".Trash/") + uid, base};
    const QString own = base + QStringLiteral(".Trash-") + uid;
    const QByteArray ownBytes = QFile::encodeName(own);
    if (::lstat(ownBytes.constData(), &st) != 0) ::mkdir(ownBytes.constData(), 0700);
    if (::lstat(ownBytes.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return std::nullopt;
    if (!makeTrash(own)) return std::nullopt;
    return Trash{own, base};
}

// The home trash for a file on its file system; the top one of the file's own otherwise. None
// when the home trash cannot be made: there is then no telling where the user's trash is.
std::optional<Trash> trashFor(const QString& file) {
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/Trash");
    if (!makeTrash(home)) return std::nullopt;
    const std::optional<dev_t> fileDevice = deviceOf(QFileInfo(file).absolutePath());
    if (!fileDevice) return std::nullopt;
    if (deviceOf(home) == fileDevice) return Trash{home, QString()};
    const QString top = QStorageInfo(QFileInfo(file).absolutePath()).rootPath();
    if (top.isEmpty()) return std::nullopt;
    return topTrash(top);
}

// The info file's text: the path escaped as in URIs (every byte but the unreserved ones and the
// separators), so that names in any script and with blanks, "%" or "#" restore as themselves;
// the time of the removal in local time, to the second.
QByteArray trashInfoText(const QByteArray& path) {
    return "[Trash Info]\nPath=" + path.toPercentEncoding("/") + "\nDeletionDate=" +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
           "\n";
}

// "todo.note", then "todo.2.note", "todo.3.note" ...: the name keeps its ending in the trash.
QString trashName(const QString& fileName, int n) {
    if (n == 1) return fileName;
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0) return fileName + QLatin1Char('.') + QString::number(n);
    return fileName.left(dot) + QLatin1Char('.') + QString::number(n) + fileName.mid(dot);
}

bool moveToTrash(const QString& path) {
    const std::optional<Trash> trash = trashFor(path);
    if (!trash) return false;
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    QByteArray original = QFile::encodeName(absolute);
    if (!trash->pathsFrom.isEmpty()) {
        const QByteArray from = QFile::encodeName(trash->pathsFrom);
        if (original.startsWith(from)) original = original.mid(from.size());
    }
    for (int n = 1; n < 10000; ++n) {
        const QString name = trashName(info.fileName(), n);
        const QString target = trash->folder + QStringLiteral("/files/") + name;
        QFile infoFile(trash->folder + QStringLiteral("/info/") + name +
                       QStringLiteral(".trashinfo"));
        // The info file is made first and only if it is new: it claims the name in the trash.
        if (!infoFile.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (infoFile.exists()) continue;
            return false;
        }
        struct stat st {};
        if (::lstat(QFile::encodeName(target).constData(), &st) == 0) {
            infoFile.close();
            infoFile.remove();
            continue;
        }
        const QByteArray text = trashInfoText(original);
        const bool written = infoFile.write(text) == text.size() && infoFile.flush();
        infoFile.close();
        if (!written || std::rename(QFile::encodeName(absolute).constData(),
                                    QFile::encodeName(target).constData()) != 0) {
            infoFile.remove();
            return false;
        }
        return true;
    }
    return false;
}

}  // namespace

Disposal disposeOfNoteFile(const QString& path) {
    if (path.isEmpty()) return Disposal::Missing;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return Disposal::Missing;
    if (info.isDir()) return Disposal::Kept;
    if (moveToTrash(path)) return Disposal::Trashed;
    return QFile::remove(path) ? Disposal::Deleted : Disposal::Kept;
}

Disposal disposeOfNoteFolder(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return Disposal::Missing;
    if (moveToTrash(path)) return Disposal::Trashed;
    const bool gone = info.isSymLink() ? QFile::remove(path) : QDir(path).removeRecursively();
    return gone ? Disposal::Deleted : Disposal::Kept;
}

}  // namespace memlet
