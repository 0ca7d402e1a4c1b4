// SPDX-License-Identifier: GPL-3.0-or-later
// The first hit in a note file as the search across the notes finds it, from the bytes, against
// the plain way: the file parsed as the editor shows it and searched there. And the read of the
// note files, one after another into one buffer.
#include "notes/store/notehit.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <string>
#include <thread>

#include "notes/store/notefiles.h"
#include "notes/store/notesearch.h"
#include "notes/store/notetextformat.h"
#include "notes/store/textfind.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace memlet {

void PrintTo(const NoteHit& h, std::ostream* os) {
    *os << "{" << h.textHit << ", \"" << h.line.toStdString() << "\"}";
}

namespace {

NoteHit plainHit(const std::string& bytes, const QString& phrase) {
    const QString text = parseNoteText(bytes).text;
    NoteHit hit;
    hit.textHit = findFirst(text, phrase);
    if (hit.textHit >= 0) hit.line = lineOfHit(text, hit.textHit, phrase.size());
    return hit;
}

struct HitCase {
    const char* label;
    std::string bytes;
    QString phrase;
    qsizetype textHit;  // where the editor's text holds the first hit, -1: none
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.label; }

class FirstHitInNoteFile : public ::testing::TestWithParam<HitCase> {};

TEST_P(FirstHitInNoteFile, IsTheHitOfTheEditorsText) {
    const HitCase& c = GetParam();
    const NoteHit hit = firstHitInNoteFile(c.bytes, c.phrase);
    EXPECT_EQ(hit, plainHit(c.bytes, c.phrase));
    EXPECT_EQ(hit.textHit, c.textHit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstHitInNoteFile,
    ::testing::Values(
        HitCase{"AnyCase", "one\r\nsay HeLLo there", "hello", 8},
        HitCase{"CrLfBeforeTheHitIsOneCharacter", "a\r\nb\r\n\r\nthe word", "WORD", 9},
        HitCase{"LoneCrAndLfCrCountAsTheyAre", "a\rb\n\rc\r\n word", "word", 8},
        HitCase{"AtTheVeryStart", "Marker", "marker", 0},
        HitCase{"AtTheVeryEnd", std::string(40, 'x') + "MARKER", "marker", 40},
        HitCase{"ShorterThanABlock", "ab", "abc", -1},
        HitCase{"FirstAndLastLetterWithoutTheMiddle", "mxxxxr mark marke markex", "marker", -1},
        HitCase{"TheFirstOfSeveral", "Marker marker MARKER", "MARKER", 0},
        HitCase{"BracketsAreNotLetters", "{x} [x]", "[x]", 4},
        HitCase{"AtSignIsNotABacktick", "`a @a", "@A", 3},
        HitCase{"DigitsAndBlanks", "12 3 123  4", "3  4", 7},
        HitCase{"TheLineOfTheHitCutRoundIt",
                std::string(100, 'x') + " the hit " + std::string(100, 'y') + "\r\nnext", "HIT",
                105},
        HitCase{"TabsInTheLine", "a\r\n\tkey\tvalue\r\n", "value", 7},
        HitCase{"AfterANulNothing", std::string("before\0after", 12), "after", -1},
        HitCase{"BeforeANul", std::string("before\0after", 12), "fore", 2},
        HitCase{"Utf8AroundTheHit", "Привет, word\r\nмир", "WORD", 8},
        HitCase{"CyrillicCase", "x\r\nСходить в БАНК", "банк", 12},
        HitCase{"CyrillicYo", "Елка ёлка", "ЁЛКА", 5},
        HitCase{"Windows1251", "x\r\n\xCF\xF0\xE8\xE2\xE5\xF2 word", "привет", 2},
        HitCase{"Windows1251AsciiPhrase", "\xCF\xF0\xE8\xE2\xE5\xF2\r\nthe Word", "word", 11},
        HitCase{"ByteOrderMark", "\xEF\xBB\xBFhello", "HELLO", 1},
        HitCase{"TheKelvinSignIsAK",
                "the \xE2\x84\xAA"
                "ey",
                "key", 4},
        HitCase{"TheLongSIsAnS", "the \xC5\xBFun", "SUN", 4},
        HitCase{"AStrayByteBeforeTheHit", "a\xFF b word", "word", 5},
        HitCase{"AParagraphEndBeforeTheHit",
                "up\xE2\x80\xA9"
                "down",
                "DOWN", 3},
        HitCase{"NoHitInAnAsciiFile", "nothing here\r\n", "zebra", -1}));

// Every place of the hit against the sixteen bytes the scan takes at a time, and every length
// of the phrase, so that a hit across the end of a block is found as well.
TEST(FirstHitInNoteFileSweep, FindsAHitAtEveryPlaceOfABlock) {
    const std::string word = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (std::size_t length = 1; length <= 20; ++length) {
        const std::string phrase = word.substr(0, length);
        for (std::size_t at = 0; at < 40; ++at) {
            std::string bytes(at, '.');
            for (char c : phrase) bytes += static_cast<char>(std::toupper(c));
            bytes += std::string(at % 7, '.');
            const QString p = QString::fromLatin1(phrase);
            EXPECT_EQ(firstHitInNoteFile(bytes, p).textHit, static_cast<qsizetype>(at))
                << length << " at " << at;
            // One letter short of the phrase, nowhere.
            bytes[at + length - 1] = '.';
            EXPECT_EQ(firstHitInNoteFile(bytes, p).textHit, -1) << length << " at " << at;
        }
    }
}

// The same for a phrase beyond ASCII, in UTF-8 and in windows-1251.
TEST(FirstHitInNoteFileSweep, FindsACyrillicHitAtEveryPlaceOfABlock) {
    const QString phrase = u"слово"_qs;
    const std::string forms[] = {"СЛОВО", "\xD1\xCB\xCE\xC2\xCE"};
    for (const std::string& form : forms) {
        for (std::size_t at = 0; at < 40; ++at) {
            std::string bytes(at, '.');
            bytes += form + std::string(at % 5, '.');
            EXPECT_EQ(firstHitInNoteFile(bytes, phrase).textHit, static_cast<qsizetype>(at)) << at;
            bytes[at + form.size() - 1] = '.';
            EXPECT_EQ(firstHitInNoteFile(bytes, phrase).textHit, -1) << at;
        }
    }
}

class ReadFileInto : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const std::string& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    QTemporaryDir dir_;
};

TEST_F(ReadFileInto, ReadsAsReadFileIfExistsReads) {
    std::string bytes = "left from the file before";
    write("small", "abc");
    EXPECT_EQ(readFileInto(path("small"), bytes), FileRead::Read);
    EXPECT_EQ(bytes, "abc");
    write("empty", "");
    EXPECT_EQ(readFileInto(path("empty"), bytes), FileRead::Read);
    EXPECT_EQ(bytes, "");
    const std::string big(3'000'000, 'z');
    write("big", big);
    EXPECT_EQ(readFileInto(path("big"), bytes), FileRead::Read);
    EXPECT_EQ(bytes, big);
    EXPECT_EQ(readFileInto(path("small"), bytes), FileRead::Read);
    EXPECT_EQ(bytes, "abc");

    EXPECT_EQ(readFileInto(path("missing"), bytes), FileRead::Missing);
    EXPECT_EQ(readFileInto(path("missing/below"), bytes), FileRead::Missing);
    EXPECT_EQ(readFileInto(path("small/below"), bytes), FileRead::Missing);
    ASSERT_TRUE(QDir().mkpath(path("folder")));
    EXPECT_EQ(readFileInto(path("folder"), bytes), FileRead::Missing);
    ASSERT_TRUE(QFile::link(path("nowhere"), path("dangling")));
    EXPECT_EQ(readFileInto(path("dangling"), bytes), FileRead::Missing);
    // A named pipe is not waited on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    EXPECT_EQ(readFileInto(path("pipe"), bytes), FileRead::Unreadable);
    EXPECT_EQ(readFileInto("/dev/null", bytes), FileRead::Unreadable);
    EXPECT_EQ(bytes, "");
}

// What is no regular file is never opened: opening a device may act (rewind a tape, arm a
// watchdog), and opening a pipe releases a writer waiting for a reader.
TEST_F(ReadFileInto, OpensNoFileThatIsNoRegularFile) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.note")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("pipe.note"), path("link.note")));
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(path("pipe.note")).constData(), IN_OPEN),
              0);
    std::string bytes;
    EXPECT_EQ(readFileInto(path("pipe.note"), bytes), FileRead::Unreadable);
    EXPECT_EQ(readFileInto(path("link.note"), bytes), FileRead::Unreadable);
    pollfd fd{watch, POLLIN, 0};
    EXPECT_EQ(::poll(&fd, 1, 0), 0) << "the pipe was opened";
    ::close(watch);
}

