// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/textcodec.h"
#include "notes/model/autosave.h"
#include "notes/model/historykeeper.h"
#include "notes/model/notewrites.h"
#include "notes/model/sortednames.h"
#include "notes/store/fileid.h"
#include "notes/store/notedisk.h"
#include "notes/store/notelookfile.h"
#include "notes/store/notetextformat.h"

namespace memlet {

// The note shown in the editor. Its paths are built once, when the note becomes current.
struct CurrentNoteRecord {
    QString name;
    QString NotePath;
    QString LookPath;

    void clear() { *this = CurrentNoteRecord{}; }
};

// The notes: the data folder, the sorted list of names and its file "noteslist", the current
// note with its text file and look file, whether the editor holds unsaved typing, the save
// point, the watch of the current note's file with its conflict copies, the watch of the data
// folder for note files that come into it (restored from the trash). No widgets: the notes
// page, the panels and the find bar are views of it, and its tests need none.
//
// The editor's text stays in the editor; the model reads it at each save through the text
// source the page gives it, and hands a note's new text back through the text sink.
class NotesModel final : public QObject {
    Q_OBJECT
  public:
    explicit NotesModel(QObject* parent = nullptr);

    // ---- the editor and the error guard, given by the views --------------------------------

    // The editor's text exactly as it holds it, line breaks as "\n". Taken at every save point
    // and autosave: it must cost the window next to nothing (the notes page keeps a copy).
    void setTextSource(std::function<QString()> source) { textSource_ = std::move(source); }
    // Puts a note's new text, read again from its file, into the editor: another program
    // changed the file.
    void setTextSink(std::function<void(const std::string& bytes)> sink) {
        textSink_ = std::move(sink);
    }
    // Runs the model's own handlers (the watch, the autosave) as the window runs every handler:
    // an error ends the handler and is shown. Without one, errors are dropped.
    void setHandlerGuard(std::function<void(const std::function<void()>&)> guard) {
        guard_ = std::move(guard);
    }

    // ---- the data folder and the note files ------------------------------------------------

    // Sets the data folder and creates it, with missing parents, when it does not exist; the
    // outcome of the creation is not examined. An empty folder setting keeps the notes in exeDir.
    // From then on a note file that appears there (put back from the trash, copied in) is added
    // to the list and the list file; the files there already are left as the list has them.
    void setDataPath(const QString& exeDir, const QString& folderSetting);
    const QString& DataPath() const { return dataPath_; }
    // The program's own files (the settings file): no note may read, write or delete them as its
    // text or look.
    void setProgramFiles(QStringList paths) { programFiles_ = std::move(paths); }
    // A note's file paths; empty for a name that is no usable file name, or whose files would
    // be one of the program's own.
    QString notePathFor(const QString& name) const;
    QString lookPathFor(const QString& name) const;
    // The note files of many names at once (a search of every note), as notePathFor has them.
    QStringList notePathsFor(const QStringList& names) const;
    // Why a note of this name can have no files, for the user; empty when it can.
    QString whyNoFiles(const QString& name) const;
    // Why an added note, or the note `renamed` renamed, cannot take this name: it can have no
    // files, or its file is another note's by the file system's answer (a name that differs in
    // case only, on exFAT). Empty when it can.
    QString whyNotNew(const QString& name, const QString& renamed) const;
    QString listPath() const;

    // ---- the list ---------------------------------------------------------------------------

    // The sorted names, as the notes list shows them.
    SortedNames& names() { return names_; }
    const SortedNames& names() const { return names_; }
    // Reads "noteslist" into the names, none when it does not exist.
    void loadList();
    // Rewrites "noteslist" with the names, in their order, in the encoding it came in. Another
    // writer's changes to the file since it was last read or written are merged in first: the
    // names it added stay, those it removed go (the current note's stays).
    void writeList();
    // "noteslist" changed on disk (another copy on the same folder, a sync tool): reads it again
    // and merges what the other writer did since this copy last read or wrote it, as writeList
    // does. False when the read looks cut by a write still going on or fails: the list stays as
    // it is, and the next change is read again. The watch of the data folder calls it.
    bool takeListChange();
    // The encoding "noteslist" came in; it is written back in it.
    TextEncoding listEncoding() const { return listEncoding_; }

    // ---- the current note -------------------------------------------------------------------

    CurrentNoteRecord CurrentNote;
    bool NoteModified = false;
    // The file the editor's text came from: its encoding and line breaks, so that a save keeps
    // every byte the user did not edit. Empty for a new text.
    NoteText noteFile;
    // Set while a big note is still going into the editor: the editor holds only a part of the
    // file, so nothing may be written from it (the file already holds the whole text).
    bool noteLoading = false;
    // Set when the current note's file could not be read: its text is not in the editor, so no
    // save may write the editor over it.
    bool noteReadFailed = false;

