// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace memlet {

// Our files are 8-bit text. New files are UTF-8; a file in windows-1251 (written by the Windows
// version) is read in that code page and written back in it, unless the user typed a character
// it cannot hold. No byte of a file is ever lost on the way through a QString: decoding then
// encoding the unedited text gives the same bytes.
enum class TextEncoding { Utf8, Cp1251 };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// UTF-8 when the bytes are mostly UTF-8: valid UTF-8 with a few stray bytes (a Latin-1 byte
// pasted in, a sync tool's damage) stays UTF-8, so good text never turns into mojibake. A file
// whose high bytes are mostly not UTF-8 is windows-1251.
TextEncoding detectEncoding(std::string_view bytes);

// detectEncoding, then decodeAs.
DecodedText decodeText(std::string_view bytes);

// The bytes in a known encoding. In UTF-8 a byte that is no part of a valid sequence becomes the
// lone surrogate U+DC80..U+DCFF (its "escape"), which no valid text holds, and is written back as
// that byte. In windows-1251 every byte has its character (0x98, unassigned, is U+0098).
QString decodeAs(std::string_view bytes, TextEncoding encoding);

// Encodes in `preferred`; windows-1251 falls back to UTF-8 for the whole text when one of its
// characters has no windows-1251 byte. Escapes go back to their bytes in either encoding.
std::string encodeText(const QString& text, TextEncoding preferred);

// The encoding encodeText would actually use.
TextEncoding encodingFor(const QString& text, TextEncoding preferred);

// Appends the UTF-8 bytes of one code point: the one encoder of the program's files and of the
// notes list's sort keys.
inline void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// How many bytes at the end begin a UTF-8 sequence that was cut short (0 to 3): a value read
// through a fixed buffer may end in half a character.
std::size_t cutUtf8Tail(std::string_view bytes);

// The character that stands for a stray byte (0x80..0xFF) in UTF-8 text, and back.
inline bool isByteEscape(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }
inline char16_t byteEscape(unsigned char b) { return static_cast<char16_t>(0xDC00 + b); }

}  // namespace memlet
