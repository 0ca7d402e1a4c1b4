// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/colorstring.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/error.h"

namespace memlet {
namespace {

// Checks the two-way conversion between colour texts and 32-bit colour values. An expected table
// is held against the one the library exposes, and the same rows then go through StringToColor and
// ColorToString, so a changed entry shows up both in the table and in the conversions. Further
// cases cover numeric spellings, refused texts with their error message, and values without a
// name. Reading accepts many spellings of a value, while writing gives a single one.
struct Named {
    const char* name;
    std::uint32_t value;
};

// The table as the look files of the Windows version know it; order decides which name a value
// is written with.
const Named kExpectedTable[] = {
    {"clBlack", 0x00000000},
    {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},
    {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},
    {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},
    {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},
    {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},
    {"clMoneyGreen", 0x00C0DCC0},
    {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF},
    {"clMedGray", 0x00A4A0A0},
    {"clActiveBorder", 0xFF00000A},
    {"clActiveCaption", 0xFF000002},
    {"clAppWorkSpace", 0xFF00000C},
    {"clBackground", 0xFF000001},
    {"clBtnFace", 0xFF00000F},
    {"clBtnHighlight", 0xFF000014},
    {"clBtnShadow", 0xFF000010},
    {"clBtnText", 0xFF000012},
    {"clCaptionText", 0xFF000009},
    {"clDefault", 0x20000000},
    {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C},
    {"clGrayText", 0xFF000011},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clHotLight", 0xFF00001A},
    {"clInactiveBorder", 0xFF00000B},
    {"clInactiveCaption", 0xFF000003},
    {"clInactiveCaptionText", 0xFF000013},
    {"clInfoBk", 0xFF000018},
    {"clInfoText", 0xFF000017},
    {"clMenu", 0xFF000004},
    {"clMenuBar", 0xFF00001E},
    {"clMenuHighlight", 0xFF00001D},
    {"clMenuText", 0xFF000007},
    {"clNone", 0x1FFFFFFF},
    {"clScrollBar", 0xFF000000},
    {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016},
    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},
    {"clWindowText", 0xFF000008},
};
// The loops below index both tables up to colorTableSize, so a missing row here must stop the
// build instead of letting them read past the end.
static_assert(std::size(kExpectedTable) == colorTableSize);

// Lets the cases spell system colours as plain hex, such as 0xFF000005, whatever the type behind
// ColorValue.
ColorValue value(std::uint32_t bits) { return static_cast<ColorValue>(bits); }

std::string upper(std::string s) {
    // Only ASCII letters are changed, without asking the locale; the digit in cl3DLight stays as
    // it is.
    for (char& c : s) c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    return s;
}

std::string lower(std::string s) {
    for (char& c : s) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return s;
}

TEST(ColorTable, HoldsTheNamesAndValuesInOrder) {
    const ColorName* table = colorTable();
    for (int i = 0; i < colorTableSize; ++i) {
        // Compared index by index, so two swapped rows fail even though both names are still
        // present.
        EXPECT_STREQ(table[i].name, kExpectedTable[i].name) << "entry " << i + 1;
        EXPECT_EQ(table[i].value, value(kExpectedTable[i].value)) << kExpectedTable[i].name;
    }
}

TEST(ColorTable, NoTwoEntriesShareAValue) {
    std::set<ColorValue> values;
    for (int i = 0; i < colorTableSize; ++i) values.insert(colorTable()[i].value);
    // A set drops duplicates, so a shared value makes it smaller than the table. Two names for one
    // value could not both come back from ColorToString.
    EXPECT_EQ(values.size(), std::size_t(colorTableSize));
}

TEST(ColorTable, EveryEntryRoundTripsInAnyLetterCase) {
    for (const Named& entry : kExpectedTable) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(StringToColor(entry.name), value(entry.value));
        EXPECT_EQ(StringToColor(upper(entry.name)), value(entry.value));
        EXPECT_EQ(StringToColor(lower(entry.name)), value(entry.value));
        // Whatever letter case was read, the name is written in the table's own spelling.
        EXPECT_EQ(ColorToString(value(entry.value)), entry.name);
    }
}

