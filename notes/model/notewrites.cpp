// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/model/notewrites.h"

#include <QtConcurrent/QtConcurrentRun>
#include <exception>

#include "notes/store/notefiles.h"

namespace memlet {

NoteWritten writeSnapshot(NoteSnapshot snapshot) {
    NoteWritten w;
    // The editor's copy of its text is shared with this snapshot: copied here, so that the
    // next key does not copy it on the window's thread.
    snapshot.text.detach();
    try {
        w.bytes = formatNoteText(snapshot.text, snapshot.format);
        writeFileAtomically(snapshot.path, w.bytes);
        // Taken at once, so that the watch knows this write as the program's own.
        w.stamp = stampOf(snapshot.path);
        // A character the old code page cannot hold moved the file to UTF-8.
        w.parsed = parseNoteText(w.bytes, encodingFor(snapshot.text, snapshot.format.encoding));
        // What was read back is what was written: one buffer for both.
        if (w.parsed.text == snapshot.text) w.parsed.text = snapshot.text;
    } catch (const std::exception& e) {
        w.error = QString::fromUtf8(e.what());
    } catch (...) {
        w.error = QStringLiteral("?");
    }
    w.snapshot = std::move(snapshot);
    return w;
}

NoteWrites::NoteWrites(std::function<void(NoteWritten)> done, QObject* parent)
    : QObject(parent), done_(std::move(done)) {
    pool_.setMaxThreadCount(1);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &NoteWrites::takeIfFinished);
}

NoteWrites::~NoteWrites() { pool_.waitForDone(); }

void NoteWrites::start(NoteSnapshot snapshot) {
    // Two writes at once would let the pool land an older text last.
    Q_ASSERT(!running_);
    runningPath_ = snapshot.path;
    running_ = QtConcurrent::run(&pool_, [hook = beforeWrite_, s = std::move(snapshot)]() mutable {
        if (hook) hook(s.path);
        return writeSnapshot(std::move(s));
    });
    watcher_.setFuture(*running_);
}

void NoteWrites::wait() {
    if (!running_) return;
    running_->waitForFinished();
    takeIfFinished();
}

void NoteWrites::takeIfFinished() {
    // A finish told late, after wait() took its write, is passed over.
    if (!running_ || !running_->isFinished()) return;
    QFuture<NoteWritten> future = std::move(*running_);
    running_.reset();
    runningPath_.clear();
    done_(future.takeResult());
}

}  // namespace memlet
