// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/model/notestate.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <optional>

#include "notes/store/notefiles.h"
#include "notes/store/notename.h"
#include "notes/store/noteslistformat.h"
#include "notes/store/notetextformat.h"

namespace memlet {

void NoteState::setDataPath(const QString& exeDir, const QString& folderSetting) {
    dataPath_ = exeDir + QLatin1Char('/') + folderSetting;
    if (!QDir(dataPath_).exists()) QDir().mkpath(dataPath_);
}

namespace {

using FileId = std::pair<unsigned long long, unsigned long long>;

std::optional<FileId> fileId(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

}  // namespace

std::vector<NoteState::OwnFile> NoteState::ownFilesNow() const {
    std::vector<OwnFile> own;
    for (const QString& path : programFiles_)
        own.push_back({path, QFileInfo(path).absoluteFilePath(), fileId(path)});
    return own;
}

// One file, however the two paths spell it (a link, "." or "..", a second separator). Every name
// in the list is asked about when all notes are searched: the program files are looked at once,
// and a file's inode tells most of the time that its path need not be resolved.
QString NoteState::programFileOf(const QString& name, const std::vector<OwnFile>& own) const {
    const QString base = dataPath_ + QLatin1Char('/') + name;
    for (const QString& file : {base + QStringLiteral(".note"), base + QStringLiteral(".ini")}) {
        const QString absolute = QFileInfo(file).absoluteFilePath();
        for (const OwnFile& o : own)
            if (absolute == o.absolute) return o.path;
        const std::optional<FileId> id = fileId(file);
        if (!id) continue;
        for (const OwnFile& o : own) {
            if (o.id != id) continue;
            const QString canonical = QFileInfo(file).canonicalFilePath();
            if (!canonical.isEmpty() && canonical == QFileInfo(o.path).canonicalFilePath())
                return o.path;
        }
    }
    return {};
}

QString NoteState::whyNoFiles(const QString& name) const { return whyNoFiles(name, ownFilesNow()); }

QString NoteState::whyNoFiles(const QString& name, const std::vector<OwnFile>& own) const {
    if (!isUsableNoteName(name))
        return QStringLiteral("Имя заметки \"%1\" не годится для имени файла").arg(name);
    // NAME_MAX on Linux file systems: a longer name would take typing that no save can keep.
    if (QFile::encodeName(name + QStringLiteral(".note")).size() > 255)
        return QStringLiteral("Имя заметки \"%1\" слишком длинное для имени файла").arg(name);
    if (const QString file = programFileOf(name, own); !file.isEmpty())
        return QStringLiteral("Имя заметки \"%1\" занято файлом программы \"%2\"")
            .arg(name, QDir::toNativeSeparators(file));
    return {};
}

QStringList NoteState::notePathsFor(const QStringList& names) const {
    const std::vector<OwnFile> own = ownFilesNow();
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : names)
        paths.append(whyNoFiles(name, own).isEmpty() ? notePathOf(name) : QString());
    return paths;
}

QString NoteState::notePathOf(const QString& name) const {
    return dataPath_ + QLatin1Char('/') + name + QStringLiteral(".note");
}

QString NoteState::notePathFor(const QString& name) const {
    if (!whyNoFiles(name).isEmpty()) return {};
    return notePathOf(name);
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
