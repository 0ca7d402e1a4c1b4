// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/notestate.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <optional>

#include "notes/notefiles.h"
#include "notes/notename.h"
#include "notes/noteslistformat.h"
#include "notes/notetextformat.h"

namespace memlet {

void NoteState::setDataPath(const QString& exeDir, const QString& folderSetting) {
    dataPath_ = exeDir + QLatin1Char('/') + folderSetting;
    if (!QDir(dataPath_).exists()) QDir().mkpath(dataPath_);
}

namespace {

struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> fileId(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

// One file, however the two paths spell it (a link, "." or "..", a second separator). Every
// name in the list is asked about when all notes are searched: a look at both files' inodes
// spares most of them resolving their paths.
bool sameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    if (fa.absoluteFilePath() == fb.absoluteFilePath()) return true;
    const std::optional<FileId> ia = fileId(a);
    if (!ia || ia != fileId(b)) return false;
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

}  // namespace

QString NoteState::programFileOf(const QString& name) const {
    const QString base = dataPath_ + QLatin1Char('/') + name;
    for (const QString& own : programFiles_) {
        for (const QString& file : {base + QStringLiteral(".note"), base + QStringLiteral(".ini")})
            if (sameFile(file, own)) return own;
    }
    return {};
}

QString NoteState::whyNoFiles(const QString& name) const {
    if (!isUsableNoteName(name))
        return QStringLiteral("Имя заметки \"%1\" не годится для имени файла").arg(name);
    // NAME_MAX on Linux file systems: a longer name would take typing that no save can keep.
    if (QFile::encodeName(name + QStringLiteral(".note")).size() > 255)
        return QStringLiteral("Имя заметки \"%1\" слишком длинное для имени файла").arg(name);
    if (const QString own = programFileOf(name); !own.isEmpty())
        return QStringLiteral("Имя заметки \"%1\" занято файлом программы \"%2\"")
            .arg(name, QDir::toNativeSeparators(own));
    return {};
}

QString NoteState::notePathFor(const QString& name) const {
    if (!whyNoFiles(name).isEmpty()) return {};
    return dataPath_ + QLatin1Char('/') + name + QStringLiteral(".note");
}
QString NoteState::lookPathFor(const QString& name) const {
    if (!whyNoFiles(name).isEmpty()) return {};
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
    if (!NoteModified || noteLoading) return;
    if (CurrentNote.NotePath.isEmpty()) return;
    writeEditor();
    NoteModified = false;
}

void NoteState::NMenu_SaveClick() {
    if (CurrentNote.NotePath.isEmpty() || noteLoading) return;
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
    if (!editor_ || noteReadFailed || noteLoading) return;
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

void NoteState::setNoteFile(std::optional<std::string> bytes, NoteText parsed) {
    noteFile = std::move(parsed);
    disk.set(CurrentNote.NotePath, std::move(bytes));
}

}  // namespace memlet
