// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/notetrash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace memlet {

Disposal disposeOfNoteFile(const QString& path) {
    if (path.isEmpty()) return Disposal::Missing;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return Disposal::Missing;
    if (info.isDir()) return Disposal::Kept;
    // Qt 6.4 makes the home trash only inside an existing data folder (missing on a fresh
    // account), and where it can make none it "trashes" into the current folder: make the home
    // trash first, as a desktop would, and trust Qt only when it is there.
    const QString homeTrash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/Trash");
    QDir().mkpath(homeTrash);
    if (QFileInfo(homeTrash).isDir() && QFile::moveToTrash(path)) return Disposal::Trashed;
    return QFile::remove(path) ? Disposal::Deleted : Disposal::Kept;
}

}  // namespace memlet
