// SPDX-License-Identifier: GPL-3.0-or-later
// The notes model keeps every replaced text as a version: saves, reloads, conflicts, renames,
// removals, and a history folder that cannot be written. Linked with the model's tests, whose
// main gives the removals a home of their own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "notes/model/notesmodel.h"
#include "notes/store/notehistory.h"

namespace memlet {
namespace {

// Drives a NotesModel over a temporary data folder and compares the bytes that end up as versions.
// A plain string plays the editor: a save pulls its text through the text source, and a reload
// pushes file bytes back through the sink. A test writes a note file behind the model's back,
// opens it, replaces the text and then triggers a save or an outside change. Versions are made by
// background jobs, so the lists are read through a helper that first waits for them.
class NoteHistoryModelTest : public ::testing::Test {
  protected:
    NoteHistoryModelTest() {
        model_.setDataPath(dir_.path(), QStringLiteral("Data"));
        model_.setTextSource([this] { return editor_; });
        // The order matters: the bytes are parsed into the note file first, then the decoded text
        // goes to the editor. Clearing the flag last marks the reloaded text as not typed, so the
        // next save point has nothing to write.
        model_.setTextSink([this](const std::string& bytes) {
            model_.setNoteFile(bytes);
            editor_ = model_.noteFile.text;
            model_.NoteModified = false;
        });
    }
    QString path(const QString& relative) const { return dir_.filePath(relative); }
    // Replaces the whole file and creates missing parent folders. The file closes when the helper
    // returns, so the bytes are there for the model's next read. A failed assertion leaves only
    // this helper, not the test.
    void write(const QString& relative, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened and an empty one both give an empty array.
    static QByteArray readAt(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The note must be current before it is read, since readNote takes no name. Without a file it
    // returns no bytes and the editor starts empty.
    void open(const QString& name) {
        model_.makeCurrent(name);
        const std::optional<std::string> bytes = model_.readNote();
        editor_ = bytes ? model_.noteFile.text : QString();
    }
    void typeOver(const QString& text) {
        editor_ = text;
        model_.noteEdited();
    }
    // The texts of the note's versions, newest first, once every job is done.
    QList<QByteArray> versions(const QString& folder) {
        model_.history().waitForDone();
        QList<QByteArray> texts;
        for (const NoteVersion& v : listVersions(folder)) texts << readAt(v.path);
        return texts;
    }
    QList<QByteArray> versionsOf(const QString& name) {
        return versions(historyFolder(model_.DataPath(), name));
    }

    // Declared before the model, so it is destroyed after it and the folder outlives the model.
    QTemporaryDir dir_;
    NotesModel model_;
    QString editor_;
};

TEST_F(NoteHistoryModelTest, EverySaveThatChangesTheTextKeepsTheOldBytes) {
    // These bytes are not valid UTF-8, so a version that was decoded and encoded again as UTF-8
    // would not compare equal.
    const QByteArray cp1251 = "\xcf\xf0\xe8\xe2\xe5\xf2\n\xec\xe8\xf0";  // LF, windows-1251
    write("Data/a.note", cp1251);
    open("a");
    EXPECT_TRUE(versionsOf("a").isEmpty()) << "opening is no change";
    typeOver(editor_ + "!");
    model_.SaveNoteIfModified();
    EXPECT_EQ(versionsOf("a"), QList<QByteArray>{cp1251});
    // The same text written again replaces nothing.
    model_.saveNow();
    EXPECT_EQ(versionsOf("a").size(), 1);
    typeOver("new");
    model_.SaveNoteIfModified();
    // The second save replaced the first text plus "!", which therefore comes first. "new" is on
    // disk and not yet a version.
    EXPECT_EQ(versionsOf("a"), (QList<QByteArray>{cp1251 + "!", cp1251}));
}

TEST_F(NoteHistoryModelTest, TheFirstSaveOfANewNoteKeepsNothing) {
    open("new");
    typeOver("text");
    model_.SaveNoteIfModified();
    EXPECT_EQ(readAt(path("Data/new.note")), "text");
    EXPECT_TRUE(versionsOf("new").isEmpty());
}

TEST_F(NoteHistoryModelTest, AReloadKeepsBothTexts) {
    write("Data/a.note", "mine");
    open("a");
    write("Data/a.note", "theirs");
    EXPECT_TRUE(model_.takeOutsideChange());
    // "mine" is kept as the text the reload replaced, and "theirs" is kept as well though it is
    // still the file's content.
    EXPECT_EQ(versionsOf("a"), (QList<QByteArray>{"theirs", "mine"}));
}

TEST_F(NoteHistoryModelTest, AConflictKeepsEveryText) {
    model_.names().setNames({"a"});
    write("Data/a.note", "mine");
    open("a");
    typeOver("mine typed");
    write("Data/a.note", "theirs");
    model_.SaveNoteIfModified();
    EXPECT_EQ(editor_, "theirs");
    // "mine" is the text as opened, "mine typed" never reached the note's file, and "theirs" is
    // what the reload took.
    EXPECT_EQ(versionsOf("a"), (QList<QByteArray>{"theirs", "mine typed", "mine"}));
}

TEST_F(NoteHistoryModelTest, RenameCarriesTheHistory) {
    model_.names().setNames({"a"});
    write("Data/a.note", "one");
    open("a");
    typeOver("two");
    model_.SaveNoteIfModified();
    model_.rename(0, QStringLiteral("b"));
    EXPECT_EQ(versionsOf("b"), QList<QByteArray>{"one"});
    EXPECT_FALSE(QFileInfo::exists(historyFolder(model_.DataPath(), "a")));
    typeOver("three");
    model_.SaveNoteIfModified();
    // Saving "three" replaced "two", which joins "one" in the folder that moved with the note.
    EXPECT_EQ(versionsOf("b"), (QList<QByteArray>{"two", "one"}));
}

TEST_F(NoteHistoryModelTest, RemovingTheEntryKeepsTheHistoryRemovingTheFilesTrashesIt) {
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/";
    for (const auto removal : {NotesModel::Removal::KeepFiles, NotesModel::Removal::DeleteFiles}) {
        const bool withFiles = removal == NotesModel::Removal::DeleteFiles;
        // Each round has its own name, so the second finds neither a history nor a trashed folder
        // from the first.
        const QString name = withFiles ? QStringLiteral("gone") : QStringLiteral("kept");
        model_.names().setNames({name});
        write("Data/" + name + ".note", "old");
        open(name);
        typeOver("new");
        model_.SaveNoteIfModified();
        model_.remove(0, removal);
        const QString folder = historyFolder(model_.DataPath(), name);
        EXPECT_EQ(versions(folder).size(), withFiles ? 0 : 1) << name.toStdString();
        EXPECT_EQ(versions(trash + name).size(), withFiles ? 1 : 0) << name.toStdString();
    }
}

// A history that cannot be written: the note saves all the same, the user is told once.
TEST_F(NoteHistoryModelTest, AFailedVersionNeverStopsASaveAndIsToldOnce) {
    write("Data/a.note", "one");
    // A regular file with the folder's name makes it impossible to create anything below it, so
    // each version in the loop fails.
    write("Data/.history", "a file where the folder goes");
    open("a");
    QSignalSpy told(&model_, &NotesModel::told);
    for (const char* text : {"two", "three", "four"}) {
        typeOver(QString::fromLatin1(text));
        EXPECT_NO_THROW(model_.SaveNoteIfModified());
        EXPECT_EQ(readAt(path("Data/a.note")), text);
        model_.history().waitForDone();
        // The message arrives through the event loop, so the job has to end first and the events
        // be processed after it.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(told.count(), 1);
    // Once a version is written again, the next failure is told again.
    QFile::remove(path("Data/.history"));
    typeOver("five");
    model_.SaveNoteIfModified();
    model_.history().waitForDone();
    QCoreApplication::processEvents();
    // Saving "five" replaced "four", the only text kept; the earlier ones were lost while the
    // folder was blocked. This success is what allows a second message.
    EXPECT_EQ(versionsOf("a"), QList<QByteArray>{"four"});
    // This time only the note's own folder is blocked, while the history folder above it stays
    // usable.
    QDir(path("Data/.history/a")).removeRecursively();
    write("Data/.history/a", "a file where the note's folder goes");
    typeOver("six");
    model_.SaveNoteIfModified();
    model_.history().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(told.count(), 2);
    EXPECT_EQ(readAt(path("Data/a.note")), "six");
}

}  // namespace
}  // namespace memlet
