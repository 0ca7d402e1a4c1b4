#include "notes/notetextformat.h"

#include <gtest/gtest.h>

#include <string>

namespace memlet {
namespace {

using namespace std::string_literals;

struct TextCase {
    const char* label;
    std::string bytes;
    QString text;
};

class ParseNoteText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ParseNoteText, MakesEveryLineEndOneBreak) {
    const TextCase& c = GetParam();
    EXPECT_EQ(parseNoteText(c.bytes).text, c.text);
}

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

TEST(FormatNoteText, LfOnlyFileIsSavedBackWithCrLf) {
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

}  // namespace
}  // namespace memlet
