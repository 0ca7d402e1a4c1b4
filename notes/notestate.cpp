#include "notes/notestate.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "notes/notefiles.h"
#include "notes/notename.h"
#include "notes/noteslistformat.h"
#include "notes/notetextformat.h"

namespace memlet {

void NoteState::setDataPath(const QString& exeDir, const QString& folderSetting) {
    dataPath_ = exeDir + QLatin1Char('/') + folderSetting;
    if (!QDir(dataPath_).exists()) QDir().mkpath(dataPath_);
}

QString NoteState::notePathFor(const QString& name) const {
    if (!isUsableNoteName(name)) return {};
    return dataPath_ + QLatin1Char('/') + name + QStringLiteral(".note");
}
QString NoteState::lookPathFor(const QString& name) const {
    if (!isUsableNoteName(name)) return {};
    return dataPath_ + QLatin1Char('/') + name + QStringLiteral(".ini");
}
QString NoteState::listPath() const { return dataPath_ + QStringLiteral("/noteslist"); }

void NoteState::makeCurrent(const QString& name) {
    CurrentNote.name = name;
    CurrentNote.NotePath = notePathFor(name);
    CurrentNote.LookPath = lookPathFor(name);
    // A note added or renamed keeps whatever its file holds until the user types.
    disk.forget();
}

void NoteState::SaveNoteIfModified() {
    if (!NoteModified) return;
    if (CurrentNote.NotePath.isEmpty()) return;
    writeEditor();
    NoteModified = false;
}

void NoteState::NMenu_SaveClick() {
    if (CurrentNote.NotePath.isEmpty()) return;
    writeEditor();
}

void NoteState::writeNotesList(const QStringList& names) {
    writeFileAtomically(listPath(), formatNotesList(names, listEncoding));
    listEncoding = encodingFor(names.join(QString()), listEncoding);
}

QString NoteState::editorText(const QPlainTextEdit& editor) {
    QString text = editor.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void NoteState::writeEditor() {
    if (!editor_ || noteReadFailed) return;
    const QString text = editorText(*editor_);
    const QString& path = CurrentNote.NotePath;
    // Another program wrote the file since we read it: never write over its text.
    if (onOutsideChange && disk.changed(path) && onOutsideChange()) return;
    std::string bytes = formatNoteText(text, noteFile);
    lastWriteFailed = true;
    writeFileAtomically(path, bytes);
    lastWriteFailed = false;
    // A character the old code page cannot hold moved the file to UTF-8.
    const TextEncoding written = encodingFor(text, noteFile.encoding);
    noteFile = parseNoteText(bytes, written);
    disk.set(path, std::move(bytes));
}

void NoteState::setNoteFile(std::optional<std::string> bytes) {
    noteFile = bytes ? parseNoteText(*bytes) : NoteText{};
    disk.set(CurrentNote.NotePath, std::move(bytes));
}

}  // namespace memlet
