// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/noteloader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>

#include "notes/model/notesmodel.h"
#include "notes/store/notefiles.h"
#include "notes/store/scopeexit.h"
#include "notes/view/editormirror.h"
#include "uikit/errorreporter.h"

namespace memlet {
namespace {

// A piece of text, and the time the event loop may be kept by one tick: a tick of pieces
// stays well under a display frame or two, so the window keeps painting and taking input.
constexpr qsizetype kPieceChars = 64 * 1024;
constexpr qint64 kTickMs = 12;

// Where the piece that starts at `from` ends: after a line break where one is near, so that
// each line is laid out once, and never between the halves of a surrogate pair.
qsizetype pieceEnd(const QString& text, qsizetype from) {
    const qsizetype size = text.size();
    if (size - from <= kPieceChars) return size;
    qsizetype end = from + kPieceChars;
    const qsizetype lineEnd = text.lastIndexOf(u'\n', end - 1);
    if (lineEnd >= from + kPieceChars / 2) return lineEnd + 1;
    if (text.at(end - 1).isHighSurrogate()) --end;
    return end;
}

}  // namespace

NoteLoader::NoteLoader(ErrorReporter& errors, NotesModel& state, QPlainTextEdit* editor,
                       EditorMirror& mirror, QObject* parent)
    : QObject(parent), errors_(errors), state_(state), editor_(editor), mirror_(mirror) {
    tick_.setInterval(0);
    connect(&tick_, &QTimer::timeout, this,
            [this] { errors_.guard([&] { insertPieces(kTickMs); }); });
    connect(&watcher_, &QFutureWatcher<Read>::finished, this, &NoteLoader::onRead);
    connect(editor_->document(), &QTextDocument::contentsChange, this,
            &NoteLoader::onContentsChange);
    editor_->installEventFilter(this);
}

bool NoteLoader::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_ || (phase_ == Phase::Idle && !replaying_) ||
        event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    keys_.push_back(std::make_unique<QKeyEvent>(
        key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
        key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count()));
    return true;
}

bool NoteLoader::wantsPieces(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.size() >= kPiecesFrom;
}

void NoteLoader::start(const QString& path) {
    begin([path] {
        Read read;
        try {
            read.bytes = readFileIfExists(path);
            if (read.bytes) read.note = parseNoteText(*read.bytes);
        } catch (...) {
            read.error = std::current_exception();
        }
        return read;
    });
}

void NoteLoader::startWith(std::string bytes, std::function<void()> then) {
    begin([bytes = std::move(bytes)]() mutable {
        Read read;
        read.note = parseNoteText(bytes);
        read.bytes = std::move(bytes);
        return read;
    });
    then_ = std::move(then);
}

void NoteLoader::begin(std::function<Read()> work) {
    end();
    phase_ = Phase::Reading;
    state_.noteLoading = true;
    wasReadOnly_ = editor_->isReadOnly();
    editor_->setReadOnly(true);
    future_ = QtConcurrent::run(std::move(work));
    watcher_.setFuture(future_);
}

void NoteLoader::onRead() {
    // A reading given up since, or one that finish() took already.
    if (phase_ != Phase::Reading || !future_.isFinished()) return;
    take(future_.takeResult());
}

void NoteLoader::take(Read read) {
    future_ = {};
    if (read.error) {
        // The file's text is not in the editor: nothing may be typed or saved over it.
        end();
        state_.noteReadFailed = true;
        editor_->setReadOnly(true);
        errors_.guard([&] { std::rethrow_exception(read.error); });
        return;
    }
    state_.setNoteFile(std::move(read.bytes), read.note);
    text_ = std::move(read.note.text);
    done_ = 0;
    phase_ = Phase::Inserting;
    hadUndo_ = editor_->document()->isUndoRedoEnabled();
    // Opening is no edit the user could undo.
    editor_->document()->setUndoRedoEnabled(false);
    tick_.start();
}

void NoteLoader::insertPieces(qint64 budgetMs) {
    if (phase_ != Phase::Inserting) return;
    QElapsedTimer clock;
    clock.start();
    inserting_ = true;
    ScopeExit done([this] { inserting_ = false; });
    while (done_ < text_.size() && (budgetMs < 0 || clock.elapsed() < budgetMs)) {
        const qsizetype end = pieceEnd(text_, done_);
        const QString piece = text_.sliced(done_, end - done_);
        mirror_.putIn(piece, [&] {
            if (done_ == 0) {
                // The first piece puts the cursor and the scroll at the start.
                editor_->setPlainText(piece);
            } else {
                // At the end of the document, by a cursor of its own: the editor's cursor stays.
                QTextCursor at(editor_->document());
                at.movePosition(QTextCursor::End);
                at.insertText(piece);
            }
        });
        done_ = end;
    }
    done.run();
    if (done_ < text_.size()) return;
    const std::function<void()> then = std::move(then_);
    auto keys = std::move(keys_);
    const QString inserted = text_;
    end();
    // A key that comes before those typed meanwhile are typed waits behind them.
    keys_ = std::move(keys);
    replaying_ = !keys_.empty();
    if (then) then();
    emit loaded(inserted);
    // In the order typed, after everything the opening itself queued.
    if (replaying_)
        QMetaObject::invokeMethod(this, &NoteLoader::typeKeptKeys, Qt::QueuedConnection);
}

void NoteLoader::typeKeptKeys() {
    if (!replaying_) return;
    replaying_ = false;
    // All at once: no new key can come between them.
    const auto keys = std::move(keys_);
    for (const auto& key : keys) QCoreApplication::sendEvent(editor_, key.get());
}

void NoteLoader::finish() {
    if (phase_ == Phase::Reading) {
        future_.waitForFinished();
        take(future_.takeResult());
    }
    insertPieces(-1);
}

void NoteLoader::finishWithKeys() {
    finish();
    typeKeptKeys();
}

void NoteLoader::end() {
    if (phase_ == Phase::Idle) return;
    tick_.stop();
    if (phase_ == Phase::Inserting) editor_->document()->setUndoRedoEnabled(hadUndo_);
    // A reading still running is left to finish; its result is dropped in onRead.
    phase_ = Phase::Idle;
    text_.clear();
    then_ = {};
    done_ = 0;
    // Given up (another note picked, the text replaced): what was typed for it goes with it.
    keys_.clear();
    replaying_ = false;
    state_.noteLoading = false;
    editor_->setReadOnly(wasReadOnly_);
}

void NoteLoader::onContentsChange() {
    // Someone else changed the document: the text it now holds is no part of this note's file.
    if (!inserting_) end();
}

}  // namespace memlet
