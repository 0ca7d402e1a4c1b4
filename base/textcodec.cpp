// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/textcodec.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace memlet {

namespace {

// windows-1251, bytes 0x80-0xFF. 0x98 has no character in the code page; it maps to U+0098 so
// that every byte survives a round trip.
constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  //
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  //
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  //
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  //
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The windows-1251 byte of a character, or -1 when the code page has none.
int cp1251Byte(char16_t c) {
    if (c < 0x80) return c;
    for (std::size_t i = 0; i < kCp1251High.size(); ++i) {
        if (kCp1251High[i] == c) return static_cast<int>(0x80 + i);
    }
    return -1;
}

QString decodeCp1251(std::string_view bytes) {
    QString out;
    out.resize(static_cast<qsizetype>(bytes.size()));
    QChar* dst = out.data();
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        *dst++ = QChar(b < 0x80 ? char16_t(b) : kCp1251High[b - 0x80]);
    }
    return out;
}

// The length of the valid UTF-8 sequence at p (1 to 4), or 0 when none starts there.
int sequenceAt(const unsigned char* p, const unsigned char* end, std::uint32_t* codePoint) {
    const unsigned char b = *p;
    if (b < 0x80) {
        *codePoint = b;
        return 1;
    }
    int extra;
    std::uint32_t cp;
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3;
        cp = b & 0x07;
    } else {
        return 0;  // continuation byte, C0/C1 overlong lead, or beyond U+10FFFF
    }
    if (end - p <= extra) return 0;
    for (int i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) return 0;  // overlong
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;                                // surrogate
    if (cp > 0x10FFFF) return 0;
    *codePoint = cp;
    return extra + 1;
}

// Skips a run of ASCII bytes eight at a time.
const unsigned char* skipAscii(const unsigned char* p, const unsigned char* end) {
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ULL) break;
        p += 8;
    }
    while (p < end && *p < 0x80) ++p;
    return p;
}

bool isValidUtf8Fast(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while ((p = skipAscii(p, end)) < end) {
        std::uint32_t cp = 0;
        const int length = sequenceAt(p, end, &cp);
        if (length == 0) return false;
        p += length;
    }
    return true;
}

QString decodeUtf8(std::string_view bytes) {
    // Nearly every file is valid UTF-8: Qt's own decoder gives the same characters many times
    // faster. It drops a byte-order mark at the start, which is a character here.
    if (isValidUtf8Fast(bytes)) {
        QString marks;
        while (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
            marks.append(QChar(0xFEFF));
            bytes.remove_prefix(3);
        }
        const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        return marks.isEmpty() ? text : marks + text;
    }
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        std::uint32_t cp = 0;
        const int length = sequenceAt(p, end, &cp);
        if (length == 0) {
            out.append(QChar(byteEscape(*p)));
            ++p;
            continue;
        }
        if (cp >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            out.append(QChar(static_cast<char16_t>(cp)));
        }
        p += length;
    }
    return out;
}

std::string toUtf8(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()) * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(c, text.at(i + 1).unicode()));
            ++i;
        } else if (isByteEscape(c)) {
            out.push_back(static_cast<char>(c - 0xDC00));
        } else if (QChar::isSurrogate(c)) {
            appendUtf8(out, 0xFFFD);  // no file held it: a lone half of a pair typed or pasted
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

}  // namespace

namespace {

// Characters of two or more bytes, and bytes that are no part of a valid sequence.
struct Utf8Census {
    std::size_t sequences = 0;
    std::size_t stray = 0;
};

Utf8Census census(std::string_view bytes) {
    Utf8Census counts;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while ((p = skipAscii(p, end)) < end) {
        std::uint32_t cp = 0;
        const int length = sequenceAt(p, end, &cp);
        if (length == 0) {
            ++counts.stray;
            ++p;
            continue;
        }
        if (length > 1) ++counts.sequences;
        p += length;
    }
    return counts;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) { return isValidUtf8Fast(bytes); }

TextEncoding detectEncoding(std::string_view bytes) {
    // Real windows-1251 text is almost all stray bytes (a UTF-8 pair needs a capital letter
    // followed by a punctuation byte), UTF-8 text with a stray byte almost all sequences.
    const Utf8Census counts = census(bytes);
    if (counts.stray == 0) return TextEncoding::Utf8;
    return counts.sequences >= counts.stray ? TextEncoding::Utf8 : TextEncoding::Cp1251;
}

std::size_t cutUtf8Tail(std::string_view bytes) {
    // A lead byte within the last three bytes whose sequence runs past the end.
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t need = b >= 0xF0 && b <= 0xF4   ? 4
                                 : b >= 0xE0 && b <= 0xEF ? 3
                                 : b >= 0xC2 && b <= 0xDF ? 2
                                                          : 1;
        return need > back ? back : 0;
    }
    return 0;
}

QString decodeAs(std::string_view bytes, TextEncoding encoding) {
    // A byte-order mark is an ordinary character here: it is kept, so that it is written back.
    return encoding == TextEncoding::Cp1251 ? decodeCp1251(bytes) : decodeUtf8(bytes);
}

DecodedText decodeText(std::string_view bytes) {
    const TextEncoding encoding = detectEncoding(bytes);
    return {decodeAs(bytes, encoding), encoding};
}

TextEncoding encodingFor(const QString& text, TextEncoding preferred) {
    if (preferred == TextEncoding::Utf8) return TextEncoding::Utf8;
    for (QChar c : text) {
        if (!isByteEscape(c.unicode()) && cp1251Byte(c.unicode()) < 0) return TextEncoding::Utf8;
    }
    return TextEncoding::Cp1251;
}

std::string encodeText(const QString& text, TextEncoding preferred) {
    if (encodingFor(text, preferred) == TextEncoding::Utf8) return toUtf8(text);
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        const char16_t u = c.unicode();
        out.push_back(static_cast<char>(isByteEscape(u) ? u - 0xDC00 : cp1251Byte(u)));
    }
    return out;
}

}  // namespace memlet