struct ParseCase {
    const char* text;
    std::uint32_t value;
};

TEST(StringToColor, AcceptsNamesAndNumbers) {
    // Hex may start with $, 0x or a bare x, and a number may have a sign or leading spaces. -1
    // sets all 32 bits, giving 0xFFFFFFFF, and 536870912 is 0x20000000, the value of clDefault.
    const ParseCase cases[] = {
        {"clWhite", 0x00FFFFFF},   {"CLWHITE", 0x00FFFFFF},      {"ClWhItE", 0x00FFFFFF},
        {"$00FFFFFF", 0x00FFFFFF}, {"16777215", 0x00FFFFFF},     {"0xFFFFFF", 0x00FFFFFF},
        {"$00ffffff", 0x00FFFFFF}, {"  16777215", 0x00FFFFFF},   {"$000080FF", 0x000080FF},
        {"$FF000005", 0xFF000005}, {"$FFFFFFFF", 0xFFFFFFFF},    {"-1", 0xFFFFFFFF},
        {"+255", 0x000000FF},      {"x10", 0x00000010},          {"0", 0x00000000},
        {"536870912", 0x20000000}, {"cl3ddkshadow", 0xFF000015},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(StringToColor(c.text), value(c.value)) << c.text;
    }
}

TEST(StringToColor, RejectsWithTheConversionMessage) {
    // Spaces around a name are refused, although leading ones before a number are fine. $1FFFFFFFF
    // needs 33 bits, so it must fail and not be cut to 32.
    const std::string cases[] = {
        "white",      "",  "clWhite ", " clWhite", "clWhit",
        "clWhitee",   "$", "0x",       "12a",      "$1FFFFFFFF",
        "clWhit\xE5",  // same length as clWhite, last letter a windows-1251 one
        "CLWHIT\xC5",
    };
    for (const std::string& text : cases) {
        try {
            StringToColor(text);
            // Records the failure without leaving the loop, so the remaining texts are still
            // tried.
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const Error& e) {
            // The message quotes the text byte for byte, including the windows-1251 letters.
            EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
        }
    }
}

TEST(ColorToString, UnnamedValuesAreEightUpperCaseHexDigits) {
    // Red sits in the lowest byte: 255, 128, 0 gives FF, then 80 above it, then 00, hence
    // $000080FF. The top byte counts too: 0x0000000A has no name, while 0xFF00000A is
    // clActiveBorder.
    const ParseCase cases[] = {
        {"$000080FF", std::uint32_t(rgbColor(255, 128, 0))},
        {"$FFFFFFFF", 0xFFFFFFFF},
        {"$0000000A", 0x0000000A},
        {"$00ABCDEF", 0x00ABCDEF},
        {"$FF0000FF", 0xFF0000FF},  // a system number the table does not name
        {"$80000000", 0x80000000},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(ColorToString(value(c.value)), c.text);
        EXPECT_EQ(StringToColor(ColorToString(value(c.value))), value(c.value)) << c.text;
    }
}

TEST(ColorToString, NamesWinOverNumbers) {
    EXPECT_EQ(ColorToString(clWhite), "clWhite");
    EXPECT_EQ(ColorToString(StringToColor("$00FFFFFF")), "clWhite");
    EXPECT_EQ(ColorToString(StringToColor("$FF000005")), "clWindow");
    // 192 is C0 and 220 is DC, so the channels make 0x00C0DCC0, which the table names.
    EXPECT_EQ(ColorToString(rgbColor(192, 220, 192)), "clMoneyGreen");
    EXPECT_EQ(ColorToString(clNone), "clNone");
    EXPECT_EQ(ColorToString(clDefault), "clDefault");
}

}  // namespace
}  // namespace memlet
