// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/textfind.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace memlet {
namespace {

bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool searchable(QStringView phrase) {
    return !phrase.isEmpty() && std::none_of(phrase.begin(), phrase.end(), isLineBreak);
}

}  // namespace

QList<qsizetype> findAll(QStringView text, QStringView phrase) {
    QList<qsizetype> hits;
    if (!searchable(phrase)) return hits;
    for (qsizetype at = text.indexOf(phrase, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(phrase, at + phrase.size(), Qt::CaseInsensitive))
        hits.append(at);
    return hits;
}

qsizetype findFirst(QStringView text, QStringView phrase, qsizetype from) {
    if (!searchable(phrase) || from < 0 || from > text.size()) return -1;
    return text.indexOf(phrase, from, Qt::CaseInsensitive);
}

bool mayHoldAsciiPhrase(std::string_view bytes, QStringView phrase) {
    std::string lower;
    lower.reserve(phrase.size());
    for (QChar c : phrase) {
        if (c.unicode() > 0x7F) return true;
        lower.push_back(asciiLower(static_cast<char>(c.unicode())));
    }
    if (!searchable(phrase)) return false;
    // U+212A folds to "k" and U+017F to "s" (their UTF-8 here): only a phrase with that letter
    // can be matched by them.
    if (lower.find('k') != std::string::npos &&
        bytes.find("\xE2\x84\xAA") != std::string_view::npos)
        return true;
    if (lower.find('s') != std::string::npos && bytes.find("\xC5\xBF") != std::string_view::npos)
        return true;
    return findAsciiBytes(bytes, lower) >= 0;
}

namespace {

// Sixteen bytes at a time, in whatever vector unit the machine has.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Words2 = std::uint64_t __attribute__((vector_size(16)));

Bytes16 load16(const char* at) {
    Bytes16 v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

Bytes16 splat(unsigned char c) {
    Bytes16 v;
    for (int i = 0; i < 16; ++i) v[i] = c;
    return v;
}

// A letter matches in either case: its case bit is set before comparing.
unsigned char caseBit(char lower) { return lower >= 'a' && lower <= 'z' ? 0x20 : 0; }

bool matchesAt(const char* at, std::string_view lower) {
    for (std::size_t i = 0; i < lower.size(); ++i)
        if (asciiLower(at[i]) != lower[i]) return false;
    return true;
}

}  // namespace

qsizetype findAsciiBytes(std::string_view bytes, std::string_view lower) {
    const std::size_t m = lower.size(), n = bytes.size();
    if (m == 0 || n < m) return -1;
    // The candidates are where the first and the last byte both match (in 16 places at once);
    // each is then compared in full.
    const char first = lower.front(), last = lower.back();
    const Bytes16 firstBit = splat(caseBit(first)), lastBit = splat(caseBit(last));
    const Bytes16 firstByte = splat(static_cast<unsigned char>(first));
    const Bytes16 lastByte = splat(static_cast<unsigned char>(last));
    const char* data = bytes.data();
    std::size_t at = 0;
    for (; at + m - 1 + 16 <= n; at += 16) {
        const auto hits = (Words2)(((load16(data + at) | firstBit) == firstByte) &
                                   ((load16(data + at + m - 1) | lastBit) == lastByte));
        for (int word = 0; word < 2; ++word) {
            for (std::uint64_t w = hits[word]; w != 0;) {
                // A matching place is a byte of all ones; the first in memory comes first.
                const bool little = std::endian::native == std::endian::little;
                const int index = (little ? std::countr_zero(w) : std::countl_zero(w)) / 8;
                const std::size_t start = at + static_cast<std::size_t>(word * 8 + index);
                if (matchesAt(data + start, lower)) return static_cast<qsizetype>(start);
                w &= ~(std::uint64_t{0xFF} << (little ? index * 8 : 56 - index * 8));
            }
        }
    }
    for (; at + m <= n; ++at)
        if (matchesAt(data + at, lower)) return static_cast<qsizetype>(at);
    return -1;
}

bool holdsOnlyAscii(std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t at = 0;
    Bytes16 any = splat(0);
    for (; at + 16 <= bytes.size(); at += 16) any |= load16(data + at);
    for (int i = 0; i < 16; ++i)
        if (any[i] & 0x80) return false;
    for (; at < bytes.size(); ++at)
        if (static_cast<unsigned char>(data[at]) & 0x80) return false;
    return true;
}

QString lineOfHit(QStringView text, qsizetype start, qsizetype length, qsizetype width) {
    start = std::clamp<qsizetype>(start, 0, text.size());
    qsizetype begin = start;
    while (begin > 0 && !isLineBreak(text.at(begin - 1))) --begin;
    qsizetype end = std::min(start + std::max<qsizetype>(length, 0), text.size());
    while (end < text.size() && !isLineBreak(text.at(end))) ++end;
    // Skip leading blanks, then keep the hit in view: a little before it, the rest after.
    while (begin < start && text.at(begin).isSpace()) ++begin;
    bool cutBefore = false, cutAfter = false;
    if (end - begin > width) {
        const qsizetype lead = std::min<qsizetype>(start - begin, width / 4);
        cutBefore = start - lead > begin;
        begin = start - lead;
        const qsizetype keep = std::max(width, lead + length);
        if (end - begin > keep) {
            end = begin + keep;
            cutAfter = true;
        }
    }
    QString line = text.mid(begin, end - begin).toString();
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control) c = u' ';
    line = line.trimmed();
    if (cutBefore) line.prepend(u'…');
    if (cutAfter) line.append(u'…');
    return line;
}

}  // namespace memlet
