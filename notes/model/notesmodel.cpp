// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/model/notesmodel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPersistentModelIndex>
#include <QSet>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/error.h"
#include "notes/store/colorstring.h"
#include "notes/store/notefiles.h"
#include "notes/store/notefolder.h"
#include "notes/store/notehistory.h"
#include "notes/store/notename.h"
#include "notes/store/noteslistformat.h"
#include "notes/store/notetrash.h"
#include "notes/store/scopeexit.h"
#include "settings/inifile.h"
#include "settings/uiface.h"

namespace memlet {
namespace {

const QString kLookSection = QStringLiteral("Options");

// The longest start of `text` of at most `maxUnits` UTF-16 units and `maxBytes` bytes in the
// file name encoding that ends between two characters as the user sees them.
QString leadingCharacters(const QString& text, int maxUnits, int maxBytes) {
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    int end = 0;
    for (int at = boundaries.toNextBoundary(); at > 0; at = boundaries.toNextBoundary()) {
        if (at > maxUnits || QFile::encodeName(text.left(at)).size() > maxBytes) break;
        end = at;
    }
    return text.left(end);
}

}  // namespace

NotesModel::NotesModel(QObject* parent)
    : QObject(parent),
      autoSave_([this] { runGuarded([this] { saveAfterTyping(); }); }, nullptr),
      writes_([this](NoteWritten written) { tookWrite(std::move(written)); }) {
    settle_.setSingleShot(true);
    settle_.setInterval(100);
    connect(&settle_, &QTimer::timeout, this, &NotesModel::checkWatchedFile);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_,
            qOverload<>(&QTimer::start));
    connect(&history_, &HistoryKeeper::kept, this, [this] { historyFailureTold_ = false; });
    connect(&history_, &HistoryKeeper::failed, this, [this](const QString& reason) {
        if (std::exchange(historyFailureTold_, true)) return;
        emit told(tr("Прежний текст заметки не удалось сохранить в её истории: %1").arg(reason));
    });
    folderSettle_.setSingleShot(true);
    folderSettle_.setInterval(100);
    // The list first: a note another writer listed is then no arrival to list again.
    connect(&folderSettle_, &QTimer::timeout, this, [this] {
        runGuarded([this] {
            takeListChange();
            takeArrivedNotes();
        });
    });
    connect(&folderWatch_, &QFileSystemWatcher::directoryChanged, &folderSettle_,
            qOverload<>(&QTimer::start));
    // A list rewritten in place changes no folder.
    connect(&folderWatch_, &QFileSystemWatcher::fileChanged, &folderSettle_,
            qOverload<>(&QTimer::start));
}

void NotesModel::runGuarded(const std::function<void()>& handler) {
    if (guard_) {
        guard_(handler);
        return;
    }
    try {
        handler();
    } catch (...) {
    }
}

// ---- the data folder and the note files -----------------------------------------------------

void NotesModel::setDataPath(const QString& exeDir, const QString& folderSetting) {
    dataPath_ = exeDir + QLatin1Char('/') + folderSetting;
    if (!QDir(dataPath_).exists()) QDir().mkpath(dataPath_);
    // What is there now stays as the list file has it: an entry removed from the list keeps its
    // files without coming back at the next start.
    folderSettle_.stop();
    if (!folderWatch_.directories().isEmpty()) folderWatch_.removePaths(folderWatch_.directories());
    if (!folderWatch_.files().isEmpty()) folderWatch_.removePaths(folderWatch_.files());
    // The names of another folder's list are nothing to merge with.
    listOnDisk_.reset();
    listStamp_ = FileStamp{};
    watchedList_.reset();
    folderNotes_ = noteFilesIn(dataPath_);
    if (QFileInfo(dataPath_).isDir()) folderWatch_.addPath(dataPath_);
}

void NotesModel::takeArrivedNotes() {
    if (!folderWatch_.directories().contains(dataPath_) && QFileInfo(dataPath_).isDir())
        folderWatch_.addPath(dataPath_);
    const QStringList now = noteFilesIn(dataPath_);
    const QStringList arrived = namesArrived(folderNotes_, now);
    folderNotes_ = now;
    if (arrived.isEmpty()) return;
    const std::vector<OwnFile> own = ownFilesNow();
    bool listed = false;
    for (const QString& name : arrived) {
        if (names_.indexOfExact(name) >= 0 || !whyNoFiles(name, own).isEmpty()) continue;
        // The list view keeps its selection on the entry it was on.
        names_.insertName(name);
        listed = true;
    }
    if (listed) writeList();
}