// A note replaced while it is searched (as the program and sync tools replace files: a new file
// renamed over it) is found as it was before or as it is after, never as a mix of the two.
TEST_F(ReadFileInto, ANoteReplacedDuringTheSearchIsOneOfItsVersions) {
    const std::string one = std::string(20'000, 'a') + "\r\nthe needle one\r\n";
    const std::string two = "needle two first\r\n" + std::string(30'000, 'b');
    write("Note.note", one);
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) writeFileAtomically(path("Note.note"), i % 2 ? one : two);
    });
    const NoteMatch first = searchNote({"Note", path("Note.note")}, "NEEDLE");
    int seen[2] = {0, 0};
    for (int i = 0; i < 400; ++i) {
        const NoteMatch m = searchNote({"Note", path("Note.note")}, "NEEDLE");
        ASSERT_FALSE(m.unread);
        if (m.line == "the needle one" && m.textHit == 20'005)
            ++seen[0];
        else if (m.line == "needle two first" && m.textHit == 0)
            ++seen[1];
        else
            ADD_FAILURE() << m.textHit << " " << m.line.toStdString();
    }
    stop = true;
    writer.join();
    EXPECT_EQ(first.outcome, NoteMatch::Outcome::Hit);
}

}  // namespace
}  // namespace memlet
