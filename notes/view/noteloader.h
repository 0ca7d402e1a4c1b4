// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QFuture>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QObject>
#include <QString>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "notes/store/notetextformat.h"

class QPlainTextEdit;

namespace memlet {

class EditorMirror;
class ErrorReporter;
class NotesModel;

// Opens a big note without stopping the window: the file is read and decoded on the thread pool,
// then its text goes into the editor a piece at a time from the event loop, each tick a few
// milliseconds long. Until the whole text is in, the editor is read-only and
// NotesModel::noteLoading is set, so no save writes a part of the note; the note is not modified
// by its opening, and the cursor and the scroll stay at its start.
//
// Any change of the document that is not one of its own pieces (the editor emptied for another
// note, the text replaced by a reload) ends the loading: what was not shown yet is dropped.
class NoteLoader final : public QObject {
    Q_OBJECT
  public:
    // Files from this size on are read and shown in pieces; smaller ones open at once.
    static constexpr qint64 kPiecesFrom = 1 << 20;

    NoteLoader(ErrorReporter& errors, NotesModel& state, QPlainTextEdit* editor,
               EditorMirror& mirror, QObject* parent);

    // Whether the file at `path` is big enough to be loaded in pieces.
    static bool wantsPieces(const QString& path);
    // The editor is emptied; starts loading the current note's file into it.
    void start(const QString& path);
    // The file's new bytes, read already, replace the editor's text in the same way; `then`
    // runs once they are all in.
    void startWith(std::string bytes, std::function<void()> then);
    // Until the whole text is in the editor (or the loading is given up).
    bool active() const { return phase_ != Phase::Idle; }
    // Inserting a piece: the editor's change is the program's, not the user's.
    bool inserting() const { return inserting_; }
    // Waits for the reading and puts in the rest at once.
    void finish();
    // The same, and types the kept keys at once too: no turn of the event loop is left.
    void finishWithKeys();
    // Gives the loading up: the editor keeps what is in it.
    void cancel() { end(); }

  signals:
    // The whole text is in the editor: `text`, exactly as the document holds it.
    void loaded(const QString& text);

  protected:
    // Keys typed while the note goes in are kept and typed once it is all in: the user who
    // starts typing at once loses nothing, and Ctrl+End goes to the note's real end.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Read {
        std::optional<std::string> bytes;
        NoteText note;
        std::exception_ptr error;
    };
    enum class Phase { Idle, Reading, Inserting };

    void begin(std::function<Read()> work);
    void onRead();
    void take(Read read);
    // Inserts pieces until `budgetMs` have passed (all of them for a negative budget).
    void insertPieces(qint64 budgetMs);
    void end();
    void onContentsChange();
    // Types the keys kept during the loading, and those that came before they could be.
    void typeKeptKeys();

    ErrorReporter& errors_;
    NotesModel& state_;
    QPlainTextEdit* editor_;
    EditorMirror& mirror_;
    Phase phase_ = Phase::Idle;
    QFuture<Read> future_;
    QFutureWatcher<Read> watcher_;
    QTimer tick_;
    QString text_;
    std::function<void()> then_;
    qsizetype done_ = 0;
    bool inserting_ = false;
    bool wasReadOnly_ = false;
    bool hadUndo_ = true;
    std::vector<std::unique_ptr<QKeyEvent>> keys_;
    // The text is all in and the kept keys wait to be typed.
    bool replaying_ = false;
};

}  // namespace memlet
