// SPDX-License-Identifier: GPL-3.0-or-later
// Whose the autostart entry is, seen from one copy of the program: from the entry's text and
// real program files in a folder of the test's own, as copies of the program lie on a disk.
#include "platform/autostartclaim.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <ostream>
#include <vector>

#include "platform/desktopentry.h"

namespace memlet {

// gtest finds this overload by argument-dependent lookup, which skips the unnamed namespace below,
// so it has to stand here, directly in memlet. Without it a failed comparison would not show the
// owner by name.
void PrintTo(AutostartOwner owner, std::ostream* os) {
    // Indexed by the enumerator's number with no range check: a name must sit at the position of
    // its enumerator, and a new enumerator needs a name here too.
    static const char* const names[] = {"None", "ThisCopy", "NoProgram", "AnotherCopy"};
    *os << names[static_cast<int>(owner)];
}

namespace {

// Feeds claimAutostart() ready-made path strings and leaves the reading of entries and links to
// ClaimOnDisk. An empty program path has two meanings, told apart by `exists`: without an entry it
// gives None, with one it gives NoProgram.
TEST(ClaimAutostart, TicksAndRewritesOnlyAnEntryOfThisCopyOrOfNoProgram) {
    struct Case {
        const char* name;
        bool exists;
        const char* entryProgram;
        AutostartOwner owner;
        // One expectation for both `ticked` and `mayRewrite`, which agree in these four cases. A
        // case where they differ would need a second field.
        bool ours;
    };
    const std::vector<Case> cases = {
        {"no entry", false, "", AutostartOwner::None, false},
        {"this copy", true, "/opt/a/memlet", AutostartOwner::ThisCopy, true},
        {"another copy", true, "/usr/bin/memlet", AutostartOwner::AnotherCopy, false},
        {"a program that is gone", true, "", AutostartOwner::NoProgram, true},
    };
    for (const Case& c : cases) {
        const AutostartClaim claim = claimAutostart(c.exists, QString::fromUtf8(c.entryProgram),
                                                    QStringLiteral("/opt/a/memlet"));
        EXPECT_EQ(claim.owner, c.owner) << c.name;
        EXPECT_EQ(claim.ticked, c.ours) << c.name;
        EXPECT_EQ(claim.mayRewrite, c.ours) << c.name;
    }
}

// Sets $PATH for as long as it lives.
class ScopedPath final {
  public:
    // The initializer reads the old value before the body overwrites it.
    explicit ScopedPath(const QString& path) : old_(qgetenv("PATH")) {
        qputenv("PATH", path.toLocal8Bit());
    }
    ~ScopedPath() { qputenv("PATH", old_); }