std::vector<NotesModel::OwnFile> NotesModel::ownFilesNow() const {
    std::vector<OwnFile> own;
    for (const QString& path : programFiles_)
        own.push_back({path, QFileInfo(path).absoluteFilePath(), fileIdOf(path)});
    return own;
}

// One file, however the two paths spell it (a link, "." or "..", a second separator). Every name
// in the list is asked about when all notes are searched: the program files are looked at once,
// and a file's identity tells most of the time that its path need not be resolved.
QString NotesModel::programFileOf(const QString& name, const std::vector<OwnFile>& own) const {
    const QString base = dataPath_ + QLatin1Char('/') + name;
    for (const QString& file : {base + QStringLiteral(".note"), base + QStringLiteral(".ini")}) {
        const QString absolute = QFileInfo(file).absoluteFilePath();
        for (const OwnFile& o : own)
            if (absolute == o.absolute) return o.path;
        const std::optional<FileId> id = fileIdOf(file);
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

QString NotesModel::whyNoFiles(const QString& name) const {
    return whyNoFiles(name, ownFilesNow());
}

QString NotesModel::whyNoFiles(const QString& name, const std::vector<OwnFile>& own) const {
    if (!isUsableNoteName(name))
        return tr("Имя заметки \"%1\" не годится для имени файла").arg(name);
    // NAME_MAX on Linux file systems: a longer name would take typing that no save can keep.
    if (QFile::encodeName(name + QStringLiteral(".note")).size() > 255)
        return tr("Имя заметки \"%1\" слишком длинное для имени файла").arg(name);
    if (const QString file = programFileOf(name, own); !file.isEmpty())
        return tr("Имя заметки \"%1\" занято файлом программы \"%2\"")
            .arg(name, QDir::toNativeSeparators(file));
    return {};
}

QString NotesModel::whyNotNew(const QString& name, const QString& renamed) const {
    if (QString why = whyNoFiles(name); !why.isEmpty()) return why;
    // The file system tells whether two names are one file; strings cannot (case folding,
    // Unicode normalisation, each file system its own).
    const QString file = notePathOf(name);
    const std::optional<FileId> id = fileIdOf(file);
    if (!id) return {};
    auto takenBy = [&](const QString& other) {
        return tr("Имя заметки \"%1\" даёт файл заметки \"%2\"").arg(name, other);
    };
    for (const QString& other : names_.names()) {
        if (other == name || other == renamed) continue;
        if (fileIdOf(notePathOf(other)) == id) return takenBy(other);
    }
    // Some file systems give each spelling of a name an inode of its own (exFAT through FUSE):
    // a file that is there by this name but that its folder lists by no such name is the file
    // of an entry the folder does list.
    const QStringList entries = noteFilesIn(dataPath_);
    if (entries.contains(name)) return {};
    const FileStamp stamp = stampOf(file);
    const std::optional<QString> other = listedSpellingOf(
        name, entries,
        [&](const QString& entry) { return entry != renamed && names_.indexOfExact(entry) >= 0; },
        [&](const QString& entry) {
            const FileStamp theirs = stampOf(notePathOf(entry));
            return theirs.size == stamp.size && theirs.modified == stamp.modified;
        });
    return other ? takenBy(*other) : QString();
}

QStringList NotesModel::notePathsFor(const QStringList& names) const {
    const std::vector<OwnFile> own = ownFilesNow();
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : names)
        paths.append(whyNoFiles(name, own).isEmpty() ? notePathOf(name) : QString());
    return paths;
}

QString NotesModel::notePathOf(const QString& name) const {
    return dataPath_ + QLatin1Char('/') + name + QStringLiteral(".note");
}

QString NotesModel::notePathFor(const QString& name) const {
    if (!whyNoFiles(name).isEmpty()) return {};
    return notePathOf(name);
}

QString NotesModel::lookPathFor(const QString& name) const {
    if (!whyNoFiles(name).isEmpty()) return {};
    return dataPath_ + QLatin1Char('/') + name + QStringLiteral(".ini");
}

QString NotesModel::listPath() const { return dataPath_ + QStringLiteral("/noteslist"); }

// ---- the list -------------------------------------------------------------------------------

void NotesModel::loadList() {
    listOnDisk_.reset();
    // Taken before the read: a change that comes meanwhile differs from it and is read again.
    const FileStamp stamp = stampOf(listPath());
    const std::optional<std::string> bytes = readFileIfExists(listPath());
    listStamp_ = stamp;
    watchList();
    if (!bytes) {
        listEncoding_ = TextEncoding::Utf8;
        listOnDisk_ = QStringList();
        return;
    }
    NotesListContent content = parseNotesList(*bytes);
    listEncoding_ = content.encoding;
    listOnDisk_ = content.names;
    names_.setNames(std::move(content.names));
}

bool NotesModel::listLooksCut(const std::string& bytes, const FileStamp& stamp) const {
    if (endsInsideAName(bytes)) return true;
    // Emptied in place, the same file and not a new one put there: a writer that truncates first
    // and writes afterwards.
    const bool empty = bytes.empty() || bytes.front() == '\0';
    return empty && listOnDisk_ && !listOnDisk_->isEmpty() && listStamp_.exists &&
           stamp.id == listStamp_.id;
}

void NotesModel::mergeNames(const QStringList& now, Removals removals) {
    if (now == *listOnDisk_) return;
    // What the other writer did since this copy last read or wrote the file.
    const QSet<QString> before(listOnDisk_->begin(), listOnDisk_->end());
    const QSet<QString> after(now.begin(), now.end());
    for (const QString& name : now)
        if (!before.contains(name) && names_.indexOfExact(name) < 0) names_.insertName(name);
    if (removals == Removals::Ignore) return;
    // The open note stays, as it stays when its file goes: its text is kept for the next save.
    for (const QString& name : *listOnDisk_) {
        if (after.contains(name) || name == CurrentNote.name) continue;
        if (const int index = names_.indexOfExact(name); index >= 0) names_.removeNameAt(index);
    }
}

void NotesModel::mergeListOnDisk() {
    // Unknown (the names did not come from the file): nothing to merge with.
    if (!listOnDisk_) return;
    const FileStamp stamp = stampOf(listPath());
    std::optional<std::string> bytes;
    try {
        bytes = readFileIfExists(listPath());
    } catch (...) {
        return;  // the write that follows tells
    }
    // A list file gone (or a folder in its place) removed no name: the write puts it back.
    if (!bytes) return;
    // Seen half-written: the names it holds so far are taken, the rest are not yet removed.
    mergeNames(parseNotesList(*bytes).names,
               listLooksCut(*bytes, stamp) ? Removals::Ignore : Removals::Take);
}

bool NotesModel::takeListChange() {
    watchList();
    const FileStamp stamp = stampOf(listPath());
    if (listOnDisk_ && stamp == listStamp_) return true;
    std::optional<std::string> bytes;
    try {
        bytes = readFileIfExists(listPath());
    } catch (...) {
        return false;  // the list stays; the next change is read again
    }
    if (!bytes) {
        // Gone: no name was removed, and the next write puts the file back.
        listStamp_ = stamp;
        return true;
    }
    if (listLooksCut(*bytes, stamp)) return false;
    QStringList now = parseNotesList(*bytes).names;
    // The list could not be read before: every name in it is new here.
    if (!listOnDisk_) listOnDisk_ = QStringList();
    mergeNames(now, Removals::Take);
    listOnDisk_ = std::move(now);
    listStamp_ = stamp;
    return true;
}

void NotesModel::watchList() {
    // A file put in the list's place (an atomic write, ours too) is another file to watch.
    const QString path = listPath();
    const std::optional<FileId> id = fileIdOf(path);
    const bool watched = folderWatch_.files().contains(path);
    if (watched && id == watchedList_) return;
    if (watched) folderWatch_.removePath(path);
    watchedList_.reset();
    if (!id || !QFileInfo(path).isFile()) return;
    if (folderWatch_.addPath(path)) watchedList_ = id;
}

void NotesModel::writeList() {
    mergeListOnDisk();
    const QStringList names = names_.names();
    writeFileAtomically(listPath(), formatNotesList(names, listEncoding_));
    listEncoding_ = encodingFor(names.join(QString()), listEncoding_);
    listOnDisk_ = names;
    listStamp_ = stampOf(listPath());
    watchList();
}

// ---- the current note -----------------------------------------------------------------------

void NotesModel::makeCurrent(const QString& name) {
    // A note opened again reads its file once the program's own write of it is done.
    if (const QString path = notePathFor(name); !path.isEmpty() && writesOf(path)) finishWrites();
    CurrentNote.name = name;
    CurrentNote.NotePath = notePathFor(name);
    CurrentNote.LookPath = lookPathFor(name);
    // A note added or renamed keeps whatever its file holds until the user types.
    disk_.forget();
}

void NotesModel::setNoteFile(std::optional<std::string> bytes) {
    noteFile = bytes ? parseNoteText(*bytes) : NoteText{};
    disk_.set(CurrentNote.NotePath, std::move(bytes));
}

void NotesModel::setNoteFile(std::optional<std::string> bytes, NoteText parsed) {
    noteFile = std::move(parsed);
    disk_.set(CurrentNote.NotePath, std::move(bytes));
}

void NotesModel::forgetNoteText() {
    autoSave_.cancel();
    lastWriteFailed_ = false;
    noteReadFailed = false;
    noteFile = NoteText{};
}

int NotesModel::pick(int index) {
    const QPersistentModelIndex entry(names_.index(index));
    leaveNote();
    if (!entry.isValid()) return -1;
    makeCurrent(names_.nameAt(entry.row()));
    return entry.row();
}

std::optional<std::string> NotesModel::readNote() {
    try {
        std::optional<std::string> bytes = readNoteFileIfExists(CurrentNote.NotePath);
        setNoteFile(bytes);
        return bytes;
    } catch (...) {
        // The file's text is not in the editor: nothing may be typed or saved over it.
        noteReadFailed = true;
        throw;
    }
}

// ---- the save point -------------------------------------------------------------------------

void NotesModel::drainWrites() {
    // This save point retries what failed before it and tells its own failure.
    const bool draining = std::exchange(draining_, true);
    ScopeExit done([this, draining] { draining_ = draining; });
    finishWrites();
}

void NotesModel::SaveNoteIfModified() {
    drainWrites();
    if (!NoteModified || noteLoading) return;
    if (CurrentNote.NotePath.isEmpty()) return;
    writeEditor();
    NoteModified = false;
}

void NotesModel::saveAtEnd(bool someoneAnswers) {
    if (noteLoading && finishLoading_) finishLoading_();
    QStringList kept;
    try {
        SaveNoteIfModified();
    } catch (const std::exception& e) {
        if (someoneAnswers && !std::exchange(endRefused_, true)) throw;
        kept << keepAtEnd(snapshotOfEditor(false), QString::fromUtf8(e.what()));
        NoteModified = false;
    }
    for (const NoteSnapshot& snapshot : std::exchange(unsaved_, {}))
        kept << keepAtEnd(snapshot, QString());
    if (kept.isEmpty()) return;
    const QString message = kept.join(QLatin1Char('\n'));
    // No box can be answered any more: the log says it.
    std::fprintf(stderr, "memlet: %s\n", qPrintable(message));
}

QString NotesModel::keepAtEnd(const NoteSnapshot& snapshot, const QString& reason) {
    const QString failed =
        reason.isEmpty() ? tr("Заметку \"%1\" не удалось сохранить").arg(snapshot.name)
                         : tr("Заметку \"%1\" не удалось сохранить: %2").arg(snapshot.name, reason);
    try {
        const QString copy =
            writeCopy(snapshot.name, snapshot.text, snapshot.format, snapshot.path);
        return tr("%1\nНабранный текст сохранён как заметка \"%2\"").arg(failed, copy);
    } catch (...) {
    }
    const QString file =
        QDir::homePath() + QStringLiteral("/memlet-unsaved ") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss.zzz")) +
        QStringLiteral(".txt");
    try {
        writeNewFileLike(file, formatNoteText(snapshot.text, snapshot.format), snapshot.path);
        return tr("%1\nНабранный текст сохранён в файле \"%2\"")
            .arg(failed, QDir::toNativeSeparators(file));
    } catch (const std::exception& e) {
        return tr("%1\nНабранный текст потерян: %2").arg(failed, QString::fromUtf8(e.what()));
    }
}

void NotesModel::leaveNote() {
    try {
        saveInBackground();
    } catch (const std::exception& e) {
        // The look at the file failed: the typing goes beside it, and the user goes on.
        keepAside(snapshotOfEditor(false), QString::fromUtf8(e.what()));
        NoteModified = false;
    }
}

void NotesModel::saveInBackground(bool autosave) {
    if (!NoteModified || noteLoading || CurrentNote.NotePath.isEmpty()) return;
    if (!textSource_ || noteReadFailed) {
        NoteModified = false;
        return;
    }
    NoteSnapshot snapshot = snapshotOfEditor(autosave);
    if (writes_.running()) {
        // Only this note's own older text gives way: another note's waits its turn.
        auto same = std::find_if(queued_.begin(), queued_.end(),
                                 [&](const NoteSnapshot& s) { return s.path == snapshot.path; });
        if (same != queued_.end())
            *same = std::move(snapshot);
        else
            queued_.push_back(std::move(snapshot));
        NoteModified = false;
        return;
    }
    // The look at the file before the write takes the typing as unsaved still.
    if (startWrite(std::move(snapshot))) NoteModified = false;
}

void NotesModel::finishWrites() {
    while (writes_.running()) writes_.wait();
}

bool NotesModel::changedSinceLeft(const NoteSnapshot& snapshot) const {
    if (!snapshot.leftStamp || stampOf(snapshot.path) == *snapshot.leftStamp) return false;
    try {
        // Touched without a change is no change.
        return readFileIfExists(snapshot.path) != std::optional<std::string>(snapshot.leftBytes);
    } catch (...) {
        return true;
    }
}

bool NotesModel::writesOf(const QString& path) const {
    return writes_.runningPath() == path ||
           std::any_of(queued_.begin(), queued_.end(),
                       [&](const NoteSnapshot& s) { return s.path == path; });
}

NoteSnapshot NotesModel::snapshotOfEditor(bool autosave) {
    NoteSnapshot snapshot;
    snapshot.name = CurrentNote.name;
    snapshot.path = CurrentNote.NotePath;
    if (textSource_) snapshot.text = textSource_();
    snapshot.format = noteFile;
    snapshot.autosave = autosave;
    return snapshot;
}

bool NotesModel::startWrite(NoteSnapshot snapshot) {
    if (snapshot.path == CurrentNote.NotePath) {
        // The file as the last write left it.
        snapshot.format = noteFile;
        const bool toldAlready = lastWriteFailed_;
        // A failure of the look at the file is told once too.
        lastWriteFailed_ = true;
        try {
            // Another program wrote the file since we read it: never write over its text. A text
            // that waited had its flag cleared, yet it is unsaved typing: kept as a copy.
            const bool modified = std::exchange(NoteModified, true);
            if (disk_.changed(snapshot.path) && takeOutsideChange()) {
                lastWriteFailed_ = false;
                return true;
            }
            NoteModified = modified;
        } catch (...) {
            NoteModified = true;
            if (snapshot.autosave && toldAlready) return false;
            throw;
        }
        lastWriteFailed_ = toldAlready;
        // No copy of a big text: until the write ends, nothing looks at them but the write.
        if (disk_.known()) snapshot.before = disk_.takeBytes();
    } else if (changedSinceLeft(snapshot)) {
        // Their text stays in the file; the typing goes beside it.
        keepAside(snapshot, tr("файл заметки изменён другой программой"));
        return true;
    }
    writes_.start(std::move(snapshot));
    return true;
}

void NotesModel::tookWrite(NoteWritten written) {
    const NoteSnapshot& snapshot = written.snapshot;
    const bool current = snapshot.path == CurrentNote.NotePath;
    if (written.error.isEmpty()) {
        if (snapshot.before && *snapshot.before != written.bytes && !snapshot.before->empty())
            history_.keep(historyFolder(dataPath_, snapshot.name),
                          std::move(*written.snapshot.before));
        if (current) {
            lastWriteFailed_ = false;
            noteFile = std::move(written.parsed);
            disk_.set(std::move(written.bytes), written.stamp);
        } else {
            for (NoteSnapshot& next : queued_) {
                if (next.path != snapshot.path) continue;
                next.leftStamp = written.stamp;
                next.leftBytes = std::move(written.bytes);
            }
        }
    } else if (current) {
        // The file holds what it held.
        if (disk_.known()) disk_.putBackBytes(std::move(written.snapshot.before));
        // The typing is still in the editor: the next save point tries again.
        NoteModified = true;
        const bool toldAlready = std::exchange(lastWriteFailed_, true);
        // A save point waiting for this write retries it and tells its own failure.
        if (!draining_ && !(snapshot.autosave && toldAlready)) tellLater(written.error);
    } else {
        keepAside(snapshot, written.error);
    }
    if (!queued_.empty())
        startQueued();
    else if (std::exchange(recheck_, false))
        settle_.start();
}

void NotesModel::startQueued() {
    while (!writes_.running() && !queued_.empty()) {
        NoteSnapshot next = std::move(queued_.front());
        queued_.erase(queued_.begin());
        try {
            startWrite(std::move(next));
        } catch (const std::exception& e) {
            // The typing is still in the editor, and a save point waiting tells its own.
            if (!draining_) tellLater(QString::fromUtf8(e.what()));
        } catch (...) {
            if (!draining_) tellLater(QStringLiteral("?"));
        }
    }
}

void NotesModel::tellLater(const QString& message) {
    QMetaObject::invokeMethod(
        this, [this, message] { runGuarded([&message] { throw Error(message.toStdString()); }); },
        Qt::QueuedConnection);
}

void NotesModel::keepAside(const NoteSnapshot& snapshot, const QString& reason) {
    QString message;
    try {
        const QString copy =
            writeCopy(snapshot.name, snapshot.text, snapshot.format, snapshot.path);
        message = tr("Заметку \"%1\" не удалось сохранить: %2\nНабранный текст сохранён как "
                     "заметка \"%3\"")
                      .arg(snapshot.name, reason, copy);
    } catch (const std::exception& e) {
        unsaved_.push_back(snapshot);
        message = tr("Заметку \"%1\" не удалось сохранить: %2\nНе удалось сохранить и копию: "
                     "%3\nНабранный текст будет сохранён при выходе из программы")
                      .arg(snapshot.name, reason, QString::fromUtf8(e.what()));
    }
    QMetaObject::invokeMethod(
        this, [this, message] { emit told(message); }, Qt::QueuedConnection);
}

void NotesModel::saveNow() {
    if (CurrentNote.NotePath.isEmpty() || noteLoading) return;
    drainWrites();
    writeEditor();
}

void NotesModel::noteEdited() {
    NoteModified = true;
    autoSave_.changed();
}

void NotesModel::saveAfterTyping() {
    // Told once: a box at every pause in the typing would stop the user from working. The flag
    // stays set, so the hide, Ctrl+S and Exit still try and still tell.
    saveInBackground(true);
}

void NotesModel::writeEditor() {
    if (!textSource_ || noteReadFailed || noteLoading) return;
    const QString text = textSource_();
    const QString& path = CurrentNote.NotePath;
    // Set before the first step that can fail, the look at the file included: a failure is
    // told once until a write succeeds.
    lastWriteFailed_ = true;
    // Another program wrote the file since we read it: never write over its text.
    if (disk_.changed(path) && takeOutsideChange()) {
        lastWriteFailed_ = false;
        return;
    }
    std::string bytes = formatNoteText(text, noteFile);
    writeFileAtomically(path, bytes);
    lastWriteFailed_ = false;
    if (disk_.known() && disk_.bytes() != bytes) keepAsVersion(disk_.bytes());
    // A character the old code page cannot hold moved the file to UTF-8.
    const TextEncoding written = encodingFor(text, noteFile.encoding);
    noteFile = parseNoteText(bytes, written);
    disk_.set(path, std::move(bytes));
}

// ---- the look file --------------------------------------------------------------------------

NoteLook NotesModel::readLook(const NoteLook& current, std::exception_ptr& error) const {
    const QString path = CurrentNote.LookPath;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir()) return fixedNoteLook();
    NoteLook look = current;
    try {
        const IniFile file(path);
        const QString face = file.readString(kLookSection, QStringLiteral("FontName"),
                                             QString::fromLatin1(UiFaceName));
        if (!face.isEmpty()) look.fontName = face.left(31);
        look.fontSize = file.readInteger(kLookSection, QStringLiteral("FontSize"), 12);
        look.background = StringToColor(
            file.readString(kLookSection, QStringLiteral("BkColor"), QStringLiteral("clWhite"))
                .toStdString());
        look.text = StringToColor(
            file.readString(kLookSection, QStringLiteral("FontColor"), QStringLiteral("clBlack"))
                .toStdString());
    } catch (...) {
        error = std::current_exception();
    }
    return look;
}

