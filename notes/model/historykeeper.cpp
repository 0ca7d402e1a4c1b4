// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/model/historykeeper.h"

#include <QDateTime>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

#include "notes/store/notefiles.h"

namespace memlet {

// Turns each history request into a job on a one-thread pool, with the arguments copied into the
// job. Keeping, moving and trashing return at once, and only keeping reports back, by calls queued
// to this object's thread. Listing and reading hand their results over through futures.
HistoryKeeper::HistoryKeeper(QObject* parent) : QObject(parent) {
    // One thread: the jobs run in the order given.
    pool_.setMaxThreadCount(1);
}

// Keep jobs use `this`, so they must end before the members go.
HistoryKeeper::~HistoryKeeper() { pool_.waitForDone(); }

std::int64_t HistoryKeeper::now() const {
    return clock_ ? clock_() : QDateTime::currentMSecsSinceEpoch();
}

void HistoryKeeper::keep(const QString& folder, std::string bytes) {
    // Taken at the request, not when the job runs: a wait in the queue doesn't shift the version's
    // time.
    const std::int64_t at = now();
    pool_.start([this, folder, bytes = std::move(bytes), at] {
        QString reason;
        try {
            // An empty result means no version was written: pruning still runs, but `kept` stays
            // silent.
            const bool wrote = !keepVersion(folder, bytes, at).isEmpty();
            pruneVersions(folder, at);
            if (wrote) QMetaObject::invokeMethod(this, &HistoryKeeper::kept, Qt::QueuedConnection);
            return;
        } catch (const std::exception& e) {
            reason = QString::fromStdString(e.what());
        } catch (...) {
            reason = QStringLiteral("?");
        }
        QMetaObject::invokeMethod(
            this, [this, reason] { emit failed(reason); }, Qt::QueuedConnection);
    });
}

void HistoryKeeper::move(const QString& fromFolder, const QString& toFolder) {
    // Queued behind earlier keeps, so their versions are in the old folder before it moves.
    pool_.start([fromFolder, toFolder] { moveVersions(fromFolder, toFolder); });
}

void HistoryKeeper::trash(const QString& folder) {
    pool_.start([folder] { trashVersions(folder); });
}

QFuture<std::vector<NoteVersion>> HistoryKeeper::list(const QString& folder) {
    return QtConcurrent::run(&pool_, [folder] { return listVersions(folder); });
}

QFuture<HistoryKeeper::Read> HistoryKeeper::read(const QString& path) {
    return QtConcurrent::run(&pool_, [path] {
        Read read;
        try {
            // A missing file leaves both fields empty; a failed read sets `error`.
            read.bytes = readFileIfExists(path);
        } catch (const std::exception& e) {
            read.error = QString::fromStdString(e.what());
        }
        return read;
    });
}

void HistoryKeeper::waitForDone() { pool_.waitForDone(); }

}  // namespace memlet
