// SPDX-License-Identifier: GPL-3.0-or-later
// The flock backend of the one-copy lock, on folders of its own.
#include "platform/instancelock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <memory>

namespace memlet {

// Declared by hand, so a change to the function's name or parameters has to be repeated here, or
// the test no longer links.
std::unique_ptr<InstanceLock> makeFlockInstanceLock();

namespace {

using Result = InstanceLock::Result;

// Sets an environment variable for the test's lifetime.
class ScopedEnv final {
  public:
    // The old state is read in the initializers, before the body overwrites it. `had_` is needed
    // because qgetenv() returns an empty value both for an unset variable and for an empty one.
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

  private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object; the callers pass string literals.
    const char* name_;
    bool had_;
    QByteArray old_;
};

class InstanceLockTest : public ::testing::Test {
  protected:
    // Creates the program folder but not the per-user one, so a lock that falls back to "share"
    // has to create that folder itself.
    InstanceLockTest()
        : data_("XDG_DATA_HOME", dir_.filePath(QStringLiteral("share")).toLocal8Bit()) {
        QDir().mkpath(program());
    }
    QString program() const { return dir_.filePath(QStringLiteral("program")); }
    QString perUser() const { return dir_.filePath(QStringLiteral("share")); }

    // Must be declared before `data_`, whose initializer asks it for a path. Destruction runs the
    // other way round: the variable is restored first, then the folder is removed.
    QTemporaryDir dir_;
    ScopedEnv data_;
};

// A child process that takes the lock of `folder` and holds it until it is killed.
class HolderProcess final {
  public:
    // The child sends one byte through the pipe after its attempt, and the parent waits for it. So
    // when the constructor returns with holds() true, the lock is already taken and a test needs
    // no sleep.
    explicit HolderProcess(const QString& folder) {
        int fromChild[2];
        // A failed pipe leaves `holds_` false, which the tests catch by asserting holds().
        if (::pipe(fromChild) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            auto lock = makeFlockInstanceLock();
            const char got = lock->acquire(folder, QStringLiteral("memlet")) == Result::Acquired;
            [[maybe_unused]] auto n = ::write(fromChild[1], &got, 1);
            // Keeps the child and its `lock` alive. The loop is needed since pause() returns after
            // a handled signal, and the child must not get back into the test code.
            for (;;) ::pause();
        }
        char got = 0;
        // The test of `child_` comes first: after a failed fork nobody would write, and read()
        // would wait without end.
        holds_ = child_ > 0 && ::read(fromChild[0], &got, 1) == 1 && got == 1;
        ::close(fromChild[0]);
        ::close(fromChild[1]);
    }
    ~HolderProcess() { kill(); }
    bool holds() const { return holds_; }
    // SIGKILL leaves the child no chance to run a destructor, so only the kernel can release the
    // lock. waitpid() returns once the child has ended, so the lock is free by then. Setting
    // `child_` to -1 makes the destructor's later call do nothing.
    void kill() {
        if (child_ <= 0) return;
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
        child_ = -1;
    }

