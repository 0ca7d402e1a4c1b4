// SPDX-License-Identifier: GPL-3.0-or-later
// The XDG autostart backend on a config folder of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "platform/autostart.h"
#include "platform/desktopentry.h"

namespace memlet {

// Checks the XDG autostart backend against real files. The fixture points XDG_CONFIG_HOME at a
// folder inside a temporary one, and the tests register, query and remove an entry there, then
// look at the files on disk. Since the variable is shared by the whole process, it is put back
// after each test. The factory is declared here, outside the unnamed namespace, because inside it
// the name would mean a separate function with no definition.
std::unique_ptr<Autostart> makeXdgAutostart(const QString& name);

namespace {

class XdgAutostartTest : public ::testing::Test {
  protected:
    XdgAutostartTest() {
        // qgetenv gives an empty array both for an unset and for an empty variable, so hadSaved_
        // keeps the difference for the destructor.
        saved_ = qgetenv("XDG_CONFIG_HOME");
        hadSaved_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config().toLocal8Bit());
    }
    ~XdgAutostartTest() override {
        if (hadSaved_)
            qputenv("XDG_CONFIG_HOME", saved_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    // Neither this folder nor autostart below it exists at first; registerProgram has to make
    // both.
    QString config() const { return dir_.filePath(QStringLiteral("config")); }
    QString folder() const { return config() + QStringLiteral("/autostart"); }
    QString entry() const { return folder() + QStringLiteral("/Memlet2.desktop"); }
    QByteArray entryBytes() const {
        QFile f(entry());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    QByteArray saved_;
    bool hadSaved_ = false;
    // Built before the constructor's body sets XDG_CONFIG_HOME, so the backend must look the
    // variable up at each call; a path taken when it is made would point at the user's real
    // folder.
    std::unique_ptr<Autostart> autostart_ = makeXdgAutostart(QStringLiteral("Memlet2"));
};

TEST_F(XdgAutostartTest, RegisterCreatesTheFolderAndTheEntry) {
    EXPECT_FALSE(autostart_->exists());
    autostart_->registerProgram(QStringLiteral("/opt/my notes/memlet"));
    EXPECT_TRUE(autostart_->exists());
    EXPECT_EQ(entryBytes(), autostartEntry(QStringLiteral("/opt/my notes/memlet")).toUtf8());
}

TEST_F(XdgAutostartTest, RegisterAgainReplacesTheEntryAndLeavesNoOtherFile) {
    autostart_->registerProgram(QStringLiteral("/old/place/memlet"));
    autostart_->registerProgram(QStringLiteral("/new/place/memlet"));
    EXPECT_EQ(entryBytes(), autostartEntry(QStringLiteral("/new/place/memlet")).toUtf8());
    // Hidden files are listed too, so a temporary file left over from the replacement would be
    // found.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Memlet2.desktop")});
}

TEST_F(XdgAutostartTest, RemoveDeletesOnlyOurEntry) {
    QDir().mkpath(folder());
    QFile other(folder() + QStringLiteral("/other.desktop"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    EXPECT_FALSE(autostart_->exists()) << "another program's entry is not ours";
    autostart_->registerProgram(QStringLiteral("/usr/bin/memlet"));
    autostart_->remove();
    EXPECT_FALSE(autostart_->exists());
    EXPECT_TRUE(QFile::exists(other.fileName()));
    autostart_->remove();  // nothing left to remove: no effect, no error
    EXPECT_FALSE(autostart_->exists());
}

TEST_F(XdgAutostartTest, FollowsTheConfigFolderOfTheMoment) {
    autostart_->registerProgram(QStringLiteral("/usr/bin/memlet"));
    const QString elsewhere = dir_.filePath(QStringLiteral("elsewhere"));
    // The same object must follow the change: the entry in the old folder no longer counts and the
    // next one goes to the new folder.
    qputenv("XDG_CONFIG_HOME", elsewhere.toLocal8Bit());
    EXPECT_FALSE(autostart_->exists());
    autostart_->registerProgram(QStringLiteral("/usr/bin/memlet"));
    EXPECT_TRUE(QFile::exists(elsewhere + QStringLiteral("/autostart/Memlet2.desktop")));
}

TEST_F(XdgAutostartTest, ReadsBackTheProgramItWrote) {
    EXPECT_EQ(autostart_->program(), QString()) << "no entry, no program";
    // Blanks, quotes, a percent sign, a backslash and a dollar have a special meaning in an Exec
    // line, so they must be escaped on writing and restored on reading.
    for (const QString& program :
         {QStringLiteral("/usr/bin/memlet"), QStringLiteral(R"(/opt/it's "my" notes 100%/memlet)"),
          QStringLiteral(R"(/opt/a\b $HOME/memlet)")}) {
        autostart_->registerProgram(program);
        EXPECT_EQ(autostart_->program(), program);
    }
}

// Two copies of the program in real folders, one entry between them, as the start and the box
// see it.
TEST_F(XdgAutostartTest, ACopyClaimsOnlyItsOwnEntryOrOneWhoseProgramIsGone) {
    const QString installed = dir_.filePath(QStringLiteral("installed/memlet"));
    const QString portable = dir_.filePath(QStringLiteral("my notes/memlet"));
    // The files are empty and not executable: that a file exists at the path is enough for the
    // entry to count as its own.
    for (const QString& program : {installed, portable}) {
        QDir().mkpath(QFileInfo(program).absolutePath());
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(autostart_->claimFor(portable).owner, AutostartOwner::None);
    autostart_->registerProgram(installed);
    const QByteArray written = entryBytes();
    // While the installed file exists, another copy sees the box unticked and may not take the
    // entry over.
    const AutostartClaim fromPortable = autostart_->claimFor(portable);
    EXPECT_EQ(fromPortable.owner, AutostartOwner::AnotherCopy);
    EXPECT_FALSE(fromPortable.ticked);
    EXPECT_FALSE(fromPortable.mayRewrite);
    EXPECT_EQ(autostart_->claimFor(installed).owner, AutostartOwner::ThisCopy);
    EXPECT_EQ(entryBytes(), written) << "asking changes nothing";

    // The installed program is removed: its entry is nobody's, the next copy to start takes it.
    ASSERT_TRUE(QFile::remove(installed));
    const AutostartClaim afterRemoval = autostart_->claimFor(portable);
    EXPECT_EQ(afterRemoval.owner, AutostartOwner::NoProgram);
    EXPECT_TRUE(afterRemoval.ticked);
    EXPECT_TRUE(afterRemoval.mayRewrite);
}

}  // namespace
}  // namespace memlet