    // The note named `name` becomes current, with its paths built from DataPath. A name that is
    // no usable file name (see isUsableNoteName) gets no paths: nothing is ever read, written or
    // deleted for it.
    void makeCurrent(const QString& name);
    // Takes `bytes` (none: no file) as the current note's file, read from NotePath.
    void setNoteFile(std::optional<std::string> bytes);
    // The same, with the bytes parsed already.
    void setNoteFile(std::optional<std::string> bytes, NoteText parsed);
    // The editor was emptied: no file's text is in it.
    void forgetNoteText();

    // The user picked the entry at `index`: the save point runs for the note that was current
    // (its error leaves that note current), then the entry becomes current. Returns where the
    // entry is then (a conflict copy listed by the save point moves the entries after it).
    int pick(int index);
    // Reads the current note's text file (none: no file). When it cannot be read the note is
    // marked unreadable and the error goes on.
    std::optional<std::string> readNote();

    // ---- the save point ---------------------------------------------------------------------

    // The save point: writes the editor to NotePath when modified, then clears the flag. Waits
    // for the saves given before it.
    void SaveNoteIfModified();
    // The save point that keeps nobody waiting (the autosave, the hide): the editor's text is
    // taken now and written on the writer's thread, after the saves given before it; a newer
    // text takes the place of one still waiting. A failure is told when it is known, on this
    // thread. Throws when the look at the file before the write fails.
    void saveInBackground(bool autosave = false);
    // Until every save given so far has reached its file, or failed and was told.
    void finishWrites();
    bool writing() const { return writes_.running() || !queued_.empty(); }
    NoteWrites& writes() { return writes_; }
    // The save point of the program's end: a note still going into the editor is put in whole
    // first, with the keys typed meanwhile, so that they reach its file. Waits for every write.
    // A note that cannot take its text stops an end the user asked for once, with its error;
    // at the next end, or with nobody there to answer, the text is kept beside it (a copy, or a
    // file in the home folder) and the end goes on: the error says where.
    void saveAtEnd(bool someoneAnswers = true);
    // Puts the note that is loading in whole, with its kept keys, at once.
    void setLoadingFinisher(std::function<void()> finish) { finishLoading_ = std::move(finish); }
    // Ctrl+S: writes the editor at once and leaves the flag as it is.
    void saveNow();
    // The user typed: the note is modified, and saved a short idle time later.
    void noteEdited();
    // Saves the typing a short idle time after the last key.
    const AutoSave& autoSave() const { return autoSave_; }
    // The note's text was replaced or emptied another way: no typing is waiting.
    void cancelAutoSave() { autoSave_.cancel(); }

    // ---- the look file ----------------------------------------------------------------------

    // The current note's look: its look file read key by key over `current` (an empty face
    // keeps the current one), or the fixed look when it has none. A value that cannot be read
    // stops the reading there: the keys read so far are taken and the error is in `error`.
    NoteLook readLook(const NoteLook& current, std::exception_ptr& error) const;
    // Writes `look` to the current note's look file; nothing without a current note.
    void writeLook(const NoteLook& look) const;

    // ---- editing the list -------------------------------------------------------------------

    // Adds the entry `name` at its sorted place and makes it current, its editor empty. The save
    // point runs first, so a note that cannot be written leaves the list and the current note as
    // they were. Returns the entry.
    int add(const QString& name);
    // Whether the current note has a file on disk, its text or its look (a name added again
    // after "Удалить запись", files put back): they are opened, never written over empty.
    bool currentNoteOnDisk() const;
    // Renames the entry at `index` and its files to `name`, and makes it current. Refuses, and
    // changes nothing, when a file it would move would land on another one. A file that cannot
    // be renamed keeps its old name.
    void rename(int index, const QString& name);
    enum class Removal { KeepFiles, DeleteFiles };
    // Removes the entry at `index` (the current note), with its files when asked, and writes the
    // list; the save point runs first. Afterwards no note is current, even when the list file
    // cannot be written. Returns whether a file was deleted for good (there is no trash).
    bool remove(int index, Removal removal);

    // ---- the watch --------------------------------------------------------------------------

    // Watches the current note's file and its folder (where an atomic replace lands).
    void follow();
    // The file changed on disk: reads it again, keeping the unsaved typing as a copy. False
    // when the file is gone: the editor keeps its text for the next save.
    bool takeOutsideChange();
    // The name of the conflict copy of `name`, free in the list and on disk.
    QString conflictName(const QString& name) const;

    // ---- the history ------------------------------------------------------------------------

    // Every write that changes a note's text keeps the text it replaces as a version, on the
    // keeper's thread; a version that cannot be written is told once and never stops a save.
    HistoryKeeper& history() { return history_; }
    // The folder of a note's history; empty for a name that can have no files.
    QString historyFolderFor(const QString& name) const;
    // The editor's text as the current note's file would hold it becomes a version (it is about
    // to be replaced in the editor).
    void keepEditorAsVersion();

