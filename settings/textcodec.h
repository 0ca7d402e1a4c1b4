#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace memlet {

// Our files are 8-bit text. New files are UTF-8; a file that is not valid UTF-8 comes from the
// Windows version and is read as windows-1251, and written back in that code page so that no
// byte of it changes unless the user typed a character it cannot hold.
enum class TextEncoding { Utf8, Cp1251 };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// Valid UTF-8 (including plain ASCII) decodes as UTF-8, anything else as windows-1251.
// Every byte maps to exactly one character, so encode(decode(b)) == b for any b.
DecodedText decodeText(std::string_view bytes);

// Encodes in `preferred`; windows-1251 falls back to UTF-8 for the whole text when one of its
// characters has no windows-1251 byte.
std::string encodeText(const QString& text, TextEncoding preferred);

// The encoding encodeText would actually use.
TextEncoding encodingFor(const QString& text, TextEncoding preferred);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// The bytes in a known encoding (bytes that are not UTF-8 become U+FFFD when decoding as UTF-8).
QString decodeAs(std::string_view bytes, TextEncoding encoding);

}  // namespace memlet
