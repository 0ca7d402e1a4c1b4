// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

namespace memlet {

// A search across every note of the list, name and text, in the files as they are on disk and
// read as the store reads them. It only reads.

// One entry of the list: its name and its text file's path, empty for a name that can be no
// file name (such a note is skipped and counted, never read).
struct NoteSource {
    QString name;
    QString path;
};

struct NoteMatch {
    enum class Outcome { NoHit, Hit, Unusable };
    Outcome outcome = Outcome::NoHit;
    // The text could not be read (the name is searched all the same).
    bool unread = false;
    QString name;
    // The line of the first hit in the text; empty when only the name holds the phrase.
    QString line;
    // Where the first hit in the text starts; -1 when the text holds none.
    qsizetype textHit = -1;
};

struct NotesSearchResult {
    QString phrase;
    QList<NoteMatch> hits;  // the notes with hits, in list order
    qsizetype unusable = 0;
    qsizetype unreadable = 0;
    bool folderMissing = false;  // then no text was read: every usable note counts as unreadable
    qsizetype skipped() const { return unusable + unreadable; }
};

// One note: its name, then its file. A missing file is an empty text, as when it is opened; a
// file that exists but cannot be read, or is not read at all (`readText` false), is unread.
NoteMatch searchNote(const NoteSource& note, const QString& phrase, bool readText = true);

// The whole list on the calling thread.
NotesSearchResult searchNotes(const QString& dataPath, const QList<NoteSource>& notes,
                              const QString& phrase);

// The same on threads of its own, the notes shared out among them: as many as the cores it may
// run on (a window's thread that waits for events still gets a core the moment it wakes), at low
// priority. On the owner's thread, `hitsFound` gives the notes with hits as they are found, in
// list order, a batch at a time, and `finished` the whole result, whose hits those batches are;
// starting again, or cancel(), drops the search that runs, and nothing more of it arrives.
class NotesSearch final : public QObject {
    Q_OBJECT
  public:
    explicit NotesSearch(QObject* parent = nullptr);
    ~NotesSearch() override;

    void start(const QString& dataPath, const QList<NoteSource>& notes, const QString& phrase);
    void cancel();
    bool isRunning() const { return watcher_.isRunning(); }

  signals:
    void hitsFound(const QList<memlet::NoteMatch>& hits);
    void finished(const memlet::NotesSearchResult& result);

  private:
    void takeReady();
    void collect();

    QThreadPool pool_;
    QFutureWatcher<NoteMatch> watcher_;
    NotesSearchResult pending_;
    // The notes before this one are tallied in pending_.
    qsizetype taken_ = 0;
};

}  // namespace memlet
