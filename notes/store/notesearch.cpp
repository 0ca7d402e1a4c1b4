// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/notesearch.h"

#include <QFileInfo>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>

#include "notes/store/notefiles.h"
#include "notes/store/notehit.h"
#include "notes/store/textfind.h"

namespace memlet {
namespace {

// False when the file exists but cannot be read (or is too big to hold).
bool searchText(const QString& path, const QString& phrase, NoteMatch& match) noexcept {
    // Each thread reads every note into the room the one before left.
    thread_local std::string bytes;
    try {
        switch (readFileInto(path, bytes)) {
            case FileRead::Missing:
                return true;
            case FileRead::Unreadable:
                return false;
            case FileRead::Read:
                break;
        }
        const NoteHit hit = firstHitInNoteFile(bytes, phrase);
        match.textHit = hit.textHit;
        match.line = hit.line;
        // A big note's room is not kept.
        if (bytes.capacity() > (std::size_t{1} << 20)) std::string().swap(bytes);
        return true;
    } catch (...) {
        return false;
    }
}

bool folderMissing(const QString& dataPath) { return !QFileInfo(dataPath).isDir(); }

void tally(NotesSearchResult& result, NoteMatch match) {
    if (match.unread) ++result.unreadable;
    switch (match.outcome) {
        case NoteMatch::Outcome::Hit:
            result.hits.append(std::move(match));
            break;
        case NoteMatch::Outcome::Unusable:
            ++result.unusable;
            break;
        case NoteMatch::Outcome::NoHit:
            break;
    }
}

}  // namespace

NoteMatch searchNote(const NoteSource& note, const QString& phrase, bool readText) {
    NoteMatch match;
    match.name = note.name;
    if (note.path.isEmpty()) {
        match.outcome = NoteMatch::Outcome::Unusable;
        return match;
    }
    const bool inName = findFirst(note.name, phrase) >= 0;
    match.unread = !readText || !searchText(note.path, phrase, match);
    match.outcome =
        inName || match.textHit >= 0 ? NoteMatch::Outcome::Hit : NoteMatch::Outcome::NoHit;
    return match;
}

NotesSearchResult searchNotes(const QString& dataPath, const QList<NoteSource>& notes,
                              const QString& phrase) {
    NotesSearchResult result;
    result.phrase = phrase;
    result.folderMissing = folderMissing(dataPath);
    for (const NoteSource& note : notes)
        tally(result, searchNote(note, phrase, !result.folderMissing));
    return result;
}

NotesSearch::NotesSearch(QObject* parent) : QObject(parent) {
    // Qt counts the cores of the affinity mask: on two cores the search takes both.
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    pool_.setThreadPriority(QThread::LowPriority);
    connect(&watcher_, &QFutureWatcher<NoteMatch>::resultsReadyAt, this, &NotesSearch::takeReady);
    connect(&watcher_, &QFutureWatcher<NoteMatch>::finished, this, &NotesSearch::collect);
}

NotesSearch::~NotesSearch() {
    // The threads read nothing of ours, but none should outlive the window.
    cancel();
    watcher_.waitForFinished();
}

void NotesSearch::start(const QString& dataPath, const QList<NoteSource>& notes,
                        const QString& phrase) {
    cancel();
    pending_ = NotesSearchResult{};
    pending_.phrase = phrase;
    pending_.folderMissing = folderMissing(dataPath);
    const bool readText = !pending_.folderMissing;
    taken_ = 0;
    watcher_.setFuture(QtConcurrent::mapped(
        &pool_, notes,
        [phrase, readText](const NoteSource& note) { return searchNote(note, phrase, readText); }));
}

void NotesSearch::cancel() {
    if (watcher_.isRunning()) watcher_.cancel();
}

void NotesSearch::takeReady() {
    // Results come in any order; the ones ready from the first untaken on are taken.
    const QFuture<NoteMatch> future = watcher_.future();
    if (future.isCanceled()) return;
    const qsizetype hitsBefore = pending_.hits.size();
    for (; future.isResultReadyAt(static_cast<int>(taken_)); ++taken_)
        tally(pending_, future.resultAt(static_cast<int>(taken_)));
    if (pending_.hits.size() > hitsBefore) emit hitsFound(pending_.hits.mid(hitsBefore));
}

void NotesSearch::collect() {
    // A search cancelled by a newer one may still report its end once the newer one is being
    // watched: only the end of the watched search counts.
    const QFuture<NoteMatch> future = watcher_.future();
    if (future.isCanceled() || !future.isFinished()) return;
    takeReady();
    NotesSearchResult result = std::move(pending_);
    pending_ = NotesSearchResult{};
    emit finished(result);
}

}  // namespace memlet