  private:
    pid_t child_ = -1;
    bool holds_ = false;
};

TEST_F(InstanceLockTest, OneHolderPerFolderAndName) {
    auto first = makeFlockInstanceLock();
    // Two objects in one process are enough to test exclusion, because flock() ties a lock to the
    // opened file, not to the process.
    auto second = makeFlockInstanceLock();
    EXPECT_EQ(first->acquire(program(), QStringLiteral("memlet")), Result::Acquired);
    EXPECT_EQ(second->acquire(program(), QStringLiteral("memlet")), Result::HeldElsewhere);
    EXPECT_EQ(first->path(), program() + QStringLiteral("/.memlet.lock"));
    EXPECT_TRUE(QFileInfo::exists(first->path()));
    // Another program name, or another folder, is another lock.
    auto other = makeFlockInstanceLock();
    EXPECT_EQ(other->acquire(program(), QStringLiteral("notes")), Result::Acquired);
    QDir().mkpath(dir_.filePath(QStringLiteral("copy")));
    auto copy = makeFlockInstanceLock();
    EXPECT_EQ(copy->acquire(dir_.filePath(QStringLiteral("copy")), QStringLiteral("memlet")),
              Result::Acquired);
}

TEST_F(InstanceLockTest, TheRuntimeFolderPlaysNoPart) {
    // Two logins, sudo or a sandbox give two copies different runtime folders (or none).
    auto first = makeFlockInstanceLock();
    {
        // The variable is changed only while the first lock is taken; `first` lives outside the
        // block and keeps holding.
        ScopedEnv runtime("XDG_RUNTIME_DIR", dir_.filePath(QStringLiteral("run1")).toLocal8Bit());
        ASSERT_EQ(first->acquire(program(), QStringLiteral("memlet")), Result::Acquired);
    }
    // The last round sets the variable to an empty value.
    for (const QByteArray& other :
         {dir_.filePath(QStringLiteral("run2")).toLocal8Bit(), QByteArray()}) {
        ScopedEnv runtime("XDG_RUNTIME_DIR", other);
        auto second = makeFlockInstanceLock();
        EXPECT_EQ(second->acquire(program(), QStringLiteral("memlet")), Result::HeldElsewhere)
            << other.constData();
    }
}

TEST_F(InstanceLockTest, ReleasedWhenTheHolderEnds) {
    auto first = makeFlockInstanceLock();
    ASSERT_EQ(first->acquire(program(), QStringLiteral("memlet")), Result::Acquired);
    first.reset();
    auto second = makeFlockInstanceLock();
    EXPECT_EQ(second->acquire(program(), QStringLiteral("memlet")), Result::Acquired);
}

TEST_F(InstanceLockTest, AnotherProcessIsRefusedAndTheKernelReleasesAKilledHolder) {
    // Forks before this process takes a lock. A child inherits open files together with their
    // flock, so a lock taken earlier would be shared with it.
    HolderProcess holder(program());
    ASSERT_TRUE(holder.holds());
    auto mine = makeFlockInstanceLock();
    EXPECT_EQ(mine->acquire(program(), QStringLiteral("memlet")), Result::HeldElsewhere);
    holder.kill();
    auto again = makeFlockInstanceLock();
    EXPECT_EQ(again->acquire(program(), QStringLiteral("memlet")), Result::Acquired);
}

// What a user, a cleaning tool or a sync tool may do to the lock file of a running copy.
struct LockFileChange {
    const char* name;
    void (*apply)(const QString& path);
};

// After each change the path no longer leads to the file the holder has locked. A lock on whatever
// is found at the path would succeed beside the running copy, so the refusal has to rest on
// something more.
const LockFileChange lockFileChanges[] = {
    {"removed", [](const QString& path) { QFile::remove(path); }},
    {"replaced by another file",
     [](const QString& path) {
         QFile other(path + QStringLiteral(".new"));
         other.open(QIODevice::WriteOnly);
         other.close();
         ::rename(QFile::encodeName(other.fileName()).constData(),
                  QFile::encodeName(path).constData());
     }},
    {"replaced by a folder",
     [](const QString& path) {
         // mkdir() fails where a file of that name exists, so the file goes first.
         QFile::remove(path);
         QDir().mkdir(path);
     }},
};

TEST_F(InstanceLockTest, ARemovedOrReplacedLockFileStillExcludes) {
    for (const LockFileChange& change : lockFileChanges) {
        SCOPED_TRACE(change.name);
        auto first = makeFlockInstanceLock();
        ASSERT_EQ(first->acquire(program(), QStringLiteral("memlet")), Result::Acquired);
        change.apply(first->path());
        auto second = makeFlockInstanceLock();
        // Accepts Failed as well as HeldElsewhere, since the point is that no second copy runs.
        // The test with another process below insists on HeldElsewhere.
        EXPECT_NE(second->acquire(program(), QStringLiteral("memlet")), Result::Acquired);
        // Whoever comes once the holder has ended runs, whatever the file became.
        first.reset();
        second.reset();
        // Removes the folder left by the last change. For a regular file QDir does nothing, so
        // after "replaced by another file" the third lock has to cope with the new file.
        QDir(program() + QStringLiteral("/.memlet.lock")).removeRecursively();
        auto third = makeFlockInstanceLock();
        EXPECT_EQ(third->acquire(program(), QStringLiteral("memlet")), Result::Acquired);
    }
}

TEST_F(InstanceLockTest, ARemovedLockFileStillExcludesAnotherProcess) {
    HolderProcess holder(program());
    ASSERT_TRUE(holder.holds());
    const QString path = program() + QStringLiteral("/.memlet.lock");
    for (const LockFileChange& change : lockFileChanges) {
        SCOPED_TRACE(change.name);
        // Each round starts from a plain file: a folder left at the path is removed and the file
        // is created if absent. The same holder runs through all the rounds, so after the first
        // one the file at the path is one it never locked.
        QDir(path).removeRecursively();
        QFile(path).open(QIODevice::WriteOnly);
        change.apply(path);
        auto mine = makeFlockInstanceLock();
        EXPECT_EQ(mine->acquire(program(), QStringLiteral("memlet")), Result::HeldElsewhere);
    }
    holder.kill();
    // The last change left a folder at the path, which has to go before the lock file can be made
    // again.
    QDir(path).removeRecursively();
    auto again = makeFlockInstanceLock();
    EXPECT_EQ(again->acquire(program(), QStringLiteral("memlet")), Result::Acquired);
}

TEST_F(InstanceLockTest, AProgramFolderThatRefusesTheFileFallsBackToThePerUserFolder) {
    // A regular file where the folder should be refuses any file in it, for root too.
    const QString blocked = dir_.filePath(QStringLiteral("blocked"));
    QFile(blocked).open(QIODevice::WriteOnly);
    auto first = makeFlockInstanceLock();
    ASSERT_EQ(first->acquire(blocked, QStringLiteral("memlet")), Result::Acquired);
    // The fixture points XDG_DATA_HOME at "share" in the test's folder, so the fallback can be
    // checked without touching the user's real data.
    EXPECT_TRUE(first->path().startsWith(perUser() + QLatin1Char('/')))
        << first->path().toStdString();
    EXPECT_TRUE(QFileInfo::exists(first->path()));
    // The fallback is still one lock per folder: a second copy on that folder is refused, one
    // on another refusing folder is not.
    auto second = makeFlockInstanceLock();
    EXPECT_EQ(second->acquire(blocked, QStringLiteral("memlet")), Result::HeldElsewhere);
    const QString blocked2 = dir_.filePath(QStringLiteral("blocked2"));
    QFile(blocked2).open(QIODevice::WriteOnly);
    auto third = makeFlockInstanceLock();
    // Both fallback locks are for the name "memlet" and lie in the same per-user folder, so the
    // program's folder must count in telling them apart.
    EXPECT_EQ(third->acquire(blocked2, QStringLiteral("memlet")), Result::Acquired);
}

TEST_F(InstanceLockTest, ALockThatCannotBeMadeIsAFailureWithItsReason) {
    const QString blocked = dir_.filePath(QStringLiteral("blocked"));
    QFile(blocked).open(QIODevice::WriteOnly);
    const QString noShare = dir_.filePath(QStringLiteral("noshare"));
    QFile(noShare).open(QIODevice::WriteOnly);
    // Overrides the fixture's value with a regular file, so the fallback is refused as well. This
    // object is destroyed before the fixture, so the two restore the variable in the right order.
    ScopedEnv data("XDG_DATA_HOME", noShare.toLocal8Bit());
    auto lock = makeFlockInstanceLock();
    EXPECT_EQ(lock->acquire(blocked, QStringLiteral("memlet")), Result::Failed);
    // The reason names the lock file in the program folder, the first choice, not the one in the
    // fallback folder. Its last words are the system's text for ENOTDIR.
    EXPECT_EQ(lock->failure(), QStringLiteral("Cannot create file \"") + blocked +
                                   QStringLiteral("/.memlet.lock\". Not a directory"));
}

TEST_F(InstanceLockTest, ALockFileOfAnotherUserStillExcludes) {
    // A portable folder shared by two users: the lock file the first one made is not writable
    // for the second, who must still be refused rather than run beside it.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    auto first = makeFlockInstanceLock();
    ASSERT_EQ(first->acquire(program(), QStringLiteral("memlet")), Result::Acquired);
    // QTemporaryDir opens its folder to the owner alone. Both folders are opened up so that the
    // other user gets as far as the lock file and is refused by the lock, not by the folder.
    for (const QString& folder : {dir_.path(), program()})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit() on both ways out. A normal return would run the rest of the
    // test a second time and the destructor of its copy of `dir_`, which deletes the folder the
    // parent still uses.
    if (child == 0) {
        // The group is changed first, since that is no longer allowed once root is given up. Exit
        // code 2 tells a failed switch from a lock that was wrongly granted, which gives 1.
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(2);
        auto lock = makeFlockInstanceLock();
        ::_exit(lock->acquire(program(), QStringLiteral("memlet")) == Result::HeldElsewhere ? 0
                                                                                            : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code has a meaning only if the child ended by itself; one killed by a signal fails
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace memlet
