// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

namespace memlet::testing {

// Every entry below `folder` with its size and time of change: equal snapshots show that
// nothing was written, made or removed there.
inline QStringList folderSnapshot(const QString& folder) {
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        all << info.filePath() + " " + QString::number(info.size()) + " " +
                   QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    all.sort();
    return all;
}

}  // namespace memlet::testing
