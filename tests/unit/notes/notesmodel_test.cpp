// SPDX-License-Identifier: GPL-3.0-or-later
// The notes model without widgets: the note files and their names, the look file, the list file,
// the save point, add/rename/remove and the outside change with its conflict copy. The editor is
// a string: the model reads it through its text source and writes into it through its sink.
#include "notes/model/notesmodel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <exception>

#include "base/error.h"
#include "notes/store/colorstring.h"
#include "notes/store/notehistory.h"

namespace memlet {
namespace {

// Holds each background write until the test lets it go, and says where it ran.
struct HeldWrites {
    QSemaphore entered, go;
    std::atomic<int> count{0};
    std::atomic<QThread*> thread{nullptr};
    void hold(NotesModel& model) {
        model.writes().setBeforeWrite([this](const QString&) {
            thread = QThread::currentThread();
            ++count;
            entered.release();
            go.acquire();
        });
    }
};

class NotesModelTest : public ::testing::Test {
  protected:
    NotesModelTest() {
        model_.setDataPath(dir_.path(), QStringLiteral("Data"));
        model_.setTextSource([this] { return editor_; });
        model_.setTextSink([this](const std::string& bytes) {
            ++reloads_;
            model_.setNoteFile(bytes);
            editor_ = model_.noteFile.text;
            model_.NoteModified = false;
        });
    }

    QString path(const QString& relative) const { return dir_.filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes) const {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& relative) const {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(path(relative)); }
    // Opens the note as the page does: current, then its file read into the editor.
    void open(const QString& name) {
        model_.makeCurrent(name);
        const std::optional<std::string> bytes = model_.readNote();
        editor_ = bytes ? model_.noteFile.text : QString();
    }
    // Notes a and b, a open with typing: b is picked while a's write is held, and that write
    // then fails (a copy beside it can still be made). With onlyA the writes of other files go.
    void pickBWhileTheWriteOfAFails(bool onlyA) {
        write("Data/a.note", "a");
        write("Data/b.note", "b");
        open("a");
        model_.writes().setBeforeWrite([this, onlyA](const QString& file) {
            if (onlyA && !file.endsWith("/a.note")) return;
            failEntered_.release();
            failGo_.acquire();
            QFile::remove(file);
            QDir().mkpath(file + "/inside");
        });
        type(" typed");
        model_.pick(model_.names().indexOfExact("b"));
        failEntered_.acquire();
        const std::optional<std::string> bytes = model_.readNote();
        editor_ = bytes ? model_.noteFile.text : QString();
        failGo_.release();
    }
    // As long as the test: the hook may run again.
    QSemaphore failEntered_, failGo_;
    void type(const QString& text) {
        editor_ += text;
        model_.noteEdited();
    }
    // The autosave's write of " one" runs, held in the writer.
    void startHeldWrite(HeldWrites& held) {
        held.hold(model_);
        type(" one");
        model_.saveInBackground(true);
        held.entered.acquire();
    }
    static QString message(const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }

    QTemporaryDir dir_;
    NotesModel model_;
    QString editor_;
    int reloads_ = 0;
};

// ---- the note files and their names ---------------------------------------------------------

TEST_F(NotesModelTest, ANameTooLongForAFileNameHasNoFiles) {
    // A file name holds at most 255 bytes, ".note" included.
    EXPECT_TRUE(model_.whyNoFiles(QString(250, 'a')).isEmpty());
    EXPECT_FALSE(model_.whyNoFiles(QString(251, 'a')).isEmpty());
    EXPECT_FALSE(model_.whyNoFiles(QString(126, QChar(0x0416))).isEmpty());  // 252 bytes
    EXPECT_TRUE(model_.notePathFor(QString(251, 'a')).isEmpty());
    EXPECT_TRUE(model_.lookPathFor(QString(251, 'a')).isEmpty());
}

// On a case-insensitive file system (exFAT, FAT, NTFS) "ideas.note" is the file of "Ideas": the
// file system says so, and a hard link is how a case-sensitive one says the same. Such a name
// cannot be a new note, nor the new name of another one; a note renamed to its own file can.
TEST_F(NotesModelTest, ANameWhoseFileIsAnotherNotesFileCannotBeNew) {
    model_.names().setNames({"Ideas", "Other"});
    write("Data/Ideas.note", "ideas");
    write("Data/Other.note", "other");
    ASSERT_EQ(::link(QFile::encodeName(path("Data/Ideas.note")).constData(),
                     QFile::encodeName(path("Data/ideas.note")).constData()),
              0);
    EXPECT_TRUE(model_.whyNoFiles("ideas").isEmpty());  // an entry read from the list opens
    EXPECT_FALSE(model_.whyNotNew("ideas", QString()).isEmpty());
    EXPECT_FALSE(model_.whyNotNew("ideas", "Other").isEmpty());
    EXPECT_TRUE(model_.whyNotNew("ideas", "Ideas").isEmpty());
    EXPECT_TRUE(model_.whyNotNew("fresh", QString()).isEmpty());
    EXPECT_FALSE(model_.whyNotNew("a/b", QString()).isEmpty());
}

TEST_F(NotesModelTest, NamesThatAreNoFileNamesHaveNoFiles) {
    for (const char* name : {"a/b", "..", " . ", "", "a:b", "a\tb"}) {
        EXPECT_FALSE(model_.whyNoFiles(QString::fromUtf8(name)).isEmpty()) << name;
        EXPECT_TRUE(model_.notePathFor(QString::fromUtf8(name)).isEmpty()) << name;
    }
    EXPECT_EQ(model_.notePathFor("a..b"), path("Data/a..b.note"));
    EXPECT_EQ(model_.lookPathFor("a..b"), path("Data/a..b.ini"));
}

// A note's file that is the settings file under another path (a link to it) is refused; a second
// hard link is a file of its own name and is not.
TEST_F(NotesModelTest, ANoteWhoseFileIsTheSettingsFileHasNoFiles) {
    write("memlet.ini", "[Options]\r\n");
    model_.setProgramFiles({path("memlet.ini")});
    ASSERT_TRUE(QFile::link("../memlet.ini", path("Data/linked.ini")));
    ASSERT_EQ(::link(QFile::encodeName(path("memlet.ini")).constData(),
                     QFile::encodeName(path("Data/hard.ini")).constData()),
              0);
    EXPECT_FALSE(model_.whyNoFiles("linked").isEmpty());
    EXPECT_TRUE(model_.notePathFor("linked").isEmpty());
    EXPECT_TRUE(model_.whyNoFiles("hard").isEmpty());
    EXPECT_TRUE(model_.whyNoFiles("Work").isEmpty());
    // Beside the program, the note "memlet" would have the settings file as its look.
    model_.setDataPath(dir_.path(), QString());
    EXPECT_TRUE(model_.whyNoFiles("memlet").contains("memlet.ini"));
    const QStringList paths = model_.notePathsFor({"memlet", "Work"});
    ASSERT_EQ(paths.size(), 2);
    EXPECT_TRUE(paths[0].isEmpty());
    EXPECT_EQ(QFileInfo(paths[1]).absoluteFilePath(), path("Work.note"));
}

// ---- the look file --------------------------------------------------------------------------

TEST_F(NotesModelTest, LookFileKeysAndDefaults) {
    const NoteLook fixed = fixedNoteLook();
    struct Row {
        const char* name;
        QByteArray ini;  // null: no look file
        NoteLook look;
        QString error;
    };
    const QString longFace = QString(40, u'F');
    const std::vector<Row> rows = {
        {"no look file", QByteArray(), fixed, {}},
        {"only FontColor",
         "[Options]\r\nFontColor=clRed\r\n",
         {"MS Sans Serif", 12, clWhite, rgbColor(255, 0, 0)},
         {}},
        {"empty file", "", {"MS Sans Serif", 12, clWhite, clBlack}, {}},
        {"other section only",
         "[Look]\r\nFontSize=20\r\n",
         {"MS Sans Serif", 12, clWhite, clBlack},
         {}},
        {"FontSize hexadecimal",
         "[Options]\r\nFontSize=$10\r\n",
         {"MS Sans Serif", 16, clWhite, clBlack},
         {}},
        {"FontSize not a number",
         "[Options]\r\nFontSize=big\r\n",
         {"MS Sans Serif", 12, clWhite, clBlack},
         {}},
        {"long face is cut to 31",
         "[Options]\r\nFontName=" + longFace.toLatin1() + "\r\n",
         {longFace.left(31), 12, clWhite, clBlack},
         {}},
        {"colour forms",
         "[Options]\r\nBkColor=CLWHITE\r\nFontColor=0xFF\r\n",
         {"MS Sans Serif", 12, clWhite, 0xFF},
         {}},
        {"decimal colour",
         "[Options]\r\nBkColor=16777215\r\nFontColor=$00FFFFFF\r\n",
         {"MS Sans Serif", 12, clWhite, clWhite},
         {}},
        {"bad BkColor stops there",
         "[Options]\r\nFontName=Courier\r\nFontSize=20\r\nBkColor=white\r\n"
         "FontColor=clRed\r\n",
         {"Courier", 20, fixed.background, fixed.text},
         "'white' is not a valid integer value"},
        {"empty FontColor",
         "[Options]\r\nFontColor=\r\n",
         {"MS Sans Serif", 12, clWhite, fixed.text},
         "'' is not a valid integer value"},
        {"empty FontName keeps the face",
         "[Options]\r\nFontName=\r\nFontSize=9\r\n",
         {fixed.fontName, 9, clWhite, clBlack},
         {}},
    };
    for (const Row& row : rows) {
        QFile::remove(path("Data/b.ini"));
        if (!row.ini.isNull()) write("Data/b.ini", row.ini);
        model_.makeCurrent("b");
        std::exception_ptr error;
        // Over the fixed look, so that a key not read shows its value.
        EXPECT_EQ(model_.readLook(fixed, error), row.look) << row.name;
        EXPECT_EQ(error ? message(error) : QString(), row.error) << row.name;
    }
}

TEST_F(NotesModelTest, LookWrittenIsLookRead) {
    model_.makeCurrent("b");
    const NoteLook look{"Courier New", 14, rgbColor(1, 2, 3), rgbColor(255, 0, 0)};
    model_.writeLook(look);
    EXPECT_EQ(read("Data/b.ini"),
              "[Options]\r\nFontName=Courier New\r\nFontSize=14\r\nBkColor=$00030201\r\n"
              "FontColor=clRed\r\n");
    std::exception_ptr error;
    EXPECT_EQ(model_.readLook(fixedNoteLook(), error), look);
    // No current note, no look file.
    model_.CurrentNote.clear();
    model_.writeLook(look);
    EXPECT_EQ(QDir(path("Data")).entryList(QDir::Files), QStringList{"b.ini"});
}

// ---- the list -------------------------------------------------------------------------------

TEST_F(NotesModelTest, TheListComesSortedAndGoesBackInItsEncoding) {
    write("Data/noteslist", "b\r\n\xc0\xc1\r\na\r\n");  // windows-1251 "АБ"
    model_.loadList();
    EXPECT_EQ(model_.names().names(), QStringList({"a", "b", QStringLiteral("АБ")}));
    EXPECT_EQ(model_.listEncoding(), TextEncoding::Cp1251);
    model_.names().insertName(QStringLiteral("В"));
    model_.writeList();
    EXPECT_EQ(read("Data/noteslist"), "a\r\nb\r\n\xc0\xc1\r\n\xc2\r\n");
    // A character the code page cannot hold moves the list to UTF-8.
    model_.names().insertName(QStringLiteral("日"));
    model_.writeList();
    EXPECT_EQ(read("Data/noteslist"), "a\r\nb\r\n\xd0\x90\xd0\x91\r\n\xd0\x92\r\n\xe6\x97\xa5\r\n");
    EXPECT_EQ(model_.listEncoding(), TextEncoding::Utf8);
}

// Another writer of the data folder (a second copy, a sync tool) changed "noteslist" since it
// was read: a write keeps the names it added and drops those it removed, and drops only the
// names this copy removed.
TEST_F(NotesModelTest, AWriteOfTheListMergesAnotherWritersChanges) {
    write("Data/noteslist", "a\r\nb\r\nc\r\n");
    model_.loadList();
    write("Data/noteslist", "a\r\nc\r\nfrom elsewhere\r\n");  // b removed, one added
    model_.names().insertName("mine");
    model_.names().removeNameAt(model_.names().indexOfExact("c"));
    model_.writeList();
    EXPECT_EQ(read("Data/noteslist"), "a\r\nfrom elsewhere\r\nmine\r\n");
    EXPECT_EQ(model_.names().names(), (QStringList{"a", "from elsewhere", "mine"}));
}

// Another writer's changes to "noteslist" are taken when the file changes, whether it is
// replaced (a second copy, most sync tools) or rewritten in place: its names come and go in the
// sorted list; the open note, removed there, stays with its unsaved typing; names this copy has
// not written yet stay too.
TEST_F(NotesModelTest, AListChangedOnDiskIsReadAgainAndMerged) {
    struct Row {
        const char* name;
        bool inPlace;
    };
    for (const Row& row : {Row{"replaced", false}, Row{"in place", true}}) {
        write("Data/noteslist", "a\r\nb\r\nc\r\n");
        model_.loadList();
        write("Data/b.note", "mine");
        open("b");
        type(" typed");
        model_.names().insertName("unwritten");              // a write of it failed
        const QByteArray theirs = "a\r\nD\r\nc\r\nnew\r\n";  // b removed, D and new added
        if (row.inPlace) {
            write("Data/noteslist", theirs);
        } else {
            write("Data/noteslist.tmp", theirs);
            ASSERT_EQ(::rename(QFile::encodeName(path("Data/noteslist.tmp")),
                               QFile::encodeName(path("Data/noteslist"))),
                      0);
        }
        EXPECT_TRUE(model_.takeListChange()) << row.name;
        EXPECT_EQ(model_.names().names(), (QStringList{"a", "b", "c", "D", "new", "unwritten"}))
            << row.name;
        EXPECT_EQ(model_.CurrentNote.name, "b") << row.name;
        EXPECT_EQ(editor_, "mine typed") << row.name;
        EXPECT_TRUE(model_.NoteModified) << row.name;
        EXPECT_EQ(read("Data/noteslist"), theirs) << row.name;  // a read writes nothing
        // The next write keeps every name: theirs, the open note and the one not written yet.
        model_.SaveNoteIfModified();
        model_.names().removeNameAt(model_.names().indexOfExact("c"));
        model_.writeList();
        EXPECT_EQ(read("Data/noteslist"), "a\r\nb\r\nD\r\nnew\r\nunwritten\r\n") << row.name;
        EXPECT_EQ(read("Data/b.note"), "mine typed") << row.name;
        // This copy's own write is no change of another writer's.
        EXPECT_TRUE(model_.takeListChange()) << row.name;
        EXPECT_EQ(model_.names().count(), 5) << row.name;
        model_.CurrentNote.clear();
        model_.NoteModified = false;
    }
}

// A writer that rewrites the file in place is seen mid-way, and a list can fail to read: such a
// read keeps the list as it is, and the next change is read again.
TEST_F(NotesModelTest, AListReadMidWayOrUnreadableKeepsTheList) {
    struct Row {
        const char* name;
        QByteArray bytes;  // empty with `fifo`: a named pipe in the list's place
        bool fifo;
    };
    for (const Row& row : {Row{"cut inside a name", "a\r\nb\r\nc\r\nne", false},
                           Row{"truncated to nothing", "", false}, Row{"unreadable", "", true}}) {
        write("Data/noteslist", "a\r\nb\r\nc\r\n");
        model_.loadList();
        if (row.fifo) {
            QFile::remove(path("Data/noteslist"));
            ASSERT_EQ(::mkfifo(QFile::encodeName(path("Data/noteslist")), 0600), 0);
        } else {
            write("Data/noteslist", row.bytes);
        }
        EXPECT_FALSE(model_.takeListChange()) << row.name;
        EXPECT_EQ(model_.names().names(), (QStringList{"a", "b", "c"})) << row.name;
        // A write meanwhile drops no name.
        if (!row.fifo) {
            model_.writeList();
            EXPECT_TRUE(read("Data/noteslist").startsWith("a\r\nb\r\nc\r\n")) << row.name;
            write("Data/noteslist", "a\r\nb\r\nc\r\n");
            model_.loadList();
            write("Data/noteslist", row.bytes);
        }
        // The writer is done: the next look takes its list.
        QFile::remove(path("Data/noteslist"));
        write("Data/noteslist", "a\r\nc\r\nnew\r\n");
        EXPECT_TRUE(model_.takeListChange()) << row.name;
        EXPECT_EQ(model_.names().names(), (QStringList{"a", "c", "new"})) << row.name;
    }
    // An empty list that replaced the file is whole: every name was removed.
    write("Data/noteslist.tmp", "");
    ASSERT_EQ(::rename(QFile::encodeName(path("Data/noteslist.tmp")),
                       QFile::encodeName(path("Data/noteslist"))),
              0);
    EXPECT_TRUE(model_.takeListChange());
    EXPECT_EQ(model_.names().count(), 0);
}

// The watch: a change of the file is taken by itself, from the event loop, and this copy's own
// writes set off nothing more.
TEST_F(NotesModelTest, TheListFileIsWatched) {
    write("Data/noteslist", "a\r\n");
    model_.loadList();
    write("Data/noteslist", "a\r\nfrom elsewhere\r\n");  // in place
    EXPECT_TRUE(QTest::qWaitFor([&] { return model_.names().count() == 2; }, 3000));
    model_.names().insertName("mine");
    model_.writeList();
    write("Data/noteslist.tmp", "a\r\nfrom elsewhere\r\nmine\r\nthird\r\n");
    ASSERT_EQ(::rename(QFile::encodeName(path("Data/noteslist.tmp")),
                       QFile::encodeName(path("Data/noteslist"))),
              0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model_.names().count() == 4; }, 3000));
    EXPECT_EQ(model_.names().names(), (QStringList{"a", "from elsewhere", "mine", "third"}));
    EXPECT_EQ(read("Data/noteslist"), "a\r\nfrom elsewhere\r\nmine\r\nthird\r\n");
    // After the replace the new file is watched as well: written in place again, it is taken.
    write("Data/noteslist", "a\r\nmine\r\nthird\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return model_.names().count() == 3; }, 3000));
}

TEST_F(NotesModelTest, NoListFileIsAnEmptyList) {
    write("Data/noteslist", "\xc0\r\n");
    model_.loadList();
    ASSERT_EQ(model_.listEncoding(), TextEncoding::Cp1251);
    model_.names().setNames({"x"});
    QFile::remove(path("Data/noteslist"));
    model_.loadList();
    EXPECT_EQ(model_.names().names(), QStringList{"x"});  // the caller empties the list
    EXPECT_EQ(model_.listEncoding(), TextEncoding::Utf8);
    EXPECT_FALSE(exists("Data/noteslist"));  // reading writes nothing
}

// ---- the save point -------------------------------------------------------------------------

TEST_F(NotesModelTest, TheSavePointWritesOnlyTyping) {
    write("Data/a.note", "one\r\ntwo");
    open("a");
    model_.SaveNoteIfModified();
    EXPECT_EQ(read("Data/a.note"), "one\r\ntwo");
    type("!");
    EXPECT_TRUE(model_.autoSave().pending());
    model_.SaveNoteIfModified();
    EXPECT_EQ(read("Data/a.note"), "one\r\ntwo!");
    EXPECT_FALSE(model_.NoteModified);
    // Ctrl+S writes at once and leaves the flag.
    type("?");
    model_.saveNow();
    EXPECT_EQ(read("Data/a.note"), "one\r\ntwo!?");
    EXPECT_TRUE(model_.NoteModified);
}

TEST_F(NotesModelTest, NothingIsWrittenOverANoteNotFullyInTheEditor) {
    write("Data/a.note", "text");
    open("a");
    type("+");
    struct Row {
        const char* name;
        bool NotesModel::*flag;
    };
    for (const Row& row : {Row{"loading", &NotesModel::noteLoading},
                           Row{"read failed", &NotesModel::noteReadFailed}}) {
        model_.*row.flag = true;
        model_.SaveNoteIfModified();
        model_.saveNow();
        EXPECT_EQ(read("Data/a.note"), "text") << row.name;
        model_.*row.flag = false;
    }
}

TEST_F(NotesModelTest, AnUnreadableNoteIsMarkedSo) {
    QDir().mkpath(path("Data"));
    ASSERT_TRUE(QFile::link("/proc/self/mem", path("Data/a.note")));
    model_.makeCurrent("a");
    EXPECT_THROW(model_.readNote(), Error);
    EXPECT_TRUE(model_.noteReadFailed);
    model_.forgetNoteText();
    EXPECT_FALSE(model_.noteReadFailed);
}

// ---- the writes off the window's thread ---------------------------------------------------

TEST_F(NotesModelTest, TheAutosaveWritesOffTheCallingThreadNewestLast) {
    write("Data/a.note", "one\r\ntwo");
    open("a");
    HeldWrites held;
    held.hold(model_);
    type("!");
    model_.saveInBackground(true);
    // The call came back while its write is held: nobody on this thread waits for it.
    held.entered.acquire();
    EXPECT_NE(held.thread.load(), QThread::currentThread());
    EXPECT_TRUE(model_.writing());
    EXPECT_FALSE(model_.NoteModified);
    EXPECT_EQ(read("Data/a.note"), "one\r\ntwo");
    // Two more saves while it runs: the newer takes the place of the one waiting.
    type("?");
    model_.saveInBackground(true);
    type("+");
    model_.saveInBackground();
    held.go.release(3);
    model_.finishWrites();
    EXPECT_FALSE(model_.writing());
    EXPECT_EQ(held.count.load(), 2);
    // The encoding and line breaks of the file, as a save on this thread writes them.
    EXPECT_EQ(read("Data/a.note"), "one\r\ntwo!?+");
    // Each text a write replaced became a version; the one passed over was never on disk.
    model_.history().waitForDone();
    EXPECT_EQ(listVersions(model_.historyFolderFor("a")).size(), 2u);
}

TEST_F(NotesModelTest, TheEndWaitsForTheWritesAndWritesTheNewestText) {
    write("Data/a.note", "start");
    open("a");
    HeldWrites held;
    startHeldWrite(held);
    type(" two");
    model_.saveInBackground(true);
    type(" three");
    held.go.release(3);
    model_.saveAtEnd();
    EXPECT_FALSE(model_.writing());
    EXPECT_FALSE(model_.NoteModified);
    EXPECT_EQ(read("Data/a.note"), "start one two three");
}

TEST_F(NotesModelTest, AFailedBackgroundWriteIsToldOnceAndKeepsTheTyping) {
    write("Data/a.note", "start");
    open("a");
    QStringList errors;
    model_.setHandlerGuard([&errors](const std::function<void()>& handler) {
        try {
            handler();
        } catch (const std::exception& e) {
            errors << QString::fromUtf8(e.what());
        }
    });
    // A folder takes the file's place after the look at it, before the write.
    model_.writes().setBeforeWrite([](const QString& file) {
        QFile::remove(file);
        QDir().mkpath(file + "/inside");
    });
    for (int round = 0; round < 3; ++round) {
        type("+");
        model_.saveInBackground(true);
        model_.finishWrites();
        // Told from the event loop.
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).startsWith("Cannot create file \"" + path("Data/a.note") + "\""))
        << errors.at(0).toStdString();
    EXPECT_TRUE(model_.NoteModified);
    EXPECT_EQ(editor_, "start+++");
    // A save point other than the autosave still tells.
    EXPECT_THROW(model_.SaveNoteIfModified(), Error);
}