  signals:
    // A message for the user that is no error, shown in the application's box: sent from the
    // event loop, so that a save at the end of the session never waits on a box.
    void told(const QString& message);

  private:
    void writeEditor();
    // Whether another writer's list, read as `bytes` with `stamp`, is only half written.
    bool listLooksCut(const std::string& bytes, const FileStamp& stamp) const;
    enum class Removals { Take, Ignore };
    // Takes into the names what another writer changed from listOnDisk_ to `now`.
    void mergeNames(const QStringList& now, Removals removals);
    void mergeListOnDisk();
    // Watches "noteslist" itself, the file that is there now: a rewrite in place changes no
    // folder.
    void watchList();
    // A program file as it is now: its path as given and made absolute, and its identity when
    // it exists.
    struct OwnFile {
        QString path, absolute;
        std::optional<FileId> id;
    };
    std::vector<OwnFile> ownFilesNow() const;
    // The note file's path by the name alone, checked or not.
    QString notePathOf(const QString& name) const;
    // The program file that a note of this name would use as its own, or nothing.
    QString programFileOf(const QString& name, const std::vector<OwnFile>& own) const;
    QString whyNoFiles(const QString& name, const std::vector<OwnFile>& own) const;
    void runGuarded(const std::function<void()>& handler);
    void saveAfterTyping();
    NoteSnapshot snapshotOfEditor(bool autosave);
    // False when the look at the file failed and was told already: the typing stays unsaved.
    bool startWrite(NoteSnapshot snapshot);
    // The save point before the user goes to another note: a note that cannot take its text
    // never keeps them there; the text is kept aside.
    void leaveNote();
    // For a save point on this thread: the writes before it end first, their failure its own.
    void drainWrites();
    // The end's last resort for a text that found no file: where it went, for the user.
    QString keepAtEnd(const NoteSnapshot& snapshot, const QString& reason);
    void tookWrite(NoteWritten written);
    // Whether another program changed the file of a note left since its write before this one.
    bool changedSinceLeft(const NoteSnapshot& snapshot) const;
    // Whether a write of this note file runs or waits.
    bool writesOf(const QString& path) const;
    // Starts the waiting texts in order until one runs.
    void startQueued();
    // Tells a failure from the event loop: its box never runs inside a write's end.
    void tellLater(const QString& message);
    // A text whose note cannot take it (the user went on to another note): written as a copy
    // beside it, and the user told where; kept for the end when even the copy fails.
    void keepAside(const NoteSnapshot& snapshot, const QString& reason);
    QString writeCopy(const QString& note, const QString& text, const NoteText& format,
                      const QString& like);
    void checkWatchedFile();
    // The data folder changed: lists the note files that came since the last look.
    void takeArrivedNotes();
    QString keepEditorAsCopy();
    // `bytes`, a text the current note's file held or holds, becomes a version of it.
    void keepAsVersion(const std::optional<std::string>& bytes);

    // The current note's file as last read or written, to tell another program's change.
    NoteDisk disk_;
    // Whether the last write of the note failed (and was told).
    bool lastWriteFailed_ = false;
    TextEncoding listEncoding_ = TextEncoding::Utf8;
    // The names in "noteslist" as last read or written; unknown before the first.
    std::optional<QStringList> listOnDisk_;
    // The list file as it was then, to look again only when it changed.
    FileStamp listStamp_;
    std::optional<FileId> watchedList_;
    std::function<QString()> textSource_;
    std::function<void(const std::string&)> textSink_;
    std::function<void(const std::function<void()>&)> guard_;
    std::function<void()> finishLoading_;
    QString dataPath_;
    QStringList programFiles_;
    SortedNames names_;
    AutoSave autoSave_;
    QFileSystemWatcher watcher_;
    // Writers touch a file in bursts (truncate, write, rename): look once they are done.
    QTimer settle_;
    HistoryKeeper history_;
    // A failed version was told; told again only after a version was written.
    bool historyFailureTold_ = false;
    // The data folder, for note files that appear in it, and the notes it held at the last look.
    QFileSystemWatcher folderWatch_;
    QTimer folderSettle_;
    QStringList folderNotes_;
    // ---- the writes off the window's thread
    NoteWrites writes_;
    // The newest text of each note waiting for the write that runs to end, oldest first.
    std::vector<NoteSnapshot> queued_;
    // The watch looked while a write of the program's own ran: it looks again after.
    bool recheck_ = false;
    // A save point waits for the writes before it and retries itself: their failure is its.
    bool draining_ = false;
    // Texts that found no file, not even as a copy: the end tries again.
    std::vector<NoteSnapshot> unsaved_;
    // An end stopped by the note's failed save: the next one keeps the text aside and goes on.
    bool endRefused_ = false;
};

}  // namespace memlet
