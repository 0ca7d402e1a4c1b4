// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>
#include <string>

namespace memlet {

struct FormContext;
class NoteState;
class NotesPage;

// Watches the current note's file. Changed by another program while the editor holds no unsaved
// typing, the note is read again; with unsaved typing the editor's text becomes a note of its
// own beside it (a conflict copy), the file's new text is the note, and the user is told once.
// The save points make the same check before they write, so nothing depends on the watch alone.
class NoteWatch final : public QObject {
    Q_OBJECT
  public:
    NoteWatch(FormContext& context, NoteState& state, NotesPage& page);

    // Watches the current note's file and its folder (where an atomic replace lands).
    void follow();
    // The file changed on disk: reads it again, keeping the unsaved typing as a copy. False
    // when the file is gone: the editor keeps its text for the next save.
    bool takeOutsideChange();

    // The name of the conflict copy of `name`, free in the list and on disk.
    QString conflictName(const QString& name) const;

  private:
    void check();
    QString keepEditorAsCopy();

    FormContext& context_;
    NoteState& state_;
    NotesPage& page_;
    QFileSystemWatcher watcher_;
    // Writers touch a file in bursts (truncate, write, rename): look once they are done.
    QTimer settle_;
};

}  // namespace memlet
