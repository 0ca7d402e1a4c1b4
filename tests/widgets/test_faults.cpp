// SPDX-License-Identifier: GPL-3.0-or-later
// Faults at the save points: the settings file refused, a full file system, a note file that
// cannot be read. After each one the files keep their old bytes, the error box shows the exact
// message, and the next save point succeeds once the fault is gone.
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "dock/dock.h"
#include "formfixture.h"
#include "notes/model/autosave.h"
#include "notes/model/notesmodel.h"
#include "notes/view/editortext.h"
#include "notes/view/notespage.h"
#include "notes/view/sortednameslist.h"

namespace memlet::testing {
namespace {

constexpr uid_t kNobody = 65534;

// Root reads and writes through any mode bits, so a refusal by mode needs an ordinary user: as
// root the folder is handed to nobody and the process takes nobody's ids for the faulting step
// (the saved id 0 brings root back). Not root, the mode bits alone refuse.
class AsOrdinaryUser final {
  public:
    explicit AsOrdinaryUser(const QString& tree) {
        if (::geteuid() != 0) return;
        chownTree(QFile::encodeName(tree));
        dropped_ = ::setresgid(kNobody, kNobody, 0) == 0 && ::setresuid(kNobody, kNobody, 0) == 0;
        EXPECT_TRUE(dropped_) << std::strerror(errno);
    }
    ~AsOrdinaryUser() {
        if (!dropped_) return;
        EXPECT_EQ(::setresuid(0, 0, 0), 0);
        EXPECT_EQ(::setresgid(0, 0, 0), 0);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

  private:
    static void chownTree(const QByteArray& path) {
        ASSERT_EQ(::lchown(path.constData(), kNobody, kNobody), 0) << path.constData();
        if (!QFileInfo(QFile::decodeName(path)).isDir()) return;
        for (const QString& entry :
             QDir(QFile::decodeName(path))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            chownTree(path + '/' + QFile::encodeName(entry));
    }
    bool dropped_ = false;
};

// The helpers are public: the tables' fault and save-point steps drive the fixture.
class Faults : public FormFixture {
  public:
    using FormFixture::makeUnopenable;
    using FormFixture::path;
    using FormFixture::readFile;
    using FormFixture::writeFile;

    ~Faults() override {
        stop();
        if (mounted_) ::umount2(QFile::encodeName(dir()).constData(), MNT_DETACH);
    }

    // The program folder on a tmpfs of 256 kB; false where mounting is not permitted.
    bool mountSmallFileSystem() {
        mounted_ = ::mount("tmpfs", QFile::encodeName(dir()).constData(), "tmpfs", 0,
                           "size=256k,mode=0700") == 0;
        return mounted_;
    }
    // Fills what is left of the file system.
    void fillUp() {
        QFile filler(path("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

    // Notes a and b, a remembered; the settings file holds more than the name.
    void prepare(const QString& settingsFile = QStringLiteral("memlet.ini")) {
        writeFile("Data/noteslist", "a\r\nb\r\n");
        writeFile("Data/a.note", "text of a");
        writeFile("Data/b.note", "text of b");
        writeFile(settingsFile,
                  "[Options]\r\nCurrentNoteName=a\r\nOpacity=200\r\nFocusOnTrayClick=1\r\n"
                  "FocusNoteOnSelect=1\r\n");
    }
    void begin(const QStringList& arguments = {}) {
        start(arguments);
        show();
    }

    Dock& dock() { return form_->dock(); }
    NotesModel& state() { return form_->notesModel(); }
    SortedNamesList* list() { return control<SortedNamesList>("NotesNamesList"); }
    QPlainTextEdit* editor() { return control<QPlainTextEdit>("Note"); }
    QString editorText() { return memlet::editorText(*editor()); }
    QString selectedName() {
        const int i = list()->currentIndex();
        return i < 0 ? QStringLiteral("<none>") : list()->itemText(i);
    }

    // Runs a step as the event loop runs a handler: an error ends it and shows its box.
    template <class F>
    void handler(F&& step) {
        form_->context().errors.guard(std::forward<F>(step));
        settle();
    }
    // The grip's toggle, as a click would run it.
    void show() {
        if (!dock().PanelShown) handler([&] { dock().TogglePanel(dock().PanelShown); });
    }
    void hide() { toggle(); }
    void toggle() {
        handler([&] { dock().TogglePanel(dock().PanelShown); });
    }
    void save() {
        handler([&] { state().saveNow(); });
    }
    void typeAtEnd(const QString& text) {
        editor()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor(), text);
    }
    void pick(const QString& name) {
        const int from = list()->currentIndex(), to = list()->indexOfExact(name);
        ASSERT_GE(to, 0) << name.toStdString();
        list()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list(), to > from ? Qt::Key_Down : Qt::Key_Up);
        settle();
    }
    QStringList takeErrors() {
        const QStringList errors = doubles_.messages->errors();
        doubles_.messages->shown.clear();
        return errors;
    }
    static QString openError(const QString& path, const char* reason) {
        return "Cannot open file \"" + path + "\". " + reason + ".";
    }
    static QString createError(const QString& path, const char* reason) {
        return "Cannot create file \"" + path + "\". " + reason + ".";
    }

    void exit() {
        handler([&] { form_->bQuitClick(); });
    }

    bool mounted_ = false;
};

// ---- the settings file refused --------------------------------------------------------------

struct SettingsFault {
    const char* name;
    const char* argument;  // names the settings file; empty for memlet.ini
    const char* file;      // the settings file, relative to the program folder
    bool ordinaryUser;     // the write is made as an ordinary user
    std::function<void(Faults&)> inject, heal;
};

TEST_F(Faults, RefusedSettingsWriteKeepsTheFileAndTheNextHideWritesIt) {
    auto mv = [](Faults& t, const char* from, const char* to) {
        ASSERT_TRUE(QFile::rename(t.path(from), t.path(to))) << from;
    };
    const std::vector<SettingsFault> rows{
        {"read-only file", "", "memlet.ini", true,
         [](Faults& t) { QFile::setPermissions(t.path("memlet.ini"), QFile::ReadOwner); },
         [](Faults& t) {
             QFile::setPermissions(t.path("memlet.ini"), QFile::ReadOwner | QFile::WriteOwner);
         }},
        {"the path is a folder", "", "memlet.ini", false,
         [&](Faults& t) {
             mv(t, "memlet.ini", "kept.ini");
             QDir().mkpath(t.path("memlet.ini/inside"));
         },
         [&](Faults& t) {
             QDir(t.path("memlet.ini")).removeRecursively();
             mv(t, "kept.ini", "memlet.ini");
         }},
        {"its folder is a regular file", "conf/work", "conf/work.ini", false,
         [&](Faults& t) {
             mv(t, "conf", "conf.kept");
             t.writeFile("conf", "a file, not a folder");
         },
         [&](Faults& t) {
             QFile::remove(t.path("conf"));
             mv(t, "conf.kept", "conf");
         }},
    };
    for (const SettingsFault& row : rows) {
        SCOPED_TRACE(row.name);
        QDir().mkpath(path("conf"));
        prepare(row.file);
        const QByteArray before = readFile(row.file);
        begin(row.argument[0] ? QStringList{row.argument} : QStringList{});
        ASSERT_TRUE(takeErrors().isEmpty());
        pick("b");  // the hide now has a new name to store
        typeAtEnd(" more");
        row.inject(*this);
        {
            std::optional<AsOrdinaryUser> user;
            if (row.ordinaryUser) user.emplace(dir());
            hide();
        }
        EXPECT_EQ(takeErrors(), QStringList{"Unable to write to " + path(row.file) + "."});
        // The save point before the name ran; the name's write changed nothing.
        EXPECT_EQ(readFile("Data/b.note"), "text of b more");
        row.heal(*this);
        EXPECT_EQ(readFile(row.file), before);
        // The refused hide stopped with the window slid out: a click shows it, the next one
        // hides it and stores the name, in the whole file.
        toggle();
        toggle();
        EXPECT_TRUE(takeErrors().isEmpty());
        QByteArray expected = before;
        expected.replace("CurrentNoteName=a", "CurrentNoteName=b");
        EXPECT_EQ(readFile(row.file), expected);
        EXPECT_FALSE(dock().PanelShown);
        stop();
        QDir(dir()).removeRecursively();
        QDir().mkpath(dir());
    }
}

// ---- a note that cannot be written ---------------------------------------------------------

struct SavePoint {
    const char* name;
    std::function<void(Faults&)> run;
    // Whether the modified flag is known afterwards: Ctrl+S leaves it set, the hide and Exit
    // clear it. (A pick leaves the note: see APickAwayFromANoteThatCannotTakeItsText...)
    std::optional<bool> flagAfter;
};

const std::vector<SavePoint>& savePoints() {
    static const std::vector<SavePoint> points{
        {"Ctrl+S", [](Faults& t) { t.save(); }, true},
        {"the hide",
         [](Faults& t) {
             t.show();
             t.hide();
         },
         false},
        {"Exit", [](Faults& t) { t.exit(); }, false},
    };
    return points;
}

// The autosave of a note that cannot be written tells it once, not at every pause in the
// typing; the hide still tells, and the text stays in the editor.
TEST_F(Faults, AutosaveOfAReadOnlyNoteTellsOnce) {
    prepare();
    begin();
    QFile::setPermissions(path("Data/a.note"), QFile::ReadOwner | QFile::ReadGroup);
    AsOrdinaryUser user(dir());
    for (int round = 0; round < 2; ++round) {
        typeAtEnd(" more");
        const AutoSave& autosave = form_->notesModel().autoSave();
        for (int i = 0; i < 100 && autosave.pending(); ++i) QTest::qWait(30);
        EXPECT_FALSE(autosave.pending());
        // Its write runs off the window's thread: its failure is known when it ends.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form_->notesModel().writing(); }, 5000));
    }
    EXPECT_EQ(takeErrors(), QStringList({createError(path("Data/a.note"), "Permission denied")}));
    EXPECT_TRUE(state().NoteModified);
    hide();
    EXPECT_EQ(takeErrors().size(), 1);
    EXPECT_EQ(readFile("Data/a.note"), "text of a");
    EXPECT_EQ(editorText(), "text of a more more");
}

// A note that became unreadable while open: the look made before each write fails, and is told
// once, not at every pause in the typing.
TEST_F(Faults, AutosaveOfANoteThatBecameUnreadableTellsOnce) {
    prepare();
    begin();
    QFile::rename(path("Data/a.note"), path("kept.note"));
    makeUnopenable("Data/a.note");
    settle();
    for (int round = 0; round < 3; ++round) {
        typeAtEnd(" more");
        const AutoSave& autosave = form_->notesModel().autoSave();
        for (int i = 0; i < 100 && autosave.pending(); ++i) QTest::qWait(30);
        EXPECT_FALSE(autosave.pending());
    }
    EXPECT_EQ(takeErrors(),
              QStringList({openError(path("Data/a.note"), "No such device or address")}));
    EXPECT_TRUE(state().NoteModified);
    EXPECT_EQ(editorText(), "text of a more more more");
    // The hide still tries, and tells.
    hide();
    EXPECT_EQ(takeErrors().size(), 1);
}

TEST_F(Faults, ReadOnlyNoteKeepsItsTextAndEverySavePointRetries) {
    for (const SavePoint& point : savePoints()) {
        SCOPED_TRACE(point.name);
        prepare();
        begin();
        typeAtEnd(" more");
        QFile::setPermissions(path("Data/a.note"), QFile::ReadOwner | QFile::ReadGroup);
        {
            AsOrdinaryUser user(dir());
            point.run(*this);
        }
        EXPECT_EQ(takeErrors().value(0), createError(path("Data/a.note"), "Permission denied"));
        EXPECT_EQ(readFile("Data/a.note"), "text of a");
        EXPECT_TRUE(state().NoteModified);
        EXPECT_EQ(state().CurrentNote.name, "a");
        EXPECT_EQ(editorText(), "text of a more");
        // Writable again: the same save point now writes the whole text.
        QFile::setPermissions(path("Data/a.note"), QFile::ReadOwner | QFile::WriteOwner);
        point.run(*this);
        EXPECT_TRUE(takeErrors().isEmpty());
        EXPECT_EQ(readFile("Data/a.note"), "text of a more");
        if (point.flagAfter) {
            EXPECT_EQ(state().NoteModified, *point.flagAfter);
        }
        stop();
        QDir(dir()).removeRecursively();
        QDir().mkpath(dir());
    }
}

TEST_F(Faults, FullFileSystemKeepsEveryFileAndTheSavesSucceedWithRoomAgain) {
    if (!mountSmallFileSystem())
        GTEST_SKIP() << "no tmpfs mount permitted here: " << std::strerror(errno);
    for (const SavePoint& point : savePoints()) {
        SCOPED_TRACE(point.name);
        prepare();
        const QByteArray settings = settingsBytes();
        begin();
        typeAtEnd(" more");
        fillUp();
        point.run(*this);
        // The first box is the note's; Exit may add none, the pick none either.
        EXPECT_EQ(takeErrors().value(0),
                  createError(path("Data/a.note"), "No space left on device"));
        EXPECT_EQ(readFile("Data/a.note"), "text of a");
        EXPECT_EQ(settingsBytes(), settings);
        EXPECT_TRUE(state().NoteModified);
        // No temporary is left to eat the room.
        EXPECT_EQ(QDir(path("Data")).entryList(QDir::Files).size(), 3) << point.name;
        QFile::remove(path("filler"));
        point.run(*this);
        EXPECT_TRUE(takeErrors().isEmpty());
        EXPECT_EQ(readFile("Data/a.note"), "text of a more");
        stop();
        for (const QString& entry : QDir(dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QFileInfo(path(entry)).isDir() ? QDir(path(entry)).removeRecursively()
                                           : QFile::remove(path(entry));
    }
}

// Picking another note never waits on a note that cannot take its text: the typing is kept as
// a copy beside it and the user told where; when not even the copy can be written (a full
// disk), the end of the program writes it.
TEST_F(Faults, APickAwayFromANoteThatCannotTakeItsTextKeepsTheTypingAsACopy) {
    struct Row {
        const char* name;
        bool full;
    };
    for (const Row& row : {Row{"read-only note", false}, Row{"full file system", true}}) {
        SCOPED_TRACE(row.name);
        if (row.full && !mountSmallFileSystem()) {
            std::printf("skipped the full file system: no tmpfs mount permitted here\n");
            continue;
        }
        prepare();
        begin();
        typeAtEnd(" more");
        if (row.full)
            fillUp();
        else
            QFile::setPermissions(path("Data/a.note"), QFile::ReadOwner | QFile::ReadGroup);
        {
            AsOrdinaryUser user(dir());
            show();
            pick("b");
        }
        const QStringList notices = doubles_.messages->notices();
        EXPECT_TRUE(takeErrors().isEmpty());
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].contains(row.full ? "No space left on device" : "Permission denied"))
            << notices[0].toStdString();
        EXPECT_EQ(state().CurrentNote.name, "b");
        EXPECT_EQ(editorText(), "text of b");
        EXPECT_EQ(readFile("Data/a.note"), "text of a");
        if (row.full) QFile::remove(path("filler"));
        // Kept now, or by the end.
        exit();
        QString copy;
        for (const QString& file : QDir(path("Data")).entryList({"a (*.note"}, QDir::Files))
            copy = file;
        ASSERT_FALSE(copy.isEmpty());
        EXPECT_EQ(readFile("Data/" + copy), "text of a more");
        EXPECT_TRUE(readFile("Data/noteslist").contains(copy.chopped(5).toUtf8()));
        stop();
        for (const QString& entry : QDir(dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QFileInfo(path(entry)).isDir() ? QDir(path(entry)).removeRecursively()
                                           : QFile::remove(path(entry));
    }
}

TEST_F(Faults, FullFileSystemRefusesTheSettingsWriteAndKeepsTheFile) {
    if (!mountSmallFileSystem())
        GTEST_SKIP() << "no tmpfs mount permitted here: " << std::strerror(errno);
    prepare();
    const QByteArray before = settingsBytes();
    begin();
    // An option's click writes its key at once.
    auto* box = control<QCheckBox>("isDblClick");
    fillUp();
    handler([&] { box->click(); });
    EXPECT_EQ(takeErrors(), QStringList{"Unable to write to " + path("memlet.ini") + "."});
    EXPECT_EQ(settingsBytes(), before);
    QFile::remove(path("filler"));
    handler([&] { box->click(); });
    EXPECT_TRUE(takeErrors().isEmpty());
    EXPECT_EQ(settingsBytes(), before + "DoubleClick=0\r\n");
}

// ---- a note that cannot be read ------------------------------------------------------------

struct ReadFault {
    const char* name;
    const char* reason;
    bool ordinaryUser;
    std::function<void(Faults&)> inject, heal;
};

// Something else in the place of b's file: its file is kept aside meanwhile, and comes back.
std::function<void(Faults&)> inPlaceOfB(std::function<void(Faults&, const QString&)> make) {
    return [make](Faults& t) {
        QFile::rename(t.path("Data/b.note"), t.path("kept.note"));
        make(t, t.path("Data/b.note"));
    };
}
void putBackB(Faults& t) {
    QFile::remove(t.path("Data/b.note"));
    QDir(t.path("Data/b.note")).removeRecursively();
    QFile::rename(t.path("kept.note"), t.path("Data/b.note"));
}

TEST_F(Faults, UnreadableNoteIsReportedNeverWrittenOverAndOpensOnceReadable) {
    const std::vector<ReadFault> rows{
        {"a socket in its place", "No such device or address", false,
         inPlaceOfB([](Faults& t, const QString&) { t.makeUnopenable("Data/b.note"); }), putBackB},
        // Opening a named pipe for reading would wait for a writer: the window would freeze.
        {"a named pipe in its place", "Not a regular file", false,
         inPlaceOfB([](Faults&, const QString& file) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
         }),
         putBackB},
        // A file that is not there as a file: it opens read-only with the reason, and nothing
        // typed is taken that no save could keep.
        {"a folder in its place", "Is a directory", false,
         inPlaceOfB([](Faults&, const QString& file) { QDir().mkpath(file); }), putBackB},
        {"a link to nothing in its place", "No such file or directory", false,
         inPlaceOfB(
             [](Faults& t, const QString& file) { QFile::link(t.path("nowhere.note"), file); }),
         putBackB},
        {"a link loop in its place", "Too many levels of symbolic links", false,
         inPlaceOfB([](Faults&, const QString& file) { QFile::link(file, file); }), putBackB},
        {"no read permission", "Permission denied", true,
         [](Faults& t) { QFile::setPermissions(t.path("Data/b.note"), {}); },
         [](Faults& t) {
             QFile::setPermissions(t.path("Data/b.note"), QFile::ReadOwner | QFile::WriteOwner);
         }},
    };
    for (const ReadFault& row : rows) {
        SCOPED_TRACE(row.name);
        prepare();
        begin();
        row.inject(*this);
        {
            std::optional<AsOrdinaryUser> user;
            if (row.ordinaryUser) user.emplace(dir());
            pick("b");
            EXPECT_EQ(takeErrors(), QStringList{openError(path("Data/b.note"), row.reason)});
            // Nothing typed is taken, and no save point writes the empty editor over the file.
            typeAtEnd("lost");
            save();
            hide();
            show();
        }
        EXPECT_TRUE(editorText().isEmpty());
        row.heal(*this);
        EXPECT_EQ(readFile("Data/b.note"), "text of b");
        // Readable again: it opens, takes typing, and the hide saves it.
        pick("a");
        pick("b");
        EXPECT_TRUE(takeErrors().isEmpty());
        EXPECT_EQ(editorText(), "text of b");
        typeAtEnd(" more");
        hide();
        EXPECT_TRUE(takeErrors().isEmpty());
        EXPECT_EQ(readFile("Data/b.note"), "text of b more");
        stop();
        for (int fd : sockets_) ::close(fd);
        sockets_.clear();
        QDir(dir()).removeRecursively();
        QDir().mkpath(dir());
    }
}

}  // namespace
}  // namespace memlet::testing
