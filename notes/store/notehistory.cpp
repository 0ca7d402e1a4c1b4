// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/notehistory.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <iterator>

#include "notes/store/historythinning.h"
#include "notes/store/notefiles.h"
#include "notes/store/notetrash.h"

namespace memlet {
namespace {

// Keeps old texts of a note as files whose names carry their time, and lists, thins, moves and
// discards them. No index is held: each operation reads the folder anew through listVersions,
// which takes the time from the name by versionTimeOf, not from the file's own dates.
// versionFileName and versionTimeOf must therefore stay exact inverses, so a change to this format
// needs the same change to the shape parsed there.
const QString kVersionFormat = QStringLiteral("yyyy-MM-ddTHH-mm-ss.zzz");

// The size from the listing is compared first, so the held file is read only when the lengths
// agree.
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
    // QFileInfo::exists follows links and is false for a broken one, so the link test is needed to
    // treat that name as taken too. Each taken name moves the time on by one millisecond.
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
    // By hand: a folder of a few hundred versions is listed at every save.
    static constexpr char16_t kShape[] = u"dddd-dd-ddTdd-dd-dd.dddZ.txt";
    // The array's size counts the terminating zero, which is no part of a name: 28 characters
    // remain.
    constexpr qsizetype kLength = std::size(kShape) - 1;
    if (fileName.size() != kLength) return std::nullopt;
    for (qsizetype i = 0; i < kLength; ++i) {
        const char16_t c = fileName.at(i).unicode();
        if (kShape[i] == u'd' ? (c < u'0' || c > u'9') : c != kShape[i]) return std::nullopt;
    }
    auto number = [&](qsizetype from, qsizetype digits) {
        int n = 0;
        for (qsizetype i = from; i < from + digits; ++i)
            n = n * 10 + (fileName.at(i).unicode() - u'0');
        return n;
    };
    // The shape check has ensured digits at these places, but not their ranges: a name with
    // "2026-02-30" gets this far and is refused as an invalid date.
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    // Days since the epoch, then hours, minutes and milliseconds on top:
    // "1970-01-02T00-00-01.500Z.txt" gives 1 day, 86400000 ms, plus 1000 and 500, so 86401500.
    const std::int64_t days = date.toJulianDay() - QDate(1970, 1, 1).toJulianDay();
    return ((days * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL + number(20, 3);
}

std::vector<NoteVersion> listVersions(const QString& folder) {
    std::vector<NoteVersion> versions;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const std::optional<std::int64_t> time = versionTimeOf(name);
        if (!time) continue;
        const QFileInfo entry(dir.filePath(name));
        if (!entry.isFile()) continue;
        versions.push_back({entry.filePath(), *time, entry.size()});
    }
    // keepVersion takes the front as the newest and moveVersions walks backwards for the oldest,
    // so both depend on this order.
    std::sort(versions.begin(), versions.end(),
              [](const NoteVersion& a, const NoteVersion& b) { return a.timeMs > b.timeMs; });
    return versions;
}

QString keepVersion(const QString& folder, const std::string& bytes, std::int64_t nowMs) {
    const std::vector<NoteVersion> versions = listVersions(folder);
    if (!versions.empty()) {
        if (sameBytes(versions.front(), bytes)) return {};
        // With the newest version at 5000 and a clock set back to 4000, the new one gets 5001 and
        // still sorts as the newest.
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
    // Same order as versions, so that keep[i] speaks of versions[i].
    for (const NoteVersion& v : versions) times.push_back(v.timeMs);
    const std::vector<bool> keep = versionsToKeep(times, nowMs);
    int deleted = 0;
    for (std::size_t i = 0; i < versions.size(); ++i)
        if (!keep[i] && QFile::remove(versions[i].path)) ++deleted;
    return deleted;
}

bool moveVersions(const QString& fromFolder, const QString& toFolder) {
    const QFileInfo from(fromFolder);
    // No folder means nothing to move, which counts as success; a linked folder is left where it
    // is.
    if (!from.isDir() || from.isSymLink()) return true;
    if (!QFileInfo::exists(toFolder)) {
        QDir().mkpath(QFileInfo(toFolder).absolutePath());
        // Moves the whole history in one step. When that fails, the versions are moved singly
        // below.
        if (QDir().rename(fromFolder, toFolder)) return true;
    }
    if (!QDir().mkpath(toFolder)) return false;
    // The &= further down does not short-circuit, so the remaining versions are still moved after
    // one fails.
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
    const Disposal d = disposeOfNoteFolder(folder);
    return d != Disposal::Kept;
}

}  // namespace memlet
