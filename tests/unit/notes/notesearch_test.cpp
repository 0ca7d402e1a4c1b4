// SPDX-License-Identifier: GPL-3.0-or-later
// The search across the notes: names and texts read from disk as the store reads them, every
// note that cannot be searched skipped and counted, nothing written; and the same on the thread
// pool, where a newer search drops the one before it.
#include "notes/store/notesearch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "../../support/foldersnapshot.h"

namespace memlet {
namespace {

class NotesSearchTest : public ::testing::Test {
  protected:
    QString data() const { return dir_.filePath("Data"); }
    void write(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(data());
        QFile f(data() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    NoteSource note(const QString& name) const { return {name, data() + "/" + name + ".note"}; }
    static QStringList namesOf(const NotesSearchResult& r) {
        QStringList names;
        for (const NoteMatch& m : r.hits) names << m.name;
        return names;
    }
    // A named pipe in place of a note: it exists, and the store refuses to read it.
    void makeUnreadable(const QString& name) {
        QDir().mkpath(data());
        ASSERT_EQ(::mkfifo(QFile::encodeName(data() + "/" + name).constData(), 0600), 0);
    }

    QTemporaryDir dir_;
};

TEST_F(NotesSearchTest, FindsNamesAndTextsInListOrderWithTheLineOfTheFirstHit) {
    write("Work.note", "meeting at ten\r\n  call the Bank\r\nbank again");
    write("Shopping.note", "bread, milk");
    write("Bank.note", "no hit in here");
    write("Банк.note", "Сходить в БАНК\r\nbank");
    const NotesSearchResult r =
        searchNotes(data(), {note("Work"), note("Shopping"), note("Bank"), note("Банк")}, "BANK");
    EXPECT_EQ(r.phrase, "BANK");
    ASSERT_EQ(namesOf(r), QStringList({"Work", "Bank", "Банк"}));
    EXPECT_EQ(r.hits[0].line, "call the Bank");
    EXPECT_EQ(r.hits[0].textHit, 26);
    EXPECT_EQ(r.hits[1].line, "");  // only the name holds it
    EXPECT_EQ(r.hits[1].textHit, -1);
    EXPECT_EQ(r.hits[2].line, "bank");
    EXPECT_EQ(r.skipped(), 0);
    EXPECT_FALSE(r.folderMissing);

    const NotesSearchResult ru = searchNotes(data(), {note("Work"), note("Банк")}, "банк");
    ASSERT_EQ(namesOf(ru), QStringList({"Банк"}));
    EXPECT_EQ(ru.hits[0].line, "Сходить в БАНК");
}

TEST_F(NotesSearchTest, ReadsAsTheStoreReads) {
    // windows-1251 "Привет", a NUL that ends the text, lone CR line ends.
    write("Old.note", "x\r\xCF\xF0\xE8\xE2\xE5\xF2");
    write("Nul.note", QByteArray("before\0after", 12));
    write("Cr.note", "one\rtwo three");
    EXPECT_EQ(namesOf(searchNotes(data(), {note("Old")}, "привет")), QStringList{"Old"});
    EXPECT_EQ(searchNotes(data(), {note("Old")}, "привет").hits[0].textHit, 2);
    EXPECT_TRUE(searchNotes(data(), {note("Nul")}, "after").hits.isEmpty());
    EXPECT_EQ(namesOf(searchNotes(data(), {note("Nul")}, "before")), QStringList{"Nul"});
    EXPECT_EQ(searchNotes(data(), {note("Cr")}, "two").hits[0].line, "two three");
    EXPECT_TRUE(searchNotes(data(), {note("Cr")}, "one two").hits.isEmpty());
    // The file's bytes hold these phrases, the text the editor shows does not.
    write("Para.note",
          "up\xE2\x80\xA9"
          "down");
    EXPECT_TRUE(searchNotes(data(), {note("Cr")}, "one\rtwo").hits.isEmpty());
    EXPECT_TRUE(searchNotes(data(), {note("Para")}, u"up\u2029down"_qs).hits.isEmpty());
    const NotesSearchResult down = searchNotes(data(), {note("Para")}, "DOWN");
    ASSERT_EQ(down.hits.size(), 1);
    EXPECT_EQ(down.hits[0].textHit, 3);
    EXPECT_EQ(down.hits[0].line, "down");
    // U+FDD0 ends a line in the editor as U+2029 does; CR LF before the hit is one character.
    write("Fdd0.note",
          "x\r\nup\xEF\xB7\x90"
          "down under");
    const NotesSearchResult under = searchNotes(data(), {note("Fdd0")}, "Down");
    ASSERT_EQ(under.hits.size(), 1);
    EXPECT_EQ(under.hits[0].textHit, 5);
    EXPECT_EQ(under.hits[0].line, "down under");
}

TEST_F(NotesSearchTest, ANoteWithoutItsFileIsAnEmptyTextNotAFailure) {
    QDir().mkpath(data());
    const NotesSearchResult r =
        searchNotes(data(), {note("Missing"), note("Also missing")}, "miss");
    EXPECT_EQ(namesOf(r), QStringList({"Missing", "Also missing"}));
    EXPECT_EQ(r.skipped(), 0);
}

TEST_F(NotesSearchTest, UnusableNamesAndUnreadableFilesAreSkippedAndCounted) {
    write("Good.note", "the word");
    makeUnreadable("Pipe.note");
    QDir().mkpath(data() + "/Folder.note");  // a folder in place of the file: an empty text
    const QList<NoteSource> notes = {
        note("Good"), {"a/b", ""}, {"..", ""}, note("Pipe"), note("Folder")};
    const QStringList before = testing::folderSnapshot(dir_.path());
    const NotesSearchResult r = searchNotes(data(), notes, "word");
    EXPECT_EQ(namesOf(r), QStringList{"Good"});
    EXPECT_EQ(r.unusable, 2);
    EXPECT_EQ(r.unreadable, 1);
    EXPECT_EQ(r.skipped(), 3);
    // A name that holds the phrase is still listed though its text cannot be read.
    const NotesSearchResult byName = searchNotes(data(), notes, "pipe");
    EXPECT_EQ(namesOf(byName), QStringList{"Pipe"});
    EXPECT_TRUE(byName.hits[0].unread);
    EXPECT_EQ(testing::folderSnapshot(dir_.path()), before);
}

TEST_F(NotesSearchTest, AMissingDataFolderReadsNothingAndCountsEveryNote) {
    const NotesSearchResult r =
        searchNotes(data(), {note("Alpha"), note("Beta"), {"x:y", ""}}, "alp");
    EXPECT_TRUE(r.folderMissing);
    EXPECT_EQ(namesOf(r), QStringList{"Alpha"});
    EXPECT_EQ(r.unreadable, 2);
    EXPECT_EQ(r.unusable, 1);
    EXPECT_FALSE(QFileInfo::exists(data()));
}

TEST_F(NotesSearchTest, OnThePoolTheResultEqualsTheOneOnThisThread) {
    QList<NoteSource> notes;
    for (int i = 0; i < 300; ++i) {
        const QString name = QString("note %1").arg(i);
        write(name + ".note", i % 7 == 0 ? "a line\r\nwith the Needle" : "nothing");
        notes << note(name);
    }
    notes << QList<NoteSource>{{"bad/name", ""}};
    makeUnreadable("pipe.note");
    notes << note("pipe");

    NotesSearch search;
    QSignalSpy done(&search, &NotesSearch::finished);
    // The hits as they are found: the result's, in its order, each once.
    QStringList found;
    QObject::connect(&search, &NotesSearch::hitsFound, [&](const QList<NoteMatch>& hits) {
        EXPECT_EQ(done.size(), 0);
        for (const NoteMatch& m : hits) found << m.name;
    });
    search.start(data(), notes, "needle");
    ASSERT_TRUE(done.wait(10000));
    const auto r = done.takeFirst().at(0).value<NotesSearchResult>();
    const NotesSearchResult here = searchNotes(data(), notes, "needle");
    EXPECT_EQ(namesOf(r), namesOf(here));
    EXPECT_EQ(found, namesOf(r));
    EXPECT_EQ(r.hits.size(), 43);
    EXPECT_EQ(r.hits[1].line, "with the Needle");
    EXPECT_EQ(r.unusable, 1);
    EXPECT_EQ(r.unreadable, 1);
}

TEST_F(NotesSearchTest, ANewerSearchDropsTheOneBefore) {
    QList<NoteSource> notes;
    for (int i = 0; i < 2000; ++i) {
        const QString name = QString("n%1").arg(i);
        write(name + ".note", QByteArray(2000, 'x') + " alpha beta");
        notes << note(name);
    }
    NotesSearch search;
    QSignalSpy done(&search, &NotesSearch::finished);
    search.start(data(), notes, "alpha");
    search.start(data(), notes, "beta");
    ASSERT_TRUE(done.wait(10000));
    QCoreApplication::processEvents();
    ASSERT_EQ(done.size(), 1);
    const auto r = done.takeFirst().at(0).value<NotesSearchResult>();
    EXPECT_EQ(r.phrase, "beta");
    EXPECT_EQ(r.hits.size(), 2000);

    // Cancelled, it never reports, not even the hits it found.
    QSignalSpy found(&search, &NotesSearch::hitsFound);
    search.start(data(), notes, "alpha");
    search.cancel();
    EXPECT_FALSE(done.wait(500));
    EXPECT_EQ(found.size(), 0);
}

}  // namespace
}  // namespace memlet

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qRegisterMetaType<memlet::NotesSearchResult>();
    qRegisterMetaType<QList<memlet::NoteMatch>>();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
