// SPDX-License-Identifier: GPL-3.0-or-later
// Which files of the data folder are notes, and which notes came since the last look.
#include "notes/store/notefolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

namespace memlet {
namespace {

struct FileCase {
    const char* label;
    const char* fileName;
    std::optional<const char*> note;
};

class NoteNameOfFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(NoteNameOfFile, TellsNotesFromOtherFiles) {
    const FileCase& c = GetParam();
    const std::optional<QString> got = noteNameOfFile(QString::fromUtf8(c.fileName));
    if (c.note)
        EXPECT_EQ(got, QString::fromUtf8(*c.note));
    else
        EXPECT_EQ(got, std::nullopt) << got->toStdString();
}

INSTANTIATE_TEST_SUITE_P(Names, NoteNameOfFile,
                         ::testing::Values(FileCase{"Plain", "todo.note", "todo"},
                                           FileCase{"Cyrillic", "Список дел.note", "Список дел"},
                                           FileCase{"TwoDots", "a..b.note", "a..b"},
                                           FileCase{"InnerNoteSuffix", "x.note.note", "x.note"},
                                           FileCase{"List", "noteslist", std::nullopt},
                                           FileCase{"LookFile", "todo.ini", std::nullopt},
                                           FileCase{"SettingsFile", "memlet.ini", std::nullopt},
                                           FileCase{"AtomicWriteTemporary", "todo.note.Ab12Cd",
                                                    std::nullopt},
                                           FileCase{"Hidden", ".todo.note", std::nullopt},
                                           FileCase{"OnlyTheSuffix", ".note", std::nullopt},
                                           FileCase{"EditorBackup", "todo.note~", std::nullopt},
                                           FileCase{"OtherLetterCase", "todo.NOTE", std::nullopt},
                                           FileCase{"NoSuffix", "todo", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(NoteFilesIn, ListsPlainNoteFilesOnly) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    auto touch = [&](const QString& name) {
        QFile file(temp.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    for (const char* name : {"b.note", "a.note", "a.ini", "noteslist", ".h.note", "t.note.Xy12Zw"})
        touch(QString::fromUtf8(name));
    ASSERT_TRUE(QDir(temp.path()).mkdir("folder.note"));
    ASSERT_TRUE(QFile::link(temp.path() + "/b.note", temp.path() + "/link.note"));
    QStringList got = noteFilesIn(temp.path());
    got.sort();
    EXPECT_EQ(got, QStringList({"a", "b", "link"}));
    EXPECT_EQ(noteFilesIn(temp.path() + "/missing"), QStringList());
}

// "ideas.note" is there, and the folder lists "Ideas" and "Other": which listed note's file it is.
TEST(ListedSpellingOf, TheSameLettersOrElseTheSameStamp) {
    const QStringList entries{"Other", "Ideas", "Stray"};
    struct Row {
        const char* why;
        QStringList counted;  // the entries that are notes of the list, and not the one renamed
        QStringList sameStamp;
        std::optional<QString> expected;
    };
    for (const Row& r : {
             Row{"a fresh stamp", {"Other", "Ideas"}, {"Ideas"}, QString("Ideas")},
             // Through FUSE, for a second after a save of Ideas.note.
             Row{"an old stamp", {"Other", "Ideas"}, {}, QString("Ideas")},
             Row{"another note of the same size and time",
                 {"Other", "Ideas"},
                 {"Other"},
                 QString("Ideas")},
             // A file system that folds more than case (Unicode forms): only the stamp tells.
             Row{"no case twin", {"Other"}, {"Other"}, QString("Other")},
             Row{"the entry renamed, or not in the list", {"Other"}, {}, std::nullopt},
         }) {
        auto in = [](const QStringList& list) {
            return [list](const QString& entry) { return list.contains(entry); };
        };
        EXPECT_EQ(listedSpellingOf("ideas", entries, in(r.counted), in(r.sameStamp)), r.expected)
            << r.why;
    }
}

TEST(NamesArrived, OnlyNewNamesInTheirOrder) {
    EXPECT_EQ(namesArrived({"a", "b"}, {"c", "a", "d", "b"}), QStringList({"c", "d"}));
    EXPECT_EQ(namesArrived({"a", "b"}, {"a"}), QStringList());
    EXPECT_EQ(namesArrived({}, {"a"}), QStringList({"a"}));
    // Exact: a name that differs in letter case only is another note.
    EXPECT_EQ(namesArrived({"Todo"}, {"todo"}), QStringList({"todo"}));
}

}  // namespace
}  // namespace memlet
