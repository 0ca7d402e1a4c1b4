// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/noteslistformat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace memlet {
namespace {

using namespace std::string_literals;

// Checks the notes list in both directions: bytes parsed into names and an encoding, and names
// formatted back into bytes. The table covers line ends, NULs, blanks and duplicates, and the
// later tests cover the encoding, the round trip and lists cut short. Parsing reports the encoding
// it found, and formatting needs that same value to give the original bytes back.
struct ListCase {
    const char* label;
    std::string bytes;
    QStringList names;
};

class ParseNotesList : public ::testing::TestWithParam<ListCase> {};

TEST_P(ParseNotesList, GivesNamesInFileOrder) {
    const ListCase& c = GetParam();
    EXPECT_EQ(parseNotesList(c.bytes).names, c.names);
}

// CR LF counts as one line end, a lone CR or LF as one each: in "a\r\r\nb" the first CR ends "a"
// and the CR LF ends an empty name. Cases with a NUL need the s suffix, since a plain literal
// would stop at it. Labels become test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseNotesList,
    ::testing::Values(
        ListCase{"FileOrderKept", "b\r\na\r\nC\r\n", {"b", "a", "C"}},
        ListCase{"FinalLineEndMakesNoEmptyName", "a\r\nb\r\n", {"a", "b"}},
        ListCase{"EmptyMiddleLine", "a\r\n\r\nb", {"a", "", "b"}},
        ListCase{"LastNameWithoutLineEnd", "a\r\nb", {"a", "b"}},
        ListCase{"LoneCrAndLoneLf", "a\rb\nc", {"a", "b", "c"}},
        ListCase{"LfCrIsTwoLineEnds", "a\n\rb", {"a", "", "b"}},
        ListCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}}, ListCase{"EmptyFile", "", {}},
        ListCase{"OnlyALineEnd", "\r\n", {""}}, ListCase{"TwoLineEnds", "\r\n\n", {"", ""}},
        ListCase{"NulEndsTheText", "a\0b\r\nc"s, {"a"}},
        ListCase{"NulAfterLineEnd", "a\r\n\0b\r\n"s, {"a"}}, ListCase{"NulFirst", "\0a\r\n"s, {}},
        ListCase{"BlanksKept", "  a \r\n\tb\t\r\n \r\n", {"  a ", "\tb\t", " "}},
        ListCase{"DuplicatesKept", "a\r\na\r\nA\r\n", {"a", "a", "A"}},
        ListCase{"Utf8Names", "\xD0\x9C\xD0\xB8\xD1\x80\r\n", {QString::fromUtf8(u8"Мир")}}),
    [](const auto& info) { return std::string(info.param.label); });

// "Привет", "Мир" in windows-1251.
const std::string kCp1251List = "\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xCC\xE8\xF0\r\n";

TEST(NotesListEncoding, Cp1251ListIsReadReadablyAndWrittenBackByteForByte) {
    const NotesListContent list = parseNotesList(kCp1251List);
    EXPECT_EQ(list.encoding, TextEncoding::Cp1251);
    EXPECT_EQ(list.names, QStringList({QString::fromUtf8(u8"Привет"), QString::fromUtf8(u8"Мир")}));
    EXPECT_EQ(formatNotesList(list.names, list.encoding), kCp1251List);
}

TEST(NotesListEncoding, Utf8ListIsRememberedAsUtf8) {
    EXPECT_EQ(parseNotesList("\xD0\x9C\r\n").encoding, TextEncoding::Utf8);
    // Plain ASCII is the same in both encodings and counts as UTF-8.
    EXPECT_EQ(parseNotesList("plain\r\n").encoding, TextEncoding::Utf8);
}

TEST(NotesListEncoding, ByteOrderMarkIsAnOrdinaryCharacter) {
    // The literal is split because the "a" would otherwise be read as another hex digit of the
    // escape before it.
    const std::string bytes =
        "\xEF\xBB\xBF"
        "a\r\nb\r\n";
    const NotesListContent list = parseNotesList(bytes);
    // Stops the test here on a wrong count, before the names are indexed.
    ASSERT_EQ(list.names.size(), 2);
    EXPECT_EQ(list.names[0], QString(QChar(0xFEFF)) + u'a');
    EXPECT_EQ(formatNotesList(list.names, list.encoding), bytes);
}

TEST(FormatNotesList, EveryNameEndsWithCrLf) {
    EXPECT_EQ(formatNotesList({"b", "a", "C"}, TextEncoding::Utf8), "b\r\na\r\nC\r\n");
    // One empty name gives a single line end and no names give no bytes, so the two lists stay
    // distinct when read back.
    EXPECT_EQ(formatNotesList({""}, TextEncoding::Utf8), "\r\n");
    EXPECT_EQ(formatNotesList({}, TextEncoding::Utf8), "");
    EXPECT_EQ(formatNotesList({QString::fromUtf8(u8"Мир")}, TextEncoding::Utf8),
              "\xD0\x9C\xD0\xB8\xD1\x80\r\n");
    EXPECT_EQ(formatNotesList({QString::fromUtf8(u8"Мир")}, TextEncoding::Cp1251),
              "\xCC\xE8\xF0\r\n");
}

// A name holding a line break would come back as two, so none is listed. The names use only
// characters that windows-1251 has, because each list is written in both encodings.
TEST(FormatNotesList, RoundTripsNamesWithoutLineBreaks) {
    const std::vector<QStringList> lists = {
        {},
        {""},
        {"a"},
        {"a", ""},
        {"", "", "x"},
        {" lead", "trail ", "a", "a"},
        {QString::fromUtf8(u8"Заметка"), "note"},
    };
    for (const QStringList& names : lists) {
        for (TextEncoding enc : {TextEncoding::Utf8, TextEncoding::Cp1251}) {
            EXPECT_EQ(parseNotesList(formatNotesList(names, enc)).names, names)
                << names.join('|').toStdString();
        }
    }
}

// A list seen while another program writes it in place: what every writer's list ends with, and
// what only a write still going on does.
TEST(NotesListWhole, AListThatEndsInsideANameIsCut) {
    // The views carry their length, so NULs inside the rows are kept.
    struct Row {
        std::string_view bytes;
        bool cut;
    };
    using namespace std::string_view_literals;
    // "a\r\nb\0\0" is cut because the text before the first NUL ends in "b", while "a\r\n\0b" is
    // whole because its text ends right after a line end. An empty list is whole too.
    for (const Row& row :
         {Row{""sv, false}, Row{"a\r\n"sv, false}, Row{"a\nb\n"sv, false}, Row{"a\rb\r"sv, false},
          Row{"\r\n"sv, false}, Row{"a"sv, true}, Row{"a\r\nb"sv, true}, Row{"a\r\n\xD0"sv, true},
          Row{"a\r\nb\0\0"sv, true}, Row{"a\r\n\0b"sv, false}}) {
        EXPECT_EQ(endsInsideAName(row.bytes), row.cut) << row.bytes;
        // Every list written is whole.
        EXPECT_FALSE(
            endsInsideAName(formatNotesList(parseNotesList(row.bytes).names, TextEncoding::Utf8)))
            << row.bytes;
    }
}

}  // namespace
}  // namespace memlet
