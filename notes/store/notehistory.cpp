// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/notehistory.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

#include "notes/store/historythinning.h"
#include "notes/store/notefiles.h"

namespace memlet {
namespace {

const QString kVersionFormat = QStringLiteral("yyyy-MM-ddTHH-mm-ss.zzz");

bool sameBytes(const NoteVersion& version, const std::string& bytes) {
    if (version.size != static_cast<std::int64_t>(bytes.size())) return false;
    try {
        const std::optional<std::string> held = readFileIfExists(version.path);
        return held && *held == bytes;
    } catch (...) {
        return false;  // unreadable: keep the new one all the same
    }
}

// A free version name at `timeMs` or later in `folder`.
QString freeVersionPath(const QString& folder, std::int64_t timeMs) {
    for (;; ++timeMs) {
        const QString path = folder + QLatin1Char('/') + versionFileName(timeMs);
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return path;
    }
}

}  // namespace

QString historyRoot(const QString& dataPath) { return dataPath + QStringLiteral("/.history"); }

QString historyFolder(const QString& dataPath, const QString& name) {
    return historyRoot(dataPath) + QLatin1Char('/') + name;
}

QString versionFileName(std::int64_t timeMs) {
    return QDateTime::fromMSecsSinceEpoch(timeMs, Qt::UTC).toString(kVersionFormat) +
           QStringLiteral("Z.txt");
}

std::optional<std::int64_t> versionTimeOf(const QString& fileName) {
    static const QRegularExpression shape(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d\\.\\d{3}Z\\.txt$"));
    if (!shape.match(fileName).hasMatch()) return std::nullopt;
    QDateTime time = QDateTime::fromString(fileName.left(23), kVersionFormat);
    if (!time.isValid()) return std::nullopt;
    time.setTimeSpec(Qt::UTC);
    // Only the name this time would be given: one spelling per version.
    if (versionFileName(time.toMSecsSinceEpoch()) != fileName) return std::nullopt;
    return time.toMSecsSinceEpoch();
}

std::vector<NoteVersion> listVersions(const QString& folder) {
    std::vector<NoteVersion> versions;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const std::optional<std::int64_t> time = versionTimeOf(entry.fileName());
        if (!time || !entry.isFile()) continue;
        versions.push_back({entry.filePath(), *time, entry.size()});
    }
    std::sort(versions.begin(), versions.end(),
              [](const NoteVersion& a, const NoteVersion& b) { return a.timeMs > b.timeMs; });
    return versions;
}

QString keepVersion(const QString& folder, const std::string& bytes, std::int64_t nowMs) {
    const std::vector<NoteVersion> versions = listVersions(folder);
    if (!versions.empty()) {
        if (sameBytes(versions.front(), bytes)) return {};
        nowMs = std::max(nowMs, versions.front().timeMs + 1);
    }
    QDir().mkpath(folder);
    const QString path = freeVersionPath(folder, nowMs);
    writeFileAtomically(path, bytes);
    return path;
}

int pruneVersions(const QString& folder, std::int64_t nowMs) {
    const std::vector<NoteVersion> versions = listVersions(folder);
    std::vector<std::int64_t> times;
    times.reserve(versions.size());
    for (const NoteVersion& v : versions) times.push_back(v.timeMs);
    const std::vector<bool> keep = versionsToKeep(times, nowMs);
    int deleted = 0;
    for (std::size_t i = 0; i < versions.size(); ++i)
        if (!keep[i] && QFile::remove(versions[i].path)) ++deleted;
    return deleted;
}

bool moveVersions(const QString& fromFolder, const QString& toFolder) {
    const QFileInfo from(fromFolder);
    if (!from.isDir() || from.isSymLink()) return true;
    if (!QFileInfo::exists(toFolder)) {
        QDir().mkpath(QFileInfo(toFolder).absolutePath());
        if (QDir().rename(fromFolder, toFolder)) return true;
    }
    if (!QDir().mkpath(toFolder)) return false;
    bool all = true;
    // Oldest first: a version pushed to a later time by a taken name stays before the newer.
    const std::vector<NoteVersion> versions = listVersions(fromFolder);
    for (auto v = versions.rbegin(); v != versions.rend(); ++v)
        all &= QFile::rename(v->path, freeVersionPath(toFolder, v->timeMs));
    // Left empty by the move: gone; anything else in it stays.
    QDir().rmdir(fromFolder);
    return all;
}

bool trashVersions(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink()) return true;
    // As for the note's own files: the home trash first, or Qt trashes into the current folder.
    const QString homeTrash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/Trash");
    QDir().mkpath(homeTrash);
    if (QFileInfo(homeTrash).isDir() && QFile::moveToTrash(folder)) return true;
    if (info.isSymLink()) return QFile::remove(folder);
    return QDir(folder).removeRecursively();
}

}  // namespace memlet
