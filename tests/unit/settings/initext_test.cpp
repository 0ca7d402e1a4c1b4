// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/initext.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// Rules of the format beyond the reference cases: mostly that a write touches only its own line.
namespace memlet::ini {
namespace {

using namespace std::string_literals;

// Checks the INI text functions on documents held in strings, so no file is involved. One table
// feeds readValue and another feeds writeValue, which returns the whole changed document or
// nothing when it refuses the value. The later tests join both sides: the result of one write
// becomes the input of the next write or read. Expected documents are compared byte for byte, line
// ends included.
struct ReadRow {
    const char* name;
    // A std::string and not a C string, because some rows hold a NUL inside the text. Those rows
    // use the s suffix, which keeps the full length; converting a plain literal would stop at the
    // first NUL.
    std::string document;
    const char* section;
    const char* key;
    // Keeps two outcomes apart: nullopt means no value was found, while an empty string means the
    // key is there with nothing after its equals sign.
    std::optional<std::string> expected;
    // One byte of the size is not available to the value: the four-byte value read with size 4
    // comes back as its first three bytes, even though that splits a character. Size 0 gives an
    // empty string, not nullopt. The default is large enough that the other rows are not cut.
    std::size_t bufferSize = 2048;
};

TEST(IniTextReadTest, Table) {
    // Names match without regard to ASCII case, and the search settles on the first match. In "[s]
    // a=1 [S] k=2" the second header also matches s, yet k is not found, because only the first
    // such section is searched. Blanks go before quotes do: k=  " a "   is trimmed to " a " with
    // its quotes, then loses that one pair, so the blanks inside them survive.
    const ReadRow rows[] = {
        {"plain", "[s]\r\nk=v\r\n", "s", "k", "v"},
        {"blanks and tabs around name and value", "[ s ]\r\n \t k \t= \t v w \t\r\n", "S", "K",
         "v w"},
        {"present but empty", "[s]\r\nk=\r\n", "s", "k", ""},
        {"empty after blanks", "[s]\r\nk=   \r\n", "s", "k", ""},
        {"no equals sign is no value", "[s]\r\nk\r\n", "s", "k", std::nullopt},
        {"a bare line hides a later entry", "[s]\r\nk\r\nk=1\r\n", "s", "k", std::nullopt},
        {"first of two sections counts", "[s]\r\na=1\r\n[S]\r\nk=2\r\n", "s", "k", std::nullopt},
        {"key in another section", "[t]\r\nk=1\r\n[s]\r\nj=2\r\n", "s", "k", std::nullopt},
        {"before any section", "k=1\r\n[s]\r\n", "s", "k", std::nullopt},
        {"value keeps inner equals signs", "[s]\r\nk=a=b\r\n", "s", "k", "a=b"},
        {"header indented", "  [s]  \r\nk=v\r\n", "s", "k", "v"},
        {"header name to the last bracket", "[a]b]\r\nk=v\r\n", "a]b", "k", "v"},
        {"text after the header bracket", "[c] x\r\nk=v\r\n", "c", "k", "v"},
        {"line without closing bracket stays in the section", "[s]\r\n[x\r\nk=v\r\n", "s", "k",
         "v"},
        {"NUL ends the line", "[s]\r\nk=ab\0cd\r\n"s, "s", "k", "ab"},
        {"NUL before the equals sign", "[s]\r\nk\0=v\r\n"s, "s", "k", std::nullopt},
        {"lone CR ends lines", "[s]\rk=v\r", "s", "k", "v"},
        {"last line without line end", "[s]\r\nk=v", "s", "k", "v"},
        {"double quotes", "[s]\r\nk=\"a b\"\r\n", "s", "k", "a b"},
        {"single quotes", "[s]\r\nk='a b'\r\n", "s", "k", "a b"},
        {"only one pair removed", "[s]\r\nk=\"\"a\"\"\r\n", "s", "k", "\"a\""},
        {"mismatched quotes kept", "[s]\r\nk='a\"\r\n", "s", "k", "'a\""},
        {"empty quotes", "[s]\r\nk=\"\"\r\n", "s", "k", ""},
        {"a lone quote", "[s]\r\nk=\"\r\n", "s", "k", "\""},
        {"quotes inside blanks", "[s]\r\nk=  \" a \"  \r\n", "s", "k", " a "},
        {"buffer of zero bytes", "[s]\r\nk=v\r\n", "s", "k", "", 0},
        {"UTF-8 bytes counted as bytes", "[s]\r\nk=\xD0\xB6\xD0\xB6\r\n", "s", "k", "\xD0\xB6\xD0",
         4},
    };
    for (const ReadRow& row : rows) {
        // Names the row in a failure message. EXPECT_EQ does not stop the loop, so one run can
        // report several rows.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(readValue(row.document, row.section, row.key, row.bufferSize), row.expected);
    }
}

// A default does not go through the same trimming as a value from the document: only spaces at its
// end are dropped, then one pair of quotes is removed and the size limit applies.
TEST(IniTextReadTest, DefaultIsTrimmedAtTheEndAndUnquoted) {
    const std::string doc = "[s]\r\nk=v\r\n";
    EXPECT_EQ(readString(doc, "s", "missing", "dflt  "), "dflt");
    // Trimming from the end removes the last space and stops at the tab, so the space before the
    // tab stays too.
    EXPECT_EQ(readString(doc, "s", "missing", "dflt \t "), "dflt \t") << "spaces only";
    EXPECT_EQ(readString(doc, "s", "missing", "  dflt"), "  dflt");
    EXPECT_EQ(readString(doc, "s", "missing", "'q'"), "q");
    // Size 4 leaves room for three bytes, so the limit cuts defaults as it cuts stored values.
    EXPECT_EQ(readString(doc, "s", "missing", "default", 4), "def");
    EXPECT_EQ(readString(doc, "s", "k", "dflt"), "v");
    EXPECT_EQ(readString("", "s", "k", ""), "");
}

struct WriteRow {
    const char* name;
    std::string document;
    const char* section;
    const char* key;
    // Also a std::string so that a row can pass a value with a NUL in it and see it refused.
    std::string value;
    std::optional<std::string> expected;  // nothing: the write is refused
};

// Exact bytes: lines a write does not touch keep their bytes and their own line ends.
TEST(IniTextWriteTest, UntouchedLinesKeepTheirBytes) {
    // A line that is written ends in CR LF even in an LF file, while its neighbours keep their
    // ends: "[s]\nk=v\nj=w\n" with k set to 2 gives "[s]\nk=2\r\nj=w\n". A new key goes after the
    // last non-blank line of its section, comments included. Quotes are added only where reading
    // would otherwise lose something: a blank at either end, or a matching pair around the value.
    // So 'v' is stored as "'v'", but a lone leading quote is stored as it is.
    const WriteRow rows[] = {
        {"LF-only file, new key", "[s]\nk=v\nj=w\n", "s", "n", "1", "[s]\nk=v\nj=w\nn=1\r\n"},
        {"LF-only file, replaced key", "[s]\nk=v\nj=w\n", "s", "k", "2", "[s]\nk=2\r\nj=w\n"},
        {"mixed line ends", "[s]\r\nk=v\n[t]\rj=w\r\n\n\r", "s", "n", "1",
         "[s]\r\nk=v\nn=1\r\n[t]\rj=w\r\n\n\r"},
        {"blanks and comments kept", "; top\r\n[s]\r\n  k = 1  \r\n\r\n; c\r\n\r\n[t]\r\n", "s",
         "k", "5", "; top\r\n[s]\r\nk=5\r\n\r\n; c\r\n\r\n[t]\r\n"},
        {"new key before the section's blank lines", "[s]\r\nk=1\r\n\r\n\r\n[t]\r\n", "s", "n", "2",
         "[s]\r\nk=1\r\nn=2\r\n\r\n\r\n[t]\r\n"},
        {"new key after a trailing comment", "[s]\r\nk=1\r\n;tail\r\n[t]\r\n", "s", "n", "2",
         "[s]\r\nk=1\r\n;tail\r\nn=2\r\n[t]\r\n"},
        {"header text kept", "[c] trailing\r\nk=2\r\n", "c", "n", "4",
         "[c] trailing\r\nk=2\r\nn=4\r\n"},
        {"NUL bytes kept", "junk\0more\r\n[s]\r\nk=v\r\n"s, "s", "k", "w",
         "junk\0more\r\n[s]\r\nk=w\r\n"s},
        {"new section after trailing blank lines", "[a]\r\nx=1\r\n\r\n", "b", "y", "2",
         "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"},
        {"new section after an LF file", "[a]\nx=1\n", "b", "y", "2", "[a]\nx=1\n[b]\r\ny=2\r\n"},
        {"new section after a lone CR", "[a]\rx=1\r", "b", "y", "2", "[a]\rx=1\r[b]\r\ny=2\r\n"},
        {"no line end after the last entry", "[s]\r\nk=v", "s", "j", "1", "[s]\r\nk=v\r\nj=1\r\n"},
        {"no line end, replaced", "[s]\r\nk=v", "s", "k", "w", "[s]\r\nk=w\r\n"},
        {"no line end, new section", "[s]\r\nk=v", "t", "k", "w", "[s]\r\nk=v\r\n[t]\r\nk=w\r\n"},
        {"key spelling of the file kept", "[Main]\r\n Width = 10\r\n", "mAiN", "wIdTh", "20",
         "[Main]\r\nWidth=20\r\n"},
        {"bare line becomes an entry", "[s]\r\nflag\r\nother=1\r\n", "s", "flag", "on",
         "[s]\r\nflag=on\r\nother=1\r\n"},
        {"only the first duplicate replaced", "[s]\r\nKey=a\r\nkey=b\r\n", "s", "KEY", "c",
         "[s]\r\nKey=c\r\nkey=b\r\n"},
        {"first of two sections", "[s]\r\na=1\r\n[t]\r\n[S]\r\nk=2\r\n", "s", "k", "3",
         "[s]\r\na=1\r\nk=3\r\n[t]\r\n[S]\r\nk=2\r\n"},
        {"blanks around the value kept in quotes", "", "s", "k", " \t v \t",
         "[s]\r\nk=\" \t v \t\"\r\n"},
        {"a quoted value keeps its quotes", "", "s", "k", "'v'", "[s]\r\nk=\"'v'\"\r\n"},
        {"a lone quote needs none", "", "s", "k", "\"v", "[s]\r\nk=\"v\r\n"},
        {"blanks inside need none", "", "s", "k", "a b", "[s]\r\nk=a b\r\n"},
        {"SUB and form feed are blanks", "", "s", "k", "\x1Av\f", "[s]\r\nk=\"\x1Av\f\"\r\n"},
        {"other control bytes are text", "", "s", "k", "v\x1C", "[s]\r\nk=v\x1C\r\n"},
        {"names trimmed at the front only", "", " s2 ", " k2 ", "v", "[s2 ]\r\nk2 =v\r\n"},
        {"a line break in the value is refused", "[s]\r\nk=1\r\n", "s", "k", "a\r\nb=x",
         std::nullopt},
        {"a lone CR too", "", "s", "k", "a\rb", std::nullopt},
        {"a NUL too", "", "s", "k", "a\0b"s, std::nullopt},
        {"a semicolon key is a key", "[s]\r\n;k=1\r\n", "s", ";k", "2", "[s]\r\n;k=2\r\n"},
        {"the nameless section is the top of the file", "; top\r\n[s]\r\n", "", "k", "1",
         "; top\r\nk=1\r\n[s]\r\n"},
        {"an empty top takes the key first", "[s]\r\n[]\r\n", "", "k", "1", "k=1\r\n[s]\r\n[]\r\n"},
        {"after the byte order mark", "\xEF\xBB\xBF[s]\r\n", "", "k", "1",
         "\xEF\xBB\xBFk=1\r\n[s]\r\n"},
        {"new section right after a lone byte order mark", "\xEF\xBB\xBF", "s", "k", "1",
         "\xEF\xBB\xBF[s]\r\nk=1\r\n"},
        {"byte order mark kept on the first line", "\xEF\xBB\xBFk=0\r\n", "", "k", "1",
         "\xEF\xBB\xBFk=1\r\n"},
        {"same value leaves the file alone", "[s]\r\nk = v\n\n", "s", "k", "v", "[s]\r\nk = v\n\n"},
        {"lines before the first section are no section", "k=1\r\n", "s", "k", "2",
         "k=1\r\n[s]\r\nk=2\r\n"},
    };
    for (const WriteRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Both sides are optionals, so a refused write matches nullopt and cannot be mistaken for
        // an empty document.
        EXPECT_EQ(writeValue(row.document, row.section, row.key, row.value), row.expected);
    }
}

TEST(IniTextWriteTest, WrittenValuesReadBack) {
    std::string doc;
    // Each write must start from the previous result, since writeValue hands back a new document.
    // The dereference relies on these values being accepted; an empty optional here would be
    // undefined behaviour.
    doc = *writeValue(doc, "Options", "A", "1");
    doc = *writeValue(doc, "Options", "B", "two words");
    doc = *writeValue(doc, "Other", "A", "x");
    // Differs from the first write only in letter case, so it must replace A=1 in place. The names
    // keep the spelling already in the document, and no second section or key appears.
    doc = *writeValue(doc, "options", "a", "3");
    EXPECT_EQ(doc, "[Options]\r\nA=3\r\nB=two words\r\n[Other]\r\nA=x\r\n");
    EXPECT_EQ(readValue(doc, "Options", "A"), "3");
    EXPECT_EQ(readValue(doc, "Other", "a"), "x");
    EXPECT_EQ(readValue(doc, "Options", "B"), "two words");
}

// Every value that fits on a line reads back exactly as written, through a buffer just big enough.
TEST(IniTextWriteTest, AnyOneLineValueReadsBackAsWritten) {
    // Chosen around what trimming and unquoting could damage: blanks and control bytes at the
    // ends, lone, paired and mismatched quotes, and characters that mean something elsewhere on a
    // line, such as = ; and [.
    const std::string values[] = {
        "",      " ",   "  padded  ", "\tt",     "v\x0B", "\x1A", "\"",  "\"\"",     "''",
        "\"q\"", "'q'", "\"q'",       "\" q \"", "x=y",   ";v",   "[v]", "\xD0\xA0", "\xC2\xA0",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        const auto doc = writeValue("[s]\r\nk=old\r\n", "s", "k", value);
        // Must be an ASSERT, because the lines below dereference doc. A failure leaves the test,
        // so later values are not tried.
        ASSERT_TRUE(doc.has_value());
        // The size leaves room for one byte more than the value, but its quoted form in the
        // document is two bytes longer. A single space is stored as three bytes and read with size
        // 3, which keeps two, so it survives only if the quotes come off before the cut.
        EXPECT_EQ(readValue(*doc, "s", "k", value.size() + 2), value);
        // Quotes added by the first write must not be wrapped in another pair by the second.
        EXPECT_EQ(writeValue(*doc, "s", "k", value), doc) << "a second write changes nothing";
    }
}

}  // namespace
}  // namespace memlet::ini