  private:
    QByteArray old_;
};

// gtest builds a new fixture for each test, so programs and links made in one test are not seen by
// another.
class ClaimOnDisk : public ::testing::Test {
  protected:
    QString path(const char* relative) const { return dir_.filePath(QString::fromUtf8(relative)); }
    // Makes the parent folders, then an empty file: no case runs the program, so its contents
    // don't matter. It returns void because ASSERT_TRUE leaves a function by a plain return.
    void makeProgram(const char* relative) const {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Adds the owner's execute bit to the rights the new file got, since a newly created file
        // has none and would not pass for a program.
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    // `text` with every "@" standing for the test's folder.
    QString inFolder(const char* text) const {
        // Replaces each "@" in the text, so an entry can't hold one of its own:
        // "Exec=@/bin/memlet" becomes Exec= with the full path of bin/memlet in the test's folder.
        return QString::fromUtf8(text).replace(QLatin1Char('@'), dir_.path());
    }
    // Takes the whole way from text to verdict: entryProgram() picks the program out of the entry,
    // realProgramFile() resolves it, and the copy's own path is resolved likewise, so that both
    // sides are compared as real files. A null text means no entry; an empty text that isn't null
    // would count as an entry.
    AutostartOwner ownerOf(const QString& entry, const char* thisProgram) const {
        return claimAutostart(!entry.isNull(), realProgramFile(entryProgram(entry)),
                              realProgramFile(path(thisProgram)))
            .owner;
    }

    QTemporaryDir dir_;
};

TEST_F(ClaimOnDisk, TheCasesAUserMeets) {
    makeProgram("installed/memlet");
    makeProgram("portable copy/memlet");
    makeProgram(R"(it's "q" $HOME 100%\x/memlet)");
    ASSERT_TRUE(QDir().mkpath(path("bin")));
    ASSERT_TRUE(QFile::link(path("installed/memlet"), path("bin/memlet")));
    // A link to the folder, not to the program: "portable link/memlet" and "portable copy/memlet"
    // are two paths to one file.
    ASSERT_TRUE(QFile::link(path("portable copy"), path("portable link")));
    // With bin as the whole search path, "memlet" can only be found as bin/memlet, which links to
    // installed/memlet, and "memlet-old" is not found, whatever the machine has installed.
    const ScopedPath search(path("bin"));

    struct Case {
        const char* name;
        QString entry;  // null: no entry
        const char* thisProgram;
        AutostartOwner owner;
    };
    // In the TryExec case the entry's program is removed/memlet, which resolves to nothing, so the
    // answer is NoProgram although Exec names this copy. The folder "bin" exists but is no program
    // file, so it ends as NoProgram too.
    const std::vector<Case> cases = {
        {"no entry", QString(), "installed/memlet", AutostartOwner::None},
        {"this copy's own entry", autostartEntry(path("installed/memlet")), "installed/memlet",
         AutostartOwner::ThisCopy},
        {"this copy through a linked program", inFolder("[Desktop Entry]\nExec=@/bin/memlet\n"),
         "installed/memlet", AutostartOwner::ThisCopy},
        {"this copy started through a linked folder", autostartEntry(path("portable copy/memlet")),
         "portable link/memlet", AutostartOwner::ThisCopy},
        {"this copy found in $PATH", QStringLiteral("[Desktop Entry]\nExec=memlet %U\n"),
         "installed/memlet", AutostartOwner::ThisCopy},
        {"another copy that is there", autostartEntry(path("portable copy/memlet")),
         "installed/memlet", AutostartOwner::AnotherCopy},
        {"a removed program", autostartEntry(path("removed/memlet")), "installed/memlet",
         AutostartOwner::NoProgram},
        {"a bare name not in $PATH", QStringLiteral("[Desktop Entry]\nExec=memlet-old\n"),
         "installed/memlet", AutostartOwner::NoProgram},
        {"quotes, blanks, $, % and \\ in the path",
         autostartEntry(path(R"(it's "q" $HOME 100%\x/memlet)")), R"(it's "q" $HOME 100%\x/memlet)",
         AutostartOwner::ThisCopy},
        {"the same entry seen from another copy",
         autostartEntry(path(R"(it's "q" $HOME 100%\x/memlet)")), "installed/memlet",
         AutostartOwner::AnotherCopy},
        {"written by hand, no TryExec, quoted with arguments",
         inFolder("[Desktop Entry]\nType=Application\nExec=\"@/portable copy/memlet\" notes\n"),
         "portable copy/memlet", AutostartOwner::ThisCopy},
        {"written by hand, no TryExec, another copy",
         inFolder("[Desktop Entry]\nType=Application\nExec=\"@/portable copy/memlet\" notes\n"),
         "installed/memlet", AutostartOwner::AnotherCopy},
        {"TryExec gone, Exec this copy: the session skips it",
         inFolder("[Desktop Entry]\nTryExec=@/removed/memlet\nExec=@/installed/memlet\n"),
         "installed/memlet", AutostartOwner::NoProgram},
        {"a folder where the program was", autostartEntry(path("bin")), "installed/memlet",
         AutostartOwner::NoProgram},
        {"an entry that names nothing", QStringLiteral("[Desktop Entry]\nExec=\n"),
         "installed/memlet", AutostartOwner::NoProgram},
    };
    for (const Case& c : cases) EXPECT_EQ(ownerOf(c.entry, c.thisProgram), c.owner) << c.name;
}

}  // namespace
}  // namespace memlet