TEST_F(NotesModelTest, TheWatchTakesTheProgramsOwnBackgroundWriteForNoChange) {
    model_.names().setNames({"a"});
    write("Data/a.note", "start");
    open("a");
    model_.follow();
    for (int round = 0; round < 3; ++round) {
        type("+");
        model_.saveInBackground(true);
        // The folder's and the file's events come while and after the write ends.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model_.writing(); }, 5000));
        QTest::qWait(300);
    }
    EXPECT_EQ(reloads_, 0);
    EXPECT_EQ(model_.names().count(), 1);  // no conflict copy
    EXPECT_EQ(read("Data/a.note"), "start+++");
    // Another program's write is still seen.
    write("Data/a.note", "theirs");
    EXPECT_TRUE(QTest::qWaitFor([&] { return reloads_ == 1; }, 5000));
    EXPECT_EQ(editor_, "theirs");
}

// A text waiting for the write of another note is never passed over by a newer text of this one.
TEST_F(NotesModelTest, AWaitingTextOfAnotherNoteIsStillWritten) {
    model_.names().setNames({"a", "b"});
    write("Data/a.note", "a");
    write("Data/b.note", "b");
    open("a");
    HeldWrites held;
    held.hold(model_);
    type(" one");
    model_.saveInBackground(true);  // the autosave: a's write runs, held
    held.entered.acquire();
    type(" two");
    model_.pick(model_.names().indexOfExact("b"));  // a's newer text waits
    const std::optional<std::string> bytes = model_.readNote();
    editor_ = bytes ? model_.noteFile.text : QString();
    type(" typed");
    model_.saveInBackground(true);  // b's autosave while a's first write still runs
    held.go.release(10);
    model_.saveAtEnd();
    EXPECT_EQ(read("Data/b.note"), "b typed");
    EXPECT_EQ(read("Data/a.note"), "a one two");
}

