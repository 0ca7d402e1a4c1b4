// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/notetextformat.h"

#include <gtest/gtest.h>

#include <string>

namespace memlet {
namespace {

using namespace std::string_literals;

// Checks how a note file's bytes become editor text and go back to bytes. parseNoteText gives a
// NoteText with the text, its encoding and the breaks it met; formatNoteText then saves in one of
// two forms. Given only an encoding, it writes CR LF for each break; given the whole NoteText, it
// brings back the file's own breaks and undecodable bytes. TextCase rows test parsing alone,
// EditCase rows the full path of open, edit and save.
struct TextCase {
    const char* label;
    // A std::string because some rows hold a NUL: with the s suffix the literal keeps its full
    // length, while a plain one would end at the first NUL.
    std::string bytes;
    QString text;
};

class ParseNoteText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ParseNoteText, MakesEveryLineEndOneBreak) {
    const TextCase& c = GetParam();
    EXPECT_EQ(parseNoteText(c.bytes).text, c.text);
}

// A CR with an LF right after it is one break; any other CR or LF is a break by itself. So
// "a\r\r\nb" is CR, then CR LF, and gives two breaks, and so does "a\n\rb". A NUL ends the text:
// of "a\r\nb\0c\r\nd" only "a\nb" is left.
INSTANTIATE_TEST_SUITE_P(LineEnds, ParseNoteText,
                         ::testing::Values(TextCase{"CrLf", "a\r\nb\r\nc", "a\nb\nc"},
                                           TextCase{"LfOnly", "a\nb\n", "a\nb\n"},
                                           TextCase{"LoneCr", "a\rb", "a\nb"},
                                           TextCase{"LfCrIsTwoBreaks", "a\n\rb", "a\n\nb"},
                                           TextCase{"CrCrLf", "a\r\r\nb", "a\n\nb"},
                                           TextCase{"TrailingBreakKeptOnce", "a\r\n", "a\n"},
                                           TextCase{"OnlyBreaks", "\r\n\r\n", "\n\n"},
                                           TextCase{"NulCutsTheText", "a\r\nb\0c\r\nd"s, "a\nb"},
                                           TextCase{"NulFirst", "\0abc"s, ""},
                                           TextCase{"Empty", "", ""},
                                           TextCase{"BlanksAndTabsKept", " \ta \r\n", " \ta \n"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(FormatNoteText, WritesCrLfAndNothingElse) {
    EXPECT_EQ(formatNoteText("a\nb", TextEncoding::Utf8), "a\r\nb");
    EXPECT_EQ(formatNoteText("a\n", TextEncoding::Utf8), "a\r\n");
    EXPECT_EQ(formatNoteText("\n\n", TextEncoding::Utf8), "\r\n\r\n");
    EXPECT_EQ(formatNoteText("", TextEncoding::Utf8), "");
}

// Only note.encoding is passed on, so the LF breaks of the file have no say and come out as CR LF.
// Passing the note itself would keep them, as LfFileStaysLf shows.
TEST(FormatNoteText, ANewFileGetsCrLf) {
    const NoteText note = parseNoteText("one\ntwo\n");
    EXPECT_EQ(formatNoteText(note.text, note.encoding), "one\r\ntwo\r\n");
}

TEST(FormatNoteText, CrLfFileRoundTripsExactly) {
    const std::string bytes = "line 1\r\n\r\nline 3\r\n";
    const NoteText note = parseNoteText(bytes);
    EXPECT_EQ(formatNoteText(note.text, note.encoding), bytes);
}

TEST(NoteTextEncoding, Cp1251TextRoundTripsLineEndsAside) {
    // "Привет", "мир" in windows-1251, once with LF, once with CR LF.
    const NoteText note = parseNoteText("\xCF\xF0\xE8\xE2\xE5\xF2\n\xEC\xE8\xF0");
    // 0xCF would start a two-byte UTF-8 sequence, but the 0xF0 after it is no continuation byte,
    // and the other letters fail alike, so the text is read as windows-1251.
    EXPECT_EQ(note.encoding, TextEncoding::Cp1251);
    EXPECT_EQ(note.text, QString::fromUtf8(u8"Привет\nмир"));
    EXPECT_EQ(formatNoteText(note.text, note.encoding), "\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xEC\xE8\xF0");
}

TEST(NoteTextEncoding, Utf8TextStaysUtf8) {
    const NoteText note = parseNoteText("\xD0\x9C\xD0\xB8\xD1\x80\r\n");
    EXPECT_EQ(note.encoding, TextEncoding::Utf8);
    EXPECT_EQ(note.text, QString::fromUtf8(u8"Мир\n"));
    EXPECT_EQ(formatNoteText(note.text, note.encoding), "\xD0\x9C\xD0\xB8\xD1\x80\r\n");
}

// Every kind of file through open, an edit of one line, save: the lines and bytes nobody edited
// come back as they were, the edited line is in the file's own encoding.
struct EditCase {
    const char* label;
    std::string file;
    // The edit: the first occurrence of `from` in the editor's text becomes `to`.
    QString from;
    QString to;
    std::string saved;
    // The encoding found on opening. The save may use another: the row that types ✓ opens as
    // windows-1251 and is saved as UTF-8.
    TextEncoding encoding;
};

class EditElsewhere : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditElsewhere, KeepsEveryByteNobodyEdited) {
    const EditCase& c = GetParam();
    const NoteText note = parseNoteText(c.file);
    EXPECT_EQ(note.encoding, c.encoding);
    // Unedited, the save gives the very bytes.
    EXPECT_EQ(formatNoteText(note.text, note), c.file);
    // The edit goes into a copy; note stays as parsed, since the save needs it to know which
    // breaks and bytes the file had.
    QString edited = note.text;
    const qsizetype at = edited.indexOf(c.from);
    ASSERT_GE(at, 0) << "the edit finds its place";
    edited.replace(at, c.from.size(), c.to);
    EXPECT_EQ(formatNoteText(edited, note), c.saved);
}

// 0xFF occurs nowhere in valid UTF-8. Fifteen good two-byte letters stand against this one stray
// byte, so the file still counts as UTF-8, and a save must write 0xFF back as it was, even when
// its own line is edited.
const std::string kUtf8Stray =
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80\r\n"  // Привет мир
    "\xD0\xB2\xD1\x82\xD0\xBE\xD1\x80\xD0\xB0\xD1\x8F \xFF\r\n";  // вторая ÿ

// Breaks stay with the lines around them: in "a\r\nb\nc\rd" joining b and c drops the LF between
// them and leaves the CR LF and the CR. New lines take the break the file uses, CR in a CR file.
// What follows a NUL is not in the editor's text but is saved unchanged. When windows-1251 cannot
// hold a typed character, the whole file is written as UTF-8, untouched lines too.
INSTANTIATE_TEST_SUITE_P(
    Encodings, EditElsewhere,
    ::testing::Values(
        EditCase{"PureUtf8", "\xD0\xB4\xD0\xB0\r\nyes\r\n", "yes", QString::fromUtf8("oui é"),
                 "\xD0\xB4\xD0\xB0\r\noui \xC3\xA9\r\n", TextEncoding::Utf8},
        EditCase{"PureAscii", "one\r\ntwo", "two", "2", "one\r\n2", TextEncoding::Utf8},
        EditCase{"Utf8WithAStrayByteTypedInOtherLine", kUtf8Stray, QString::fromUtf8("мир"),
                 QString::fromUtf8("мир é"),
                 "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80 "
                 "\xC3\xA9\r\n\xD0\xB2\xD1\x82\xD0\xBE\xD1\x80\xD0\xB0\xD1\x8F \xFF\r\n",
                 TextEncoding::Utf8},
        EditCase{"Utf8WithAStrayByteTypedInItsLine", kUtf8Stray, QString::fromUtf8("вторая"),
                 QString::fromUtf8("2"),
                 "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80\r\n"
                 "2 \xFF\r\n",
                 TextEncoding::Utf8},
        EditCase{"Windows1251StaysWindows1251", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xEC\xE8\xF0",
                 QString::fromUtf8("мир"), QString::fromUtf8("мир!"),
                 "\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xEC\xE8\xF0!", TextEncoding::Cp1251},
        EditCase{"Windows1251MovesToUtf8ForACharacterItCannotHold",
                 "\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xEC\xE8\xF0", QString::fromUtf8("мир"),
                 QString::fromUtf8("мир ✓"),
                 "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n\xD0\xBC\xD0\xB8\xD1\x80 "
                 "\xE2\x9C\x93",
                 TextEncoding::Cp1251},
        // A UTF-8 line and a windows-1251 line: as many pairs as stray bytes, so UTF-8, and the
        // windows-1251 line keeps its bytes.
        EditCase{"MixedUtf8AndWindows1251Lines", "\xD0\x9F\xD1\x80\xD0\xB8\r\n\xEF\xF0\xE8\r\n",
                 QString::fromUtf8("При"), QString::fromUtf8("Привет"),
                 "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n\xEF\xF0\xE8\r\n",
                 TextEncoding::Utf8},
        EditCase{"InvalidBytesOnly", "\x80\x81\r\nab", "ab", "abc", "\x80\x81\r\nabc",
                 TextEncoding::Cp1251},
        EditCase{"LfFileStaysLf", "a\nb\nc\n", "b", "B\nB2", "a\nB\nB2\nc\n", TextEncoding::Utf8},
        EditCase{"CrFileStaysCr", "a\rb", "b", "b\nc", "a\rb\rc", TextEncoding::Utf8},
        EditCase{"MixedBreaksKeepTheirPlaces", "a\r\nb\nc\rd", "c", "C", "a\r\nb\nC\rd",
                 TextEncoding::Utf8},
        EditCase{"ParagraphSeparatorSurvives",
                 "a\xE2\x80\xA9"
                 "b\r\nc",
                 "c", "C",
                 "a\xE2\x80\xA9"
                 "b\r\nC",
                 TextEncoding::Utf8},
        EditCase{"BytesAfterANulStay", "kept\r\nline\0after\xFF\r\n"s, "kept", "KEPT",
                 "KEPT\r\nline\0after\xFF\r\n"s, TextEncoding::Utf8},
        EditCase{"LinesAddedAtTheEndTakeTheUsualBreak", "a\nb", "b", "b\nc\nd", "a\nb\nc\nd",
                 TextEncoding::Utf8},
        EditCase{"LinesRemovedKeepTheBreaksAround", "a\r\nb\nc\rd", "b\nc", "bc", "a\r\nbc\rd",
                 TextEncoding::Utf8}),
    [](const auto& info) { return std::string(info.param.label); });

// The literal is cut into pieces because a hex escape takes in all hex digits that follow: \xA9b
// would be read as one escape.
TEST(NoteTextBreaks, TheEditorsParagraphEndsAreBreaks) {
    const NoteText note = parseNoteText(
        "a\xE2\x80\xA9"
        "b\xEF\xB7\x90"
        "c\xE2\x80\xA8"
        "d");
    EXPECT_EQ(note.text, QString::fromUtf8("a\nb\nc\xE2\x80\xA8"
                                           "d"));  // U+2028 is no break here
    // Each break is kept as the character the file had, in file order, while note.text shows \n
    // for both.
    EXPECT_EQ(note.breaks, QStringList({QString(QChar(0x2029)), QString(QChar(0xFDD0))}));
}

}  // namespace
}  // namespace memlet