void NotesModel::writeLook(const NoteLook& look) const {
    // With no current note there is no look file: the look stays on the editor unsaved.
    const QString path = CurrentNote.LookPath;
    if (path.isEmpty()) return;
    IniFile file(path);
    file.writeString(kLookSection, QStringLiteral("FontName"), look.fontName);
    file.writeInteger(kLookSection, QStringLiteral("FontSize"), look.fontSize);
    file.writeString(kLookSection, QStringLiteral("BkColor"),
                     QString::fromStdString(ColorToString(look.background)));
    file.writeString(kLookSection, QStringLiteral("FontColor"),
                     QString::fromStdString(ColorToString(look.text)));
}

// ---- editing the list -----------------------------------------------------------------------

bool NotesModel::currentNoteOnDisk() const {
    for (const QString& path : {CurrentNote.NotePath, CurrentNote.LookPath}) {
        const QFileInfo info(path);
        if (!path.isEmpty() && info.exists() && !info.isDir()) return true;
    }
    return false;
}

int NotesModel::add(const QString& name) {
    SaveNoteIfModified();
    const int index = names_.insertName(name);
    makeCurrent(name);
    forgetNoteText();
    NoteModified = false;
    return index;
}

void NotesModel::rename(int index, const QString& name) {
    // A failed write ended meanwhile lists its copy and moves the entries after it.
    const QPersistentModelIndex entry(names_.index(index));
    // No write of the old name may land after its file moved.
    finishWrites();
    if (!entry.isValid()) return;
    index = entry.row();
    const QString old = names_.nameAt(index);
    const QString fromNote = notePathFor(old), fromLook = lookPathFor(old);
    const QString toNote = notePathFor(name), toLook = lookPathFor(name);
    // A file this rename would move must not land on another one: refuse, and change nothing.
    // A leftover under the new name that nothing moves onto stays as it is.
    for (const auto& [from, to] : {std::pair{fromNote, toNote}, std::pair{fromLook, toLook}}) {
        if (QFileInfo::exists(from) && QFileInfo::exists(to) && !isSameFile(from, to))
            throw Error(tr("Заметку нельзя переименовать в \"%1\": файл \"%2\" уже существует")
                            .arg(name, to)
                            .toStdString());
    }
    names_.replaceName(index, name);
    // A failed rename is passed over: the file keeps its old name on disk_.
    if (!fromNote.isEmpty() && QFileInfo::exists(fromNote)) QFile::rename(fromNote, toNote);
    if (!fromLook.isEmpty() && QFileInfo::exists(fromLook)) QFile::rename(fromLook, toLook);
    const QString fromHistory = historyFolderFor(old), toHistory = historyFolderFor(name);
    if (!fromHistory.isEmpty() && !toHistory.isEmpty()) history_.move(fromHistory, toHistory);
    makeCurrent(name);
}