// A write of the note left before that fails and is kept as a listed copy while the entry is
// removed: the entry removed is the one the user chose.
TEST_F(NotesModelTest, ARemoveWhileTheLeftNotesWriteFailsRemovesTheChosenEntry) {
    model_.names().setNames({"a", "b"});
    pickBWhileTheWriteOfAFails(/*onlyA=*/false);
    model_.remove(model_.names().indexOfExact("b"), NotesModel::Removal::KeepFiles);
    EXPECT_EQ(model_.names().indexOfExact("b"), -1)
        << model_.names().names().join(",").toStdString();
    EXPECT_EQ(model_.names().count(), 2);
}

// The same for a rename: the entry renamed is the one the user chose, and the kept typing stays.
TEST_F(NotesModelTest, ARenameWhileTheLeftNotesWriteFailsRenamesTheChosenEntry) {
    model_.names().setNames({"a", "b"});
    pickBWhileTheWriteOfAFails(/*onlyA=*/true);
    model_.rename(model_.names().indexOfExact("b"), "c");
    // The user types into b's text, now the note "c".
    type("!");
    model_.SaveNoteIfModified();
    EXPECT_EQ(read("Data/c.note"), "b!");
    EXPECT_FALSE(exists("Data/b.note"));
    bool kept = false;
    for (const QString& name : model_.names().names())
        if (read("Data/" + name + ".note") == "a typed") kept = true;
    EXPECT_TRUE(kept) << model_.names().names().join(",").toStdString();
}

