// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <optional>
#include <string>

#include "notes/store/notedisk.h"
#include "notes/store/notetextformat.h"

namespace memlet {

// A note's text as the editor held it when a save point came, with what its write needs.
struct NoteSnapshot {
    QString name, path;
    QString text;
    // The file the text came from: its encoding and line breaks.
    NoteText format;
    // The file's bytes before the write, to keep as a version when they change.
    std::optional<std::string> before;
    // The autosave tells a failure once; the other save points tell each.
    bool autosave = false;
    // A note no longer current: what the write before this one left in its file, so that
    // another program's change since is never written over.
    std::optional<FileStamp> leftStamp;
    std::string leftBytes;
};

// What a write of a snapshot left: the bytes on disk as the file holds them now and its stamp
// taken right after, or the reason it failed.
struct NoteWritten {
    NoteSnapshot snapshot;
    std::string bytes;
    NoteText parsed;
    FileStamp stamp;
    QString error;
};

// Formats the snapshot in its file's encoding and line breaks and replaces the file atomically,
// on the calling thread.
NoteWritten writeSnapshot(NoteSnapshot snapshot);

// Writes snapshots one at a time on a thread of its own, so that the window never waits on a
// big note's encoding and write. The result is handed to `done` on the owner's thread.
class NoteWrites final : public QObject {
    Q_OBJECT
  public:
    explicit NoteWrites(std::function<void(NoteWritten)> done, QObject* parent = nullptr);
    ~NoteWrites() override;

    // Only while none runs.
    void start(NoteSnapshot snapshot);
    bool running() const { return running_.has_value(); }
    // The write that runs has ended; its result is not taken yet.
    bool ended() const { return running_ && running_->isFinished(); }
    // The note file being written; empty when none is.
    const QString& runningPath() const { return runningPath_; }
    // Until the write that runs has ended; its result goes to `done` before this returns.
    void wait();
    // Runs in the writer, before each write: tests hold a write there.
    void setBeforeWrite(std::function<void(const QString& path)> hook) {
        beforeWrite_ = std::move(hook);
    }

  private:
    void takeIfFinished();

    std::function<void(NoteWritten)> done_;
    std::function<void(const QString&)> beforeWrite_;
    std::optional<QFuture<NoteWritten>> running_;
    QString runningPath_;
    QFutureWatcher<NoteWritten> watcher_;
    // Last: it waits for the running write before the rest goes.
    QThreadPool pool_;
};

}  // namespace memlet