bool NotesModel::remove(int index, Removal removal) {
    // The typing reaches the note's file first: an entry removed from the list comes back with
    // its text when the name is added again, and files in the trash hold what the user saw.
    const QPersistentModelIndex entry(names_.index(index));
    SaveNoteIfModified();
    // A failed write ended meanwhile lists its copy and moves the entries after it.
    if (entry.isValid()) names_.removeNameAt(entry.row());
    // Even when the list file cannot be written, no note stays current, so no save point can
    // write the editor over the removed note's file.
    ScopeExit finish([this] { CurrentNote.clear(); });
    forgetNoteText();
    bool deletedForGood = false;
    if (removal == Removal::DeleteFiles) {
        // Missing or undeletable files are passed over.
        for (const QString& path : {CurrentNote.NotePath, CurrentNote.LookPath})
            deletedForGood |= disposeOfNoteFile(path) == Disposal::Deleted;
        if (const QString folder = historyFolderFor(CurrentNote.name); !folder.isEmpty())
            history_.trash(folder);
        // Gone from the folder now, whenever the watch looks: put back, it is listed again.
        if (!QFileInfo::exists(CurrentNote.NotePath)) folderNotes_.removeAll(CurrentNote.name);
    }
    writeList();
    return deletedForGood;
}

// ---- the watch ------------------------------------------------------------------------------

