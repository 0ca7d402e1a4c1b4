#include "notes/notestate.h"

#include "notes/notefiles.h"
#include "notes/notetextformat.h"

#include <QDir>
#include <QPlainTextEdit>

namespace memlet {

void NoteState::setDataPath(const QString& exeDir, const QString& folderSetting) {
    dataPath_ = exeDir + QLatin1Char('/') + folderSetting;
    if (!QDir(dataPath_).exists()) QDir().mkpath(dataPath_);
}

QString NoteState::notePathFor(const QString& name) const {
    return dataPath_ + QLatin1Char('/') + name + QStringLiteral(".note");
}
QString NoteState::lookPathFor(const QString& name) const {
    return dataPath_ + QLatin1Char('/') + name + QStringLiteral(".ini");
}
QString NoteState::listPath() const { return dataPath_ + QStringLiteral("/noteslist"); }

void NoteState::makeCurrent(const QString& name) {
    CurrentNote.name = name;
    CurrentNote.NotePath = notePathFor(name);
    CurrentNote.LookPath = lookPathFor(name);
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

void NoteState::writeEditor() {
    if (!editor_ || noteReadFailed) return;
    writeFileAtomically(CurrentNote.NotePath,
                        formatNoteText(editor_->toPlainText(), noteEncoding));
}

}  // namespace memlet
