// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/textcodec.h"

#include <gtest/gtest.h>

#include <string>

namespace memlet {
namespace {

using namespace std::string_literals;

const std::string kPrivetCp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";  // "Привет" in windows-1251

TEST(TextCodecTest, AsciiAndUtf8DecodeAsUtf8) {
    EXPECT_EQ(decodeText("plain").encoding, TextEncoding::Utf8);
    EXPECT_EQ(decodeText("").encoding, TextEncoding::Utf8);
    DecodedText d = decodeText("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE2\x82\xAC");
    EXPECT_EQ(d.encoding, TextEncoding::Utf8);
    EXPECT_EQ(d.text, QString::fromUtf8("Привет €"));
}

TEST(TextCodecTest, Cp1251RussianSample) {
    DecodedText d = decodeText(kPrivetCp1251);
    EXPECT_EQ(d.encoding, TextEncoding::Cp1251);
    EXPECT_EQ(d.text, QString::fromUtf8("Привет"));
    EXPECT_EQ(encodeText(d.text, TextEncoding::Cp1251), kPrivetCp1251);
    EXPECT_EQ(encodingFor(d.text, TextEncoding::Cp1251), TextEncoding::Cp1251);
}

TEST(TextCodecTest, MostlyInvalidUtf8IsWindows1251) {
    struct Row {
        const char* name;
        std::string bytes;
    };
    const Row rows[] = {
        {"lone continuation byte", "a\x80z"},
        {"truncated sequence at end", "ok\xD0"},
        {"lead byte then ASCII", "\xE2\x82z"},
        {"overlong slash", "\xC0\xAF"},
        {"overlong three-byte", "\xE0\x80\xAF"},
        {"overlong four-byte", "\xF0\x80\x80\xAF"},
        {"surrogate D800", "\xED\xA0\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80"},
        {"F5 lead", "\xF5\x80\x80\x80"},
        {"undefined 0x98", "\x98"},
        {"Russian in windows-1251", kPrivetCp1251 + " \xEC\xE8\xF0"},
        // A capital and a closing quote happen to form a UTF-8 pair; the rest is not UTF-8.
        {"windows-1251 with one accidental pair", "\xC4\xE0, \xCE\xCA\xBB \xE8 \xED\xE5\xF2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(isValidUtf8(row.bytes));
        DecodedText d = decodeText(row.bytes);
        EXPECT_EQ(d.encoding, TextEncoding::Cp1251);
        EXPECT_EQ(d.text.size(), static_cast<qsizetype>(row.bytes.size()));  // one char a byte
        EXPECT_EQ(encodeText(d.text, d.encoding), row.bytes);
    }
}

// UTF-8 with a few stray bytes stays UTF-8: the good text reads as it is, each stray byte is
// kept and written back as that byte.
TEST(TextCodecTest, Utf8WithStrayBytesStaysUtf8AndKeepsThem) {
    struct Row {
        const char* name;
        std::string bytes;
        QString text;  // U+DCxx stands for the stray byte xx
    };
    const auto esc = [](unsigned char b) { return QString(QChar(byteEscape(b))); };
    const Row rows[] = {
        {"a note with one stray byte",
         "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80\r\n"
         "\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0 \xFF\r\n",
         QString::fromUtf8("Привет мир\r\nстрока ") + esc(0xFF) + "\r\n"},
        {"a Latin-1 byte in a UTF-8 list",
         "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\nlatin caf\xE9\r\n",
         QString::fromUtf8("Привет\r\nlatin caf") + esc(0xE9) + "\r\n"},
        {"one pair, one stray", "\xD0\x9F\xFF", QString::fromUtf8("П") + esc(0xFF)},
        {"a sequence cut at the end", "\xC3\xA9t\xC3\xA9\xE2\x82",
         QString::fromUtf8("été") + esc(0xE2) + esc(0x82)},
        {"a byte-order mark is a character", "\xEF\xBB\xBF\xC3\xA9\xFE",
         QChar(0xFEFF) + QString::fromUtf8("\xC3\xA9") + esc(0xFE)},
        {"outside the BMP beside a stray byte", "\xF0\x9F\x98\x80\x80",
         QString::fromUtf8("\xF0\x9F\x98\x80") + esc(0x80)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DecodedText d = decodeText(row.bytes);
        EXPECT_EQ(d.encoding, TextEncoding::Utf8);
        EXPECT_EQ(d.text, row.text);
        EXPECT_EQ(encodingFor(d.text, d.encoding), TextEncoding::Utf8);
        EXPECT_EQ(encodeText(d.text, d.encoding), row.bytes);
        // A character typed at the end changes nothing before it.
        EXPECT_EQ(encodeText(d.text + QString::fromUtf8("é"), d.encoding), row.bytes + "\xC3\xA9");
    }
}

TEST(TextCodecTest, EscapesAreNoCharacterAValidFileHolds) {
    // Surrogates are not valid UTF-8, so no decoded valid text holds an escape; a lone half of a
    // pair that the user pasted is written as U+FFFD, never as a raw byte of its own.
    EXPECT_EQ(encodeText(QString(QChar(0xD800)), TextEncoding::Utf8), "\xEF\xBF\xBD");
    EXPECT_EQ(encodeText(QString(QChar(0xDC00)), TextEncoding::Utf8), "\xEF\xBF\xBD");
    EXPECT_EQ(encodeText(QString(QChar(byteEscape(0xE9))), TextEncoding::Cp1251), "\xE9");
    EXPECT_EQ(encodingFor(QString(QChar(byteEscape(0xE9))), TextEncoding::Cp1251),
              TextEncoding::Cp1251);
}

TEST(TextCodecTest, CutTailOfAFixedBuffer) {
    EXPECT_EQ(cutUtf8Tail("abc"), 0u);
    EXPECT_EQ(cutUtf8Tail("\xD0\xB6"), 0u);
    EXPECT_EQ(cutUtf8Tail("a\xD0"), 1u);
    EXPECT_EQ(cutUtf8Tail("a\xE2\x82"), 2u);
    EXPECT_EQ(cutUtf8Tail("a\xF0\x9F\x98"), 3u);
    EXPECT_EQ(cutUtf8Tail("a\xF0\x9F\x98\x80"), 0u);
    EXPECT_EQ(cutUtf8Tail(""), 0u);
}

TEST(TextCodecTest, Utf8EdgesThatAreValid) {
    EXPECT_TRUE(isValidUtf8("\xF4\x8F\xBF\xBF"));  // U+10FFFF
    EXPECT_TRUE(isValidUtf8("\xEE\x80\x80"));      // U+E000, just past the surrogates
    EXPECT_TRUE(isValidUtf8("\xC2\x80"));          // smallest two-byte form
    EXPECT_TRUE(isValidUtf8("\xF0\x9F\x98\x80"));  // outside the BMP
    EXPECT_TRUE(isValidUtf8("a\0b"s));
}

TEST(TextCodecTest, MixedInvalidSequenceKeepsEveryByte) {
    // UTF-8 for "Пр", a windows-1251 "и", an ASCII run and a stray continuation byte: as many
    // pairs as stray bytes, so UTF-8 with two kept bytes.
    const std::string bytes =
        "\xD0\x9F\xD1\x80"
        "\xE8"
        "abc"
        "\xBF";
    DecodedText d = decodeText(bytes);
    ASSERT_EQ(d.encoding, TextEncoding::Utf8);
    EXPECT_EQ(d.text,
              QString::fromUtf8("Пр") + QChar(byteEscape(0xE8)) + "abc" + QChar(byteEscape(0xBF)));
    EXPECT_EQ(encodeText(d.text, TextEncoding::Utf8), bytes);
    // Read in windows-1251 all the same, every byte is one character and comes back.
    const QString cp = decodeAs(bytes, TextEncoding::Cp1251);
    EXPECT_EQ(cp, QString::fromUtf8("РџСЂиabcї"));
    EXPECT_EQ(encodeText(cp, TextEncoding::Cp1251), bytes);
}

TEST(TextCodecTest, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    DecodedText d{decodeAs(all, TextEncoding::Cp1251), TextEncoding::Cp1251};
    ASSERT_EQ(d.text.size(), 256);
    EXPECT_EQ(d.text.at(0x98), QChar(0x0098));
    EXPECT_EQ(d.text.at(0x88), QChar(0x20AC));  // euro sign
    EXPECT_EQ(d.text.at(0xA8), QChar(0x0401));  // Ё
    EXPECT_EQ(d.text.at(0xFF), QChar(0x044F));  // я
    EXPECT_EQ(encodeText(d.text, TextEncoding::Cp1251), all);
    // Read as UTF-8 every byte comes back too.
    EXPECT_EQ(encodeText(decodeAs(all, TextEncoding::Utf8), TextEncoding::Utf8), all);
    // Each high byte has its own character.
    for (int b = 0x80; b < 0x100; ++b) {
        for (int c = b + 1; c < 0x100; ++c) ASSERT_NE(d.text.at(b), d.text.at(c)) << b << " " << c;
    }
}

TEST(TextCodecTest, NulBytesPassThrough) {
    const std::string utf8 = "a\0\xD0\xB6"s;
    DecodedText d = decodeText(utf8);
    EXPECT_EQ(d.encoding, TextEncoding::Utf8);
    EXPECT_EQ(d.text.size(), 3);
    EXPECT_EQ(d.text.at(1), QChar(0));
    EXPECT_EQ(encodeText(d.text, TextEncoding::Utf8), utf8);

    const std::string cp = "\0\xE6"s;
    DecodedText c = decodeText(cp);
    EXPECT_EQ(c.encoding, TextEncoding::Cp1251);
    EXPECT_EQ(encodeText(c.text, TextEncoding::Cp1251), cp);
}

TEST(TextCodecTest, Cp1251FallsBackToUtf8ForTheWholeText) {
    const QString text = QString::fromUtf8("Привет 日本");
    EXPECT_EQ(encodingFor(text, TextEncoding::Cp1251), TextEncoding::Utf8);
    EXPECT_EQ(encodeText(text, TextEncoding::Cp1251), text.toUtf8().toStdString());

    const QString latin = QString::fromUtf8("café");  // é has no windows-1251 byte
    EXPECT_EQ(encodingFor(latin, TextEncoding::Cp1251), TextEncoding::Utf8);
    EXPECT_EQ(encodeText(latin, TextEncoding::Cp1251), "caf\xC3\xA9");

    EXPECT_EQ(encodingFor(QString::fromUtf8("№ «ё»"), TextEncoding::Cp1251), TextEncoding::Cp1251);
    EXPECT_EQ(encodeText(QString::fromUtf8("№ «ё»"), TextEncoding::Cp1251), "\xB9 \xAB\xB8\xBB");
}

TEST(TextCodecTest, Utf8IsAlwaysUsedWhenPreferred) {
    const QString text = QString::fromUtf8("Привет");
    EXPECT_EQ(encodingFor(text, TextEncoding::Utf8), TextEncoding::Utf8);
    EXPECT_EQ(encodeText(text, TextEncoding::Utf8),
              "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    EXPECT_EQ(decodeText(encodeText(text, TextEncoding::Utf8)).text, text);
}

}  // namespace
}  // namespace memlet