// The text waiting for the write that runs is the user's typing: another program's change found
// before it is written is never written over, and the typing is kept as a listed copy, whether
// the user stayed on the note or went on to another.
TEST_F(NotesModelTest, AWaitingTextIsKeptBesideAnotherProgramsChange) {
    model_.names().setNames({"left", "other", "stay"});
    write("Data/other.note", "other");
    for (const QString& note : {QStringLiteral("stay"), QStringLiteral("left")}) {
        SCOPED_TRACE(note.toStdString());
        write("Data/" + note + ".note", "a");
        open(note);
        HeldWrites held;
        startHeldWrite(held);
        type(" two");
        if (note == "left")
            model_.pick(model_.names().indexOfExact("other"));
        else
            model_.saveInBackground(true);  // waits, the flag cleared
        held.go.release(1);
        // The first write ends on disk; another program writes before the window takes its
        // end. No events taken meanwhile: the window is busy elsewhere.
        while (!model_.writes().ended()) QThread::msleep(1);
        QThread::msleep(20);
        {
            QFile f(path("Data/" + note + ".note"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("theirs");
        }
        held.go.release(10);
        model_.finishWrites();
        model_.writes().setBeforeWrite({});
        EXPECT_EQ(read("Data/" + note + ".note"), "theirs");
        bool kept = false;
        for (const QString& name : model_.names().names())
            if (name.startsWith(note + " (") && read("Data/" + name + ".note") == "a one two")
                kept = true;
        EXPECT_TRUE(kept) << model_.names().names().join(",").toStdString();
    }
}

// A failed write's box runs a loop of its own, where the autosave may come: the text waiting
// from before it never lands after the newer one.
TEST_F(NotesModelTest, AnAutosaveInTheFailureBoxIsNotWrittenOverByAnOlderText) {
    write("Data/a.note", "a");
    open("a");
    int failures = 0;
    model_.setHandlerGuard([&](const std::function<void()>& handler) {
        try {
            handler();
        } catch (const std::exception&) {
            // The error box's own loop: the autosave's timer fires there.
            ++failures;
            model_.saveInBackground(true);
        }
    });
    QSemaphore entered, go;
    std::atomic<int> round{0};
    model_.writes().setBeforeWrite([&](const QString& file) {
        // The later writes take their time, as a big note's do: a write started beside one
        // that runs lands after it.
        if (round++ != 0) {
            QThread::msleep(20);
            return;
        }
        entered.release();
        go.acquire();
        // The first write fails (the disk was full a moment).
        QFile::remove(file);
        QDir().mkpath(file + "/inside");
    });
    type(" one");
    model_.saveInBackground(true);
    entered.acquire();
    type(" two");
    model_.saveInBackground(true);  // waits
    type(" three");                 // the autosave's timer runs again
    go.release();
    // The folder that took the file's place goes again before the next writes.
    while (!model_.writes().ended()) QThread::msleep(1);
    QDir(path("Data/a.note")).removeRecursively();
    // The window takes each write's end from its event loop, as it does while the user types.
    EXPECT_TRUE(QTest::qWaitFor([&] { return failures == 1 && !model_.writing(); }, 5000));
    QCoreApplication::processEvents();
    model_.finishWrites();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(read("Data/a.note"), "a one two three");
    EXPECT_FALSE(model_.NoteModified);
}

// A note that cannot take its text never keeps the user on it: the pick goes on, the typing is
// kept as a listed copy and the user told where, whether the write fails or the look at the
// file before it.
TEST_F(NotesModelTest, APickAwayFromANoteThatCannotTakeItsTextKeepsTheTypingAsACopy) {
    struct Row {
        const char* name;
        const char* target;  // what the note's file becomes: a link to it
        const char* reason;
    };
    for (const Row& row : {Row{"a link loop: the write fails", "a.note", "Cannot create file"},
                           Row{"a file that cannot be read: the look fails", "/proc/self/mem",
                               "Cannot open file"}}) {
        SCOPED_TRACE(row.name);
        QDir(path("Data")).removeRecursively();
        model_.names().setNames({"a", "b"});
        write("Data/a.note", "start");
        write("Data/b.note", "b");
        open("a");
        type(" typed");
        QFile::remove(path("Data/a.note"));
        const QString target =
            row.target[0] == '/' ? QString::fromLatin1(row.target) : path("Data/a.note");
        ASSERT_TRUE(QFile::link(target, path("Data/a.note")));
        QSignalSpy told(&model_, &NotesModel::told);
        model_.pick(model_.names().indexOfExact("b"));
        model_.finishWrites();
        EXPECT_EQ(model_.CurrentNote.name, "b");
        EXPECT_FALSE(model_.NoteModified);
        ASSERT_EQ(model_.names().count(), 3);
        const QString copy = model_.names().nameAt(1);
        EXPECT_TRUE(copy.startsWith(QStringLiteral("a (конфликт "))) << copy.toStdString();
        EXPECT_EQ(read("Data/" + copy + ".note"), "start typed");
        EXPECT_TRUE(read("Data/noteslist").contains(copy.toUtf8()));
        QCoreApplication::processEvents();
        ASSERT_EQ(told.count(), 1);
        const QString message = told.at(0).at(0).toString();
        EXPECT_TRUE(message.contains(row.reason)) << message.toStdString();
        EXPECT_TRUE(message.contains("\"" + copy + "\"")) << message.toStdString();
    }
}

// ---- outside changes ------------------------------------------------------------------------

TEST_F(NotesModelTest, AnOutsideChangeWithoutTypingIsReadAgain) {
    write("Data/a.note", "mine");
    open("a");
    write("Data/a.note", "theirs");
    model_.SaveNoteIfModified();  // nothing typed: no look at the file, no write
    EXPECT_EQ(reloads_, 0);
    EXPECT_TRUE(model_.takeOutsideChange());
    EXPECT_EQ(reloads_, 1);
    EXPECT_EQ(editor_, "theirs");
    EXPECT_EQ(read("Data/a.note"), "theirs");
}

TEST_F(NotesModelTest, AnOutsideChangeUnderTypingKeepsBothTexts) {
    model_.names().setNames({"a", "b"});
    write("Data/a.note", "mine");
    open("a");
    type(" typed");
    write("Data/a.note", "theirs");
    QSignalSpy told(&model_, &NotesModel::told);
    // The save point sees the change before it writes.
    model_.SaveNoteIfModified();
    EXPECT_EQ(read("Data/a.note"), "theirs");
    EXPECT_EQ(editor_, "theirs");
    ASSERT_EQ(model_.names().count(), 3);
    const QString copy = model_.names().nameAt(1);
    EXPECT_TRUE(copy.startsWith(QStringLiteral("a (конфликт "))) << copy.toStdString();
    EXPECT_EQ(read("Data/" + copy + ".note"), "mine typed");
    EXPECT_EQ(read("Data/noteslist"), ("a\r\n" + copy + "\r\nb\r\n").toUtf8());
    // Told from the event loop, not inside the save.
    EXPECT_EQ(told.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(told.count(), 1);
    EXPECT_TRUE(told.at(0).at(0).toString().contains(copy));
}

TEST_F(NotesModelTest, AGoneFileKeepsTheTypingForTheNextSave) {
    write("Data/a.note", "mine");
    open("a");
    type("+");
    QFile::remove(path("Data/a.note"));
    EXPECT_FALSE(model_.takeOutsideChange());
    model_.SaveNoteIfModified();
    EXPECT_EQ(read("Data/a.note"), "mine+");
}

TEST_F(NotesModelTest, TheConflictNameIsFreeInTheListAndOnDisk) {
    const QString first = model_.conflictName("a");
    model_.names().setNames({first});
    const QString second = model_.conflictName("a");
    EXPECT_EQ(second, first + " 2");
    write("Data/" + second + ".ini", "");
    EXPECT_EQ(model_.conflictName("a"), first + " 3");
    EXPECT_EQ(model_.conflictName(QString(300, 'n')).left(101), QString(100, 'n') + " ");
}

// The copy's name fits a file name whatever the note's name, and is cut between characters.
TEST_F(NotesModelTest, TheConflictNameFitsAFileNameAndIsCutBetweenCharacters) {
    const struct {
        const char* name;
        QString note;
    } rows[] = {
        {"73 CJK characters", QString(73, QChar(0x6587))},
        {"83 CJK characters", QString(83, QChar(0x6587))},
        {"emoji, four bytes each", QString::fromUtf8(QByteArray("\xF0\x9F\x98\x80").repeated(62))},
        {"a letter and an accent",
         QString::fromUtf8(QByteArray("e\xCC\x81\xE6\x96\x87").repeated(40))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(model_.whyNoFiles(row.note).isEmpty());
        model_.names().setNames({});
        QString copy = model_.conflictName(row.note);
        for (int n = 0; n < 3; ++n) {
            EXPECT_TRUE(model_.whyNoFiles(copy).isEmpty()) << copy.toStdString();
            EXPECT_TRUE(QStringView(copy).isValidUtf16());
            const QString kept = copy.left(copy.indexOf(QStringLiteral(" (конфликт ")));
            EXPECT_TRUE(row.note.startsWith(kept));
            EXPECT_FALSE(kept.isEmpty());
            // Never a letter without its accent.
            EXPECT_FALSE(row.note.mid(kept.size()).startsWith(QChar(0x0301)));
            model_.names().insertName(copy);
            copy = model_.conflictName(row.note);
        }
    }
}

// The copy of a private note is as private as the note.
TEST_F(NotesModelTest, TheConflictCopyKeepsTheModeOfItsNote) {
    const mode_t old = ::umask(022);
    write("Data/a.note", "mine");
    ASSERT_TRUE(QFile::setPermissions(path("Data/a.note"), QFile::ReadOwner | QFile::WriteOwner));
    open("a");
    type(" typed");
    write("Data/a.note", "theirs");
    model_.SaveNoteIfModified();
    ::umask(old);
    ASSERT_EQ(model_.names().count(), 1);
    const QString copy = "Data/" + model_.names().nameAt(0) + ".note";
    EXPECT_EQ(read(copy), "mine typed");
    EXPECT_EQ(QFile::permissions(path(copy)), QFile::permissions(path("Data/a.note")));
}

// A copy that cannot be listed is not made: the typing stays in the editor, the user is told
// that error and nothing else, and the next save tries again.
TEST_F(NotesModelTest, AConflictCopyThatCannotBeListedIsNotMade) {
    model_.names().setNames({"a"});
    write("Data/a.note", "mine");
    open("a");
    type(" typed");
    write("Data/a.note", "theirs");
    QDir().mkpath(path("Data/noteslist"));  // the list file cannot be written
    QSignalSpy told(&model_, &NotesModel::told);
    EXPECT_THROW(model_.SaveNoteIfModified(), Error);
    QCoreApplication::processEvents();
    EXPECT_EQ(told.count(), 0);
    EXPECT_EQ(model_.names().names(), QStringList{"a"});
    EXPECT_EQ(QDir(path("Data")).entryList({"*конфликт*"}), QStringList());
    EXPECT_EQ(editor_, "mine typed");
    EXPECT_TRUE(model_.NoteModified);
    EXPECT_EQ(read("Data/a.note"), "theirs");
    // With the list writable again the copy is made and listed.
    QDir(path("Data/noteslist")).removeRecursively();
    model_.SaveNoteIfModified();
    ASSERT_EQ(model_.names().count(), 2);
    EXPECT_EQ(read("Data/" + model_.names().nameAt(1) + ".note"), "mine typed");
    EXPECT_TRUE(read("Data/noteslist").contains(model_.names().nameAt(1).toUtf8()));
    QCoreApplication::processEvents();
    EXPECT_EQ(told.count(), 1);
}

TEST_F(NotesModelTest, APickWhoseSavePointListsACopyFindsThePickedEntry) {
    model_.names().setNames({"b", "c"});
    write("Data/b.note", "mine");
    write("Data/c.note", "c");
    open("b");
    type("+");
    write("Data/b.note", "theirs");
    // The copy "b (конфликт ...)" lands between b and c.
    EXPECT_EQ(model_.pick(1), 2);
    EXPECT_EQ(model_.CurrentNote.name, "c");
}

// ---- editing the list -----------------------------------------------------------------------

// The added note's files, when it has any, are for the page to open: the model says so.
TEST_F(NotesModelTest, AddSavesFirstAndTellsWhetherTheNewNoteHasFiles) {
    model_.names().setNames({"a", "c"});
    write("Data/a.note", "a");
    write("Data/b.note", "left over");
    write("Data/d.ini", "[Options]\r\n");
    QDir().mkpath(path("Data/e.note"));
    open("a");
    type("+");
    EXPECT_EQ(model_.add("b"), 1);
    EXPECT_EQ(read("Data/a.note"), "a+");
    EXPECT_EQ(model_.CurrentNote.NotePath, path("Data/b.note"));
    EXPECT_FALSE(model_.NoteModified);
    EXPECT_TRUE(model_.noteFile.text.isEmpty());
    EXPECT_EQ(model_.names().names(), QStringList({"a", "b", "c"}));
    EXPECT_TRUE(model_.currentNoteOnDisk());
    model_.add("d");  // a look file only
    EXPECT_TRUE(model_.currentNoteOnDisk());
    model_.add("e");  // a folder in the text file's place is no file
    EXPECT_FALSE(model_.currentNoteOnDisk());
    model_.add("f");
    EXPECT_FALSE(model_.currentNoteOnDisk());
    EXPECT_EQ(read("Data/b.note"), "left over");
}

// Note files that come into the data folder are listed and the list file written; those there
// when the folder was set are not, nor files that are no notes.
TEST_F(NotesModelTest, NoteFilesThatComeAreListed) {
    write("Data/old.note", "there before");
    model_.setDataPath(dir_.path(), QStringLiteral("Data"));
    model_.names().setNames({"a"});
    write("Data/look.ini", "[Options]\r\n");
    write("Data/.hidden.note", "hidden");
    write("Data/new.note", "new");
    EXPECT_TRUE(QTest::qWaitFor([&] { return model_.names().count() == 2; }, 3000));
    EXPECT_EQ(model_.names().names(), QStringList({"a", "new"}));
    EXPECT_EQ(read("Data/noteslist"), "a\r\nnew\r\n");
}

TEST_F(NotesModelTest, AFailedSaveStopsTheAddBeforeTheListChanges) {
    model_.names().setNames({"a"});
    open("a");
    type("+");
    QDir().mkpath(path("Data/a.note"));  // the note's file cannot be written
    EXPECT_THROW(model_.add("b"), Error);
    EXPECT_EQ(model_.names().names(), QStringList{"a"});
    EXPECT_EQ(model_.CurrentNote.name, "a");
}

TEST_F(NotesModelTest, RenameMovesBothFilesOrNothing) {
    model_.names().setNames({"a", "z"});
    write("Data/a.note", "text");
    write("Data/a.ini", "[Options]\r\n");
    open("a");
    model_.rename(0, "b");
    EXPECT_EQ(model_.names().names(), QStringList({"b", "z"}));  // in place, not re-sorted
    EXPECT_EQ(read("Data/b.note"), "text");
    EXPECT_TRUE(exists("Data/b.ini"));
    EXPECT_FALSE(exists("Data/a.note"));
    EXPECT_EQ(model_.CurrentNote.LookPath, path("Data/b.ini"));
    // A file it would move onto another one: refused, nothing changes.
    write("Data/z.ini", "other");
    EXPECT_THROW(model_.rename(0, "z"), Error);
    EXPECT_EQ(model_.names().names(), QStringList({"b", "z"}));
    EXPECT_EQ(read("Data/b.note"), "text");
    EXPECT_EQ(read("Data/z.ini"), "other");
    // Only the letter case: one file on a file system that ignores it, two here.
    model_.rename(0, "B");
    EXPECT_EQ(read("Data/B.note"), "text");
}

TEST_F(NotesModelTest, RemoveSavesFirstAndLeavesNoNoteCurrent) {
    struct Row {
        const char* name;
        NotesModel::Removal removal;
        bool filesKept;
    };
    for (const Row& row : {Row{"entry", NotesModel::Removal::KeepFiles, true},
                           Row{"with files", NotesModel::Removal::DeleteFiles, false}}) {
        model_.names().setNames({"a", "b"});
        write("Data/a.note", "a");
        write("Data/a.ini", "[Options]\r\n");
        open("a");
        type("+");
        model_.remove(0, row.removal);
        EXPECT_EQ(model_.names().names(), QStringList{"b"}) << row.name;
        EXPECT_EQ(read("Data/noteslist"), "b\r\n") << row.name;
        EXPECT_TRUE(model_.CurrentNote.name.isEmpty()) << row.name;
        EXPECT_EQ(exists("Data/a.note"), row.filesKept) << row.name;
        EXPECT_EQ(exists("Data/a.ini"), row.filesKept) << row.name;
        if (row.filesKept) {
            EXPECT_EQ(read("Data/a.note"), "a+") << row.name;
        }
    }
}

TEST_F(NotesModelTest, AnUnwritableListStillLeavesNoNoteCurrent) {
    model_.names().setNames({"a"});
    open("a");
    QDir().mkpath(path("Data/noteslist"));
    EXPECT_THROW(model_.remove(0, NotesModel::Removal::KeepFiles), Error);
    EXPECT_TRUE(model_.CurrentNote.NotePath.isEmpty());
    EXPECT_EQ(model_.names().count(), 0);
}

}  // namespace
}  // namespace memlet

int main(int argc, char** argv) {
    // The trash of the removals lies in a home of the test's own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
