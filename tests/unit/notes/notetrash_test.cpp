// SPDX-License-Identifier: GPL-3.0-or-later
// A note's file moved to the trash: the info file beside it names the place it came from as a
// desktop's trash reads it back, so that a restore puts it where it was, under its own name.
#include "notes/store/notetrash.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

namespace memlet {
namespace {

struct TrashCase {
    const char* label;
    const char* folder;  // the data folder below the temporary one
    const char* name;
    const char* encoded;  // the folder and the file name as the info file's Path= spells them
};

class TrashInfo : public ::testing::TestWithParam<TrashCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        // The home trash on the same file system as the notes, as a desktop has it.
        before_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(temp_.path() + "/share"));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", before_); }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir temp_;
    QByteArray before_;
};

TEST_P(TrashInfo, NamesTheFileItCameFromPercentEncoded) {
    const TrashCase& c = GetParam();
    const QString folder = temp_.path() + "/" + QString::fromUtf8(c.folder);
    const QString name = QString::fromUtf8(c.name);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile note(folder + "/" + name);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("fix the bike");
    note.close();

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_EQ(disposeOfNoteFile(note.fileName()), Disposal::Trashed);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    EXPECT_FALSE(QFile::exists(note.fileName()));
    const QString trash = temp_.path() + "/share/Trash";
    EXPECT_EQ(read(trash + "/files/" + name), "fix the bike");
    const QByteArray info = read(trash + "/info/" + name + ".trashinfo");
    const QList<QByteArray> lines = info.split('\n');
    ASSERT_GE(lines.size(), 3) << info.toStdString();
    EXPECT_EQ(lines[0], "[Trash Info]");
    // Every byte but the unreserved ones and the separators is escaped: what is read back as a
    // URI path, and what a plain percent-decoding gives, is the file's path.
    const QByteArray dir = QUrl::toPercentEncoding(temp_.path(), "/");
    EXPECT_EQ(lines[1], "Path=" + dir + "/" + c.encoded) << info.toStdString();
    EXPECT_EQ(QUrl::fromPercentEncoding(lines[1].mid(5)), note.fileName());
    // Local time, to the second, with no zone.
    ASSERT_TRUE(lines[2].startsWith("DeletionDate=")) << info.toStdString();
    const QString date = QString::fromLatin1(lines[2].mid(13));
    EXPECT_TRUE(
        QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$").match(date).hasMatch())
        << date.toStdString();
    const QDateTime deleted = QDateTime::fromString(date, Qt::ISODate);
    EXPECT_TRUE(deleted >= before.addMSecs(-before.time().msec()) && deleted <= after)
        << date.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Names, TrashInfo,
    ::testing::Values(
        TrashCase{"Plain", "Data", "todo.note", "Data/todo.note"},
        TrashCase{"Cyrillic", "Data", "Список.note",
                  "Data/%D0%A1%D0%BF%D0%B8%D1%81%D0%BE%D0%BA.note"},
        TrashCase{"Spaces", "Data", "fix the bike.note", "Data/fix%20the%20bike.note"},
        TrashCase{"Percent", "Data", "50% off.note", "Data/50%25%20off.note"},
        TrashCase{"Hash", "Data", "#1.note", "Data/%231.note"},
        TrashCase{"Question", "Data", "why?.ini", "Data/why%3F.ini"},
        TrashCase{"Plus", "Data", "a+b.note", "Data/a%2Bb.note"},
        TrashCase{"Reserved", "Data", "a;b=c&d.note", "Data/a%3Bb%3Dc%26d.note"},
        TrashCase{"InTheFolderToo", "Мои заметки #2", "дом.note",
                  "%D0%9C%D0%BE%D0%B8%20%D0%B7%D0%B0%D0%BC%D0%B5%D1%82%D0%BA%D0%B8%20%232/"
                  "%D0%B4%D0%BE%D0%BC.note"}),
    [](const auto& info) { return std::string(info.param.label); });

// Two notes of one name removed one after the other both stay in the trash, each with its info.
TEST(TrashInfoTwice, SecondFileOfTheSameNameGetsAnInfoFileOfItsOwn) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(temp.path() + "/share"));
    const QString path = temp.path() + "/todo.note";
    for (const char* text : {"first", "second"}) {
        QFile note(path);
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write(text);
        note.close();
        EXPECT_EQ(disposeOfNoteFile(path), Disposal::Trashed);
    }
    const QStringList infos = QDir(temp.path() + "/share/Trash/info").entryList(QDir::Files);
    EXPECT_EQ(infos.size(), 2) << infos.join(' ').toStdString();
    EXPECT_EQ(infos, QStringList({"todo.2.note.trashinfo", "todo.note.trashinfo"}));
    qputenv("XDG_DATA_HOME", before);
}

}  // namespace
}  // namespace memlet
