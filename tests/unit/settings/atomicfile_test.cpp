// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/atomicfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace memlet {
namespace {

class AtomicFileTest : public ::testing::Test {
  protected:
    QString pathOf(const QString& name) const { return dir_.path() + "/" + name; }
    static void put(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray get(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static mode_t modeOf(const QString& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        return st.st_mode;
    }
    QTemporaryDir dir_;
};

// A note kept elsewhere through a link (a synced folder, say) stays a link to the same file.
TEST_F(AtomicFileTest, ALinkStaysALinkToTheSameFile) {
    QDir().mkpath(pathOf("elsewhere"));
    put(pathOf("elsewhere/real.note"), "old");
    ASSERT_TRUE(QFile::link(pathOf("elsewhere/real.note"), pathOf("n.note")));
    EXPECT_EQ(replaceFileAtomically(pathOf("n.note"), "new"), std::nullopt);
    EXPECT_TRUE(S_ISLNK(modeOf(pathOf("n.note"))));
    EXPECT_EQ(QFileInfo(pathOf("n.note")).symLinkTarget(), pathOf("elsewhere/real.note"));
    EXPECT_EQ(get(pathOf("elsewhere/real.note")), "new");
    // A relative link and a chain of two links too.
    ASSERT_TRUE(QFile::link("n.note", pathOf("chain.note")));
    EXPECT_EQ(replaceFileAtomically(pathOf("chain.note"), "newer"), std::nullopt);
    EXPECT_TRUE(S_ISLNK(modeOf(pathOf("chain.note"))));
    EXPECT_EQ(get(pathOf("elsewhere/real.note")), "newer");
}

TEST_F(AtomicFileTest, TheFileKeepsItsPermissionBits) {
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664), mode_t(0604)}) {
        SCOPED_TRACE(mode);
        put(pathOf("p.note"), "old");
        ASSERT_EQ(::chmod(QFile::encodeName(pathOf("p.note")).constData(), mode), 0);
        EXPECT_EQ(replaceFileAtomically(pathOf("p.note"), "new"), std::nullopt);
        EXPECT_EQ(modeOf(pathOf("p.note")) & 07777, mode);
        EXPECT_EQ(get(pathOf("p.note")), "new");
    }
}

// A link to a file that is not there is never followed to make a file somewhere else; the
// write is refused and the link stays.
TEST_F(AtomicFileTest, ADanglingLinkIsRefused) {
    QTemporaryDir outside;
    const QString target = outside.path() + "/made.note";
    ASSERT_TRUE(QFile::link(target, pathOf("d.note")));
    const auto reason = replaceFileAtomically(pathOf("d.note"), "text");
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(S_ISLNK(modeOf(pathOf("d.note"))));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"d.note"});
}

TEST_F(AtomicFileTest, ANewFileGetsTheUsualMode) {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(replaceFileAtomically(pathOf("new.note"), "x"), std::nullopt);
    EXPECT_EQ(modeOf(pathOf("new.note")) & 0777, 0666 & ~mask);
}

}  // namespace
}  // namespace memlet
