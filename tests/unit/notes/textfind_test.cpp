// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/textfind.h"

#include <gtest/gtest.h>

#include "base/textcodec.h"

// Checks the search in note text and the helpers around it. findAll and findFirst work on decoded
// text, ignoring case and staying within a line; mayHoldAsciiPhrase and mayHoldPhrase scan a
// file's raw bytes and may err only towards yes; lineOfHit turns a hit's position into the line
// shown for it. The byte scans are also held against findFirst on the decoded text. This PrintTo
// stands outside the namespace because googletest finds it by the argument's type, and QString is
// global.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace memlet {
namespace {

struct FindCase {
    const char* label;
    QString text;
    QString phrase;
    // Start positions in UTF-16 units, in rising order; empty where nothing is found, which
    // findFirst reports as -1.
    QList<qsizetype> hits;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.label; }

class FindAll : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindAll, FindsEveryHitOnItsLine) {
    const FindCase& c = GetParam();
    EXPECT_EQ(findAll(c.text, c.phrase), c.hits);
    EXPECT_EQ(findFirst(c.text, c.phrase), c.hits.isEmpty() ? -1 : c.hits.first());
}

// After a hit the search goes on behind its end: "aa" in "aaaa" is found at 0 and 2, not at 1.
// Accents count though case does not, so "été" passes over "Éte", which ends in a plain e, and
// hits at 4 and 8. A phrase with a line break finds nothing, even where the text holds the very
// same characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindAll,
    ::testing::Values(FindCase{"CaseIgnored", "Word word WORD", "word", {0, 5, 10}},
                      FindCase{
                          "CyrillicCaseIgnored", "Привет, ПРИВЕТ и привет", "привет", {0, 8, 17}},
                      FindCase{"YoIsItsOwnLetter", "Ёлка елка", "ёлка", {0}},
                      FindCase{"LatinAccentsCaseIgnored", "Éte ÉTÉ été", "été", {4, 8}},
                      FindCase{"NoHit", "nothing here", "zebra", {}},
                      FindCase{"EmptyPhrase", "text", "", {}}, FindCase{"EmptyText", "", "a", {}},
                      FindCase{"HitsDoNotOverlap", "aaaa", "aa", {0, 2}},
                      FindCase{"HitAtTheVeryEnd", "ab\ncd", "cd", {3}},
                      FindCase{"HitsOnSeveralLines", "one\ntwo one\n\none", "one", {0, 8, 13}},
                      FindCase{"AcrossALineEndNotFound", "end of\nline", "of line", {}},
                      FindCase{"AcrossALineEndWithoutBlankNotFound", "abc\ndef", "cd", {}},
                      FindCase{"PhraseWithALineBreakFindsNothing", "abc\ndef", "c\nd", {}},
                      FindCase{"ParagraphSeparatorIsALineEnd",
                               QStringLiteral("c\u2029d"),
                               QStringLiteral("c\u2029d"),
                               {}},
                      FindCase{"BlanksArePartOfThePhrase", "a b  a b", "a b", {0, 5}},
                      FindCase{"LongerThanTheText", "ab", "abc", {}}),
    [](const auto& info) { return std::string(info.param.label); });

// The hits lie at 0, 5 and 10 in a text of 13 characters. The start is the first position a hit
// may have, so 10 still finds the last one and 11 does not; a start below 0 or past the end gives
// -1.
TEST(FindFirst, StartsAtTheGivenPlace) {
    const QString text = "cat, Cat, CAT";
    EXPECT_EQ(findFirst(text, u"cat", 0), 0);
    EXPECT_EQ(findFirst(text, u"cat", 1), 5);
    EXPECT_EQ(findFirst(text, u"cat", 10), 10);
    EXPECT_EQ(findFirst(text, u"cat", 11), -1);
    EXPECT_EQ(findFirst(text, u"cat", text.size()), -1);
    EXPECT_EQ(findFirst(text, u"cat", -1), -1);
    EXPECT_EQ(findFirst(text, u"cat", text.size() + 1), -1);
}

// The scan of a note file's bytes that spares decoding a note without a hit: it may say "maybe"
// too often, never "no" where the decoded text holds a hit.
struct BytesCase {
    const char* label;
    std::string bytes;
    QString phrase;
    // The answer expected of the scan. True may also mean that it cannot tell, as when
    // mayHoldAsciiPhrase gets a phrase outside ASCII.
    bool mayHold;
};

void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.label; }

class MayHoldAsciiPhrase : public ::testing::TestWithParam<BytesCase> {};

TEST_P(MayHoldAsciiPhrase, SaysNoOnlyWhereTheTextHoldsNoHit) {
    const BytesCase& c = GetParam();
    EXPECT_EQ(mayHoldAsciiPhrase(c.bytes, c.phrase), c.mayHold);
    // Holds the table itself to the rule: a row expecting no fails if the decoded text has a hit
    // after all.
    if (findFirst(decodeText(c.bytes).text, c.phrase) >= 0) {
        EXPECT_TRUE(c.mayHold);
    }
}

