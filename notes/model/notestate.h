// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "notes/store/notedisk.h"
#include "notes/store/notetextformat.h"
#include "settings/textcodec.h"

class QPlainTextEdit;

namespace memlet {

// The note shown in the editor. Its paths are built once, when the note becomes current.
struct CurrentNoteRecord {
    QString name;
    QString NotePath;
    QString LookPath;

    void clear() { *this = CurrentNoteRecord{}; }
};

// The data folder, the current note and whether the editor holds unsaved changes.
class NoteState final {
  public:
    void attachEditor(QPlainTextEdit* editor) { editor_ = editor; }

    // Sets the data folder and creates it, with missing parents, when it does not exist; the
    // outcome of the creation is not examined. An empty folder setting keeps the notes in exeDir.
    void setDataPath(const QString& exeDir, const QString& folderSetting);
    const QString& DataPath() const { return dataPath_; }

    // The note named `name` becomes current, with its paths built from DataPath. A name that is
    // no usable file name (see isUsableNoteName) gets no paths: nothing is ever read, written or
    // deleted for it.
    void makeCurrent(const QString& name);
    // A note's file paths; empty for a name that is no usable file name, or whose files would
    // be one of the program's own.
    QString notePathFor(const QString& name) const;
    QString lookPathFor(const QString& name) const;
    // The program's own files (the settings file): no note may read, write or delete them as its
    // text or look.
    void setProgramFiles(QStringList paths) { programFiles_ = std::move(paths); }
    // The note files of many names at once (a search of every note), as notePathFor has them.
    QStringList notePathsFor(const QStringList& names) const;
    // Why a note of this name can have no files, for the user; empty when it can.
    QString whyNoFiles(const QString& name) const;
    QString listPath() const;

    CurrentNoteRecord CurrentNote;
    bool NoteModified = false;
    // The file the editor's text came from: its encoding and line breaks, so that a save keeps
    // every byte the user did not edit. Empty for a new text.
    NoteText noteFile;
    // The current note's file as last read or written, to tell another program's change.
    NoteDisk disk;
    // Takes `bytes` (none: no file) as the current note's file, read from NotePath.
    void setNoteFile(std::optional<std::string> bytes);
    // Called before a write when the note's file changed on disk since it was read or written:
    // the handler keeps both texts and returns true, and nothing is written; false (the file
    // is gone) lets the write go ahead. Without a handler the write goes ahead.
    std::function<bool()> onOutsideChange;
    // The same, with the bytes parsed already.
    void setNoteFile(std::optional<std::string> bytes, NoteText parsed);
    // Set while a big note is still going into the editor: the editor holds only a part of the
    // file, so nothing may be written from it (the file already holds the whole text).
    bool noteLoading = false;
    // Set when the current note's file could not be read: its text is not in the editor, so no
    // save may write the editor over it.
    bool noteReadFailed = false;
    // The encoding "noteslist" came in; it is written back in it.
    TextEncoding listEncoding = TextEncoding::Utf8;

    // Whether the last write of the note failed (and was told).
    bool lastWriteFailed = false;

    // The save point: writes the editor to NotePath when modified, then clears the flag.
    void SaveNoteIfModified();
    // Ctrl+S: writes the editor at once and leaves the flag as it is.
    void NMenu_SaveClick();

    // Rewrites "noteslist" with these names, in this order.
    void writeNotesList(const QStringList& names);

    // The editor's text exactly as it holds it, line breaks as "\n" (no space put in place of a
    // no-break space, as QPlainTextEdit::toPlainText would).
    static QString editorText(const QPlainTextEdit& editor);

  private:
    void writeEditor();
    // A program file as it is now: its path as given and made absolute, and its device and
    // inode when it exists.
    struct OwnFile {
        QString path, absolute;
        std::optional<std::pair<unsigned long long, unsigned long long>> id;
    };
    std::vector<OwnFile> ownFilesNow() const;
    // The note file's path by the name alone, checked or not.
    QString notePathOf(const QString& name) const;
    // The program file that a note of this name would use as its own, or nothing.
    QString programFileOf(const QString& name, const std::vector<OwnFile>& own) const;
    QString whyNoFiles(const QString& name, const std::vector<OwnFile>& own) const;

    QPlainTextEdit* editor_ = nullptr;
    QString dataPath_;
    QStringList programFiles_;
};

}  // namespace memlet
