// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/notewatch.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "form/errorreporter.h"
#include "form/formcontext.h"
#include "notes/model/notestate.h"
#include "notes/store/notefiles.h"
#include "notes/store/notetextformat.h"
#include "notes/view/notespage.h"
#include "notes/view/sortednameslist.h"

namespace memlet {

NoteWatch::NoteWatch(FormContext& context, NoteState& state, NotesPage& page)
    : QObject(&page), context_(context), state_(state), page_(page) {
    settle_.setSingleShot(true);
    settle_.setInterval(100);
    connect(&settle_, &QTimer::timeout, this, &NoteWatch::check);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_,
            qOverload<>(&QTimer::start));
    state_.onOutsideChange = [this] { return takeOutsideChange(); };
}

void NoteWatch::follow() {
    const QString file = state_.CurrentNote.NotePath;
    const QString folder = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
    // An atomic replace ends the watch of the old file: watch the new one again.
    QStringList stale;
    for (const QString& p : watcher_.files())
        if (p != file) stale << p;
    for (const QString& p : watcher_.directories())
        if (p != folder) stale << p;
    if (!stale.isEmpty()) watcher_.removePaths(stale);
    if (!folder.isEmpty() && !watcher_.directories().contains(folder)) watcher_.addPath(folder);
    if (!file.isEmpty() && !watcher_.files().contains(file) && QFileInfo::exists(file))
        watcher_.addPath(file);
}

void NoteWatch::check() {
    follow();
    const QString path = state_.CurrentNote.NotePath;
    if (path.isEmpty()) return;
    // A file that cannot be read is told by the opening or the save that needs it, not here.
    bool changed = false;
    try {
        if (state_.noteReadFailed) {
            // Readable again: it opens by itself.
            if (auto bytes = readFileIfExists(path)) page_.reloadNoteText(*bytes);
            return;
        }
        changed = state_.disk.changed(path);
    } catch (...) {
        return;
    }
    if (changed) context_.errors.guard([&] { takeOutsideChange(); });
}

bool NoteWatch::takeOutsideChange() {
    const QString path = state_.CurrentNote.NotePath;
    std::optional<std::string> bytes = readFileIfExists(path);
    if (!bytes) {
        // Gone: the editor keeps its text, and the next save writes the file again.
        state_.disk.set(path, std::nullopt);
        return false;
    }
    if (!state_.NoteModified || state_.noteReadFailed) {
        page_.reloadNoteText(*bytes);
        return true;
    }
    const QString note = state_.CurrentNote.name;
    const QString copy = keepEditorAsCopy();
    page_.reloadNoteText(*bytes);
    // Told after the handler, from the event loop: a save at the end of the session never
    // waits on a box.
    const QString message =
        QStringLiteral(
            "Заметка \"%1\" изменена на диске другой программой: в редакторе теперь её "
            "новый текст, а ваш несохранённый текст сохранён как заметка \"%2\"")
            .arg(note, copy);
    QMetaObject::invokeMethod(
        this, [this, message] { context_.errors.show(message); }, Qt::QueuedConnection);
    state_.writeNotesList(page_.NotesNamesList->names());
    return true;
}

QString NoteWatch::keepEditorAsCopy() {
    const QString name = conflictName(state_.CurrentNote.name);
    // The copy keeps the line breaks and encoding of the note it comes from.
    writeFileAtomically(state_.notePathFor(name),
                        formatNoteText(NoteState::editorText(*page_.Note), state_.noteFile));
    SortedNamesList& list = *page_.NotesNamesList;
    const int current = list.currentIndex();
    const QString selected = current >= 0 ? list.itemText(current) : QString();
    list.insertName(name);
    list.selectIndex(list.indexOfExact(selected));
    return name;
}

QString NoteWatch::conflictName(const QString& name) const {
    const QString stem =
        QStringLiteral("%1 (конфликт %2)")
            .arg(name.left(100),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")));
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? stem : QStringLiteral("%1 %2").arg(stem).arg(n);
        if (page_.NotesNamesList->indexOfExact(candidate) < 0 &&
            !QFileInfo::exists(state_.notePathFor(candidate)) &&
            !QFileInfo::exists(state_.lookPathFor(candidate)))
            return candidate;
    }
}

}  // namespace memlet