// Two characters beyond ASCII fold to ASCII letters, U+212A (0xE2 0x84 0xAA) to k and U+017F (0xC5
// 0xBF) to s, so comparing ASCII bytes alone would miss these hits. In "aaab" the phrase "aab"
// starts at 1, inside the failed attempt at 0, so that place must not be skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, MayHoldAsciiPhrase,
    ::testing::Values(
        BytesCase{"AnyCase", "say HeLLo there", "hello", true},
        BytesCase{"AtTheStart", "Marker and more", "MARKER", true},
        BytesCase{"AtTheEnd", "more and Marker", "marker", true},
        BytesCase{"RepeatedStart", "aaab", "aab", true},
        BytesCase{"UpperCaseShiftsLikeLowerCase", "xxABCx", "abc", true},
        BytesCase{"NearMisses", "abxabyabzAB", "abc", false},
        BytesCase{"NoHit", "say hello", "help", false},
        BytesCase{"ShorterThanThePhrase", "ab", "abc", false},
        BytesCase{"Windows1251AroundTheHit", "\xCF\xF0\xE8 word \xE2\xE5", "WORD", true},
        BytesCase{"Windows1251WithoutIt", "\xCF\xF0\xE8 ward \xE2\xE5", "WORD", false},
        BytesCase{"TheKelvinSignIsAK",
                  "\xE2\x84\xAA"
                  "elvin",
                  "kelvin", true},
        BytesCase{"TheLongSIsAnS",
                  "me\xC5\xBF"
                  "sage",
                  "message", true},
        BytesCase{"APhraseBeyondAsciiCannotBeTold", "nothing", u"привет"_qs, true},
        BytesCase{"ALineBreakInThePhraseFindsNothing", "a\nb", "a\nb", false},
        BytesCase{"TheEmptyPhraseFindsNothing", "abc", "", false}),
    [](const auto& info) { return std::string(info.param.label); });

// The same scan for any phrase, in both encodings the store reads.
class MayHoldPhrase : public ::testing::TestWithParam<BytesCase> {};

TEST_P(MayHoldPhrase, SaysNoOnlyWhereTheTextHoldsNoHit) {
    const BytesCase& c = GetParam();
    EXPECT_EQ(mayHoldPhrase(c.bytes, c.phrase), c.mayHold);
    // The scan is given no encoding, so its no must hold whichever way the bytes are decoded.
    for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Cp1251})
        if (findFirst(decodeAs(c.bytes, e), c.phrase) >= 0) {
            EXPECT_TRUE(c.mayHold);
        }
}

// 0xC1 0xC0 0xCD 0xCA is БАНК in windows-1251; with 0xD7, Ч, as the last byte there is no hit.
// Final ς folds to σ just as Σ does, so the Greek row is a yes. The emoji takes two UTF-16 units,
// and for it the answer is yes although the bytes do not hold it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MayHoldPhrase,
    ::testing::Values(BytesCase{"CyrillicAnyCase", "Сходить в БаНк", u"банк"_qs, true},
                      BytesCase{"CyrillicNoHit", "Сходить в банку", u"банкир"_qs, false},
                      BytesCase{"CyrillicNearMiss", "банм бaнк", u"банк"_qs, false},  // a Latin "a"
                      BytesCase{"YoIsItsOwnLetter", "елка", u"ёлка"_qs, false},
                      BytesCase{"Windows1251", "x \xC1\xC0\xCD\xCA y", u"банк"_qs, true},
                      BytesCase{"Windows1251NoHit", "x \xC1\xC0\xCD\xD7 y", u"банк"_qs, false},
                      BytesCase{"AStrayByteInside", "ба\xFFнк", u"банк"_qs, false},
                      // U+1C80, a rounded ve, folds to "в".
                      BytesCase{"ACharacterThatFoldsToALetter",
                                "\xE1\xB2\x80"
                                "ода",
                                u"вода"_qs, true},
                      BytesCase{"GreekFinalSigma", "ΟΔΟΣ οδος", u"ΟΔΟΣ"_qs, true},
                      BytesCase{"AsciiAmongCyrillic", "номер Марка", u"мАрка"_qs, true},
                      BytesCase{"AnAsciiPhraseToo", "say HeLLo", "hello", true},
                      BytesCase{"TheKelvinSignForAsciiPhrase",
                                "\xE2\x84\xAA"
                                "elvin",
                                "kelvin", true},
                      BytesCase{"OneLetter", "я", u"Я"_qs, true},
                      BytesCase{"BeyondTheFirstPlaneCannotBeTold", "nothing", u"😀"_qs, true},
                      BytesCase{"ALineBreakInThePhraseFindsNothing", "а\nб", u"а\nб"_qs, false}),
    [](const auto& info) { return std::string(info.param.label); });

struct LineCase {
    const char* label;
    QString text;
    qsizetype start;
    qsizetype length;
    // The most characters of the line to show; the … marks at a cut come on top of it.
    qsizetype width;
    QString line;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.label; }

class LineOfHit : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineOfHit, ShowsTheHitInItsLine) {
    const LineCase& c = GetParam();
    EXPECT_EQ(lineOfHit(c.text, c.start, c.length, c.width), c.line);
}

// With width 20 the cut line keeps 5 characters before the hit, the 3 of the hit and 12 after. At
// the end of a line the window is not moved back to fill up: of width 12 only 3 + 3 characters are
// shown. Blanks at both ends of a line are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineOfHit,
    ::testing::Values(
        LineCase{"FirstLine", "first hit\nsecond", 6, 3, 80, "first hit"},
        LineCase{"MiddleLine", "a\n  the hit here  \nb", 6, 3, 80, "the hit here"},
        LineCase{"LastLine", "a\nlast", 2, 4, 80, "last"},
        LineCase{"TabsShownAsSpaces", "a\tb", 2, 1, 80, "a b"},
        LineCase{"LongLineCutRoundTheHit", QString(50, u'x') + "HIT" + QString(50, u'y'), 50, 3, 20,
                 "…xxxxxHITyyyyyyyyyyyy…"},
        LineCase{"LongLineHitAtItsStart", "HIT" + QString(50, u'y'), 0, 3, 10, "HITyyyyyyy…"},
        LineCase{"LongLineHitAtItsEnd", QString(50, u'x') + "HIT", 50, 3, 12, "…xxxHIT"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace memlet