void NotesModel::follow() {
    const QString file = CurrentNote.NotePath;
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

void NotesModel::checkWatchedFile() {
    follow();
    // The program's own write is not known as such until it has ended.
    if (writing()) {
        recheck_ = true;
        return;
    }
    const QString path = CurrentNote.NotePath;
    if (path.isEmpty()) return;
    // A file that cannot be read is told by the opening or the save that needs it, not here.
    bool changed = false;
    try {
        if (noteReadFailed) {
            // Readable again: it opens by itself.
            if (auto bytes = readFileIfExists(path); bytes && textSink_) textSink_(*bytes);
            return;
        }
        changed = disk_.changed(path);
    } catch (...) {
        return;
    }
    if (changed) runGuarded([this] { takeOutsideChange(); });
}

bool NotesModel::takeOutsideChange() {
    const QString path = CurrentNote.NotePath;
    std::optional<std::string> bytes = readFileIfExists(path);
    if (!bytes) {
        // Gone: the editor keeps its text, and the next save writes the file again.
        disk_.set(path, std::nullopt);
        return false;
    }
    // Both texts stay in the history: the one the other program replaced and its own.
    if (disk_.known()) keepAsVersion(disk_.bytes());
    if (!NoteModified || noteReadFailed) {
        keepAsVersion(bytes);
        if (textSink_) textSink_(*bytes);
        return true;
    }
    const QString note = CurrentNote.name;
    keepEditorAsVersion();
    keepAsVersion(bytes);
    // Made and listed before the editor takes the new text: a copy that fails leaves the
    // typing where it was, and the next save tries again.
    const QString copy = keepEditorAsCopy();
    if (textSink_) textSink_(*bytes);
    const QString message = tr("Заметка \"%1\" изменена на диске другой программой: в редакторе "
                               "теперь её новый текст, а ваш несохранённый текст сохранён как "
                               "заметка \"%2\"")
                                .arg(note, copy);
    QMetaObject::invokeMethod(
        this, [this, message] { emit told(message); }, Qt::QueuedConnection);
    return true;
}

QString NotesModel::keepEditorAsCopy() {
    return writeCopy(CurrentNote.name, textSource_ ? textSource_() : QString(), noteFile,
                     CurrentNote.NotePath);
}

QString NotesModel::writeCopy(const QString& note, const QString& text, const NoteText& format,
                              const QString& like) {
    const QString name = conflictName(note);
    const QString file = notePathFor(name);
    // The copy keeps the line breaks, encoding and mode of the note it comes from.
    writeNewFileLike(file, formatNoteText(text, format), like);
    // A copy that is not in the list would be lost at the next start: listed, or not made.
    // The list view keeps its selection on the entry it was on.
    names_.insertName(name);
    try {
        writeList();
    } catch (...) {
        names_.removeNameAt(names_.indexOfExact(name));
        QFile::remove(file);
        throw;
    }
    return name;
}

// ---- the history ----------------------------------------------------------------------------

QString NotesModel::historyFolderFor(const QString& name) const {
    if (!whyNoFiles(name).isEmpty()) return {};
    return historyFolder(dataPath_, name);
}

void NotesModel::keepAsVersion(const std::optional<std::string>& bytes) {
    // An empty text is nothing to go back to.
    if (!bytes || bytes->empty() || CurrentNote.NotePath.isEmpty()) return;
    history_.keep(historyFolder(dataPath_, CurrentNote.name), *bytes);
}

void NotesModel::keepEditorAsVersion() {
    if (!textSource_ || noteLoading) return;
    keepAsVersion(formatNoteText(textSource_(), noteFile));
}

QString NotesModel::conflictName(const QString& name) const {
    const QString when =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    for (int n = 1;; ++n) {
        const QString suffix =
            tr(" (конфликт %1)").arg(when) + (n == 1 ? QString() : QStringLiteral(" %1").arg(n));
        // The whole file name fits what the file system takes: the note's name gives way,
        // cut between two characters.
        const int room =
            255 - static_cast<int>(QFile::encodeName(suffix + QStringLiteral(".note")).size());
        const QString candidate = leadingCharacters(name, 100, room) + suffix;
        if (names_.indexOfExact(candidate) < 0 && !QFileInfo::exists(notePathFor(candidate)) &&
            !QFileInfo::exists(lookPathFor(candidate)))
            return candidate;
    }
}

}  // namespace memlet
