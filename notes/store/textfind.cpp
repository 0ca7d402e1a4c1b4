// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/textfind.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/textcodec.h"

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

// Calls `at` for each of the sixteen places from `base` on whose byte in `found` is set, first to
// last, until it says yes.
template <class At>
bool anyPlace(Bytes16 found, std::size_t base, At&& at) {
    const auto words = (Words2)found;
    for (int word = 0; word < 2; ++word) {
        for (std::uint64_t w = words[word]; w != 0;) {
            // A set place is a byte of all ones; the first in memory comes first.
            const bool little = std::endian::native == std::endian::little;
            const int index = (little ? std::countr_zero(w) : std::countl_zero(w)) / 8;
            if (at(base + static_cast<std::size_t>(word * 8 + index))) return true;
            w &= ~(std::uint64_t{0xFF} << (little ? index * 8 : 56 - index * 8));
        }
    }
    return false;
}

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
        const Bytes16 found = ((load16(data + at) | firstBit) == firstByte) &
                              ((load16(data + at + m - 1) | lastBit) == lastByte);
        std::size_t hit = 0;
        if (anyPlace(found, at, [&](std::size_t start) {
                hit = start;
                return matchesAt(data + start, lower);
            }))
            return static_cast<qsizetype>(hit);
    }
    for (; at + m <= n; ++at)
        if (matchesAt(data + at, lower)) return static_cast<qsizetype>(at);
    return -1;
}

namespace {

// Each character of the phrase as the bytes of every character that folds as it does, in one
// encoding; none when one of them has no bytes there.
using CharacterForms = std::vector<std::string>;
struct PhraseForms {
    std::vector<CharacterForms> utf8, cp1251;
    bool anyForm = true;  // false: a character beyond the first plane, no scan tells
};

// The characters that fold to each folded one, other than itself.
const std::unordered_map<char32_t, std::vector<char32_t>>& unfolded() {
    static const auto table = [] {
        std::unordered_map<char32_t, std::vector<char32_t>> t;
        for (char32_t u = 0; u <= 0x10FFFF; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF) continue;
            const char32_t f = QChar::toCaseFolded(u);
            if (f != u) t[f].push_back(u);
        }
        return t;
    }();
    return table;
}

PhraseForms formsOf(QStringView phrase) {
    PhraseForms forms;
    for (QChar c : phrase) {
        if (c.isSurrogate()) {
            forms.anyForm = false;
            return forms;
        }
        const char32_t folded = QChar::toCaseFolded(char32_t{c.unicode()});
        std::vector<char32_t> all{folded};
        if (const auto it = unfolded().find(folded); it != unfolded().end())
            all.insert(all.end(), it->second.begin(), it->second.end());
        CharacterForms utf8, cp1251;
        for (char32_t u : all) {
            std::string bytes;
            appendUtf8(bytes, u);
            utf8.push_back(bytes);
            const QString one = QString::fromUcs4(&u, 1);
            if (encodingFor(one, TextEncoding::Cp1251) == TextEncoding::Cp1251)
                cp1251.push_back(encodeText(one, TextEncoding::Cp1251));
        }
        forms.utf8.push_back(std::move(utf8));
        forms.cp1251.push_back(std::move(cp1251));
    }
    return forms;
}

bool restMatches(std::string_view bytes, std::size_t at, const std::vector<CharacterForms>& forms,
                 std::size_t i) {
    if (i == forms.size()) return true;
    for (const std::string& form : forms[i])
        if (bytes.substr(at).starts_with(form) &&
            restMatches(bytes, at + form.size(), forms, i + 1))
            return true;
    return false;
}

// A set of up to eight bytes, tested sixteen places at once.
struct ByteSet {
    std::array<Bytes16, 8> bytes{};
    int size = 0;
    bool add(unsigned char b) {
        for (int i = 0; i < size; ++i)
            if (bytes[static_cast<std::size_t>(i)][0] == b) return true;
        if (size == 8) return false;
        bytes[static_cast<std::size_t>(size++)] = splat(b);
        return true;
    }
    Bytes16 test(Bytes16 v) const {
        Bytes16 any = splat(0);
        for (int i = 0; i < size; ++i) any |= (Bytes16)(v == bytes[static_cast<std::size_t>(i)]);
        return any;
    }
    bool has(unsigned char b) const {
        for (int i = 0; i < size; ++i)
            if (bytes[static_cast<std::size_t>(i)][0] == b) return true;
        return false;
    }
};

// The candidates are where the last byte of a form of the first character stands (`anchors`)
// and the byte after it may begin the second (`next`); each is then compared in full.
bool holdsForms(std::string_view bytes, const std::vector<CharacterForms>& forms) {
    ByteSet anchors, next;
    for (const std::string& form : forms[0])
        if (!anchors.add(static_cast<unsigned char>(form.back()))) return true;
    const bool second = forms.size() > 1;
    if (second)
        for (const std::string& form : forms[1])
            if (!next.add(static_cast<unsigned char>(form.front()))) return true;
    auto holdsAt = [&](std::size_t q) {
        if (second &&
            (q + 1 >= bytes.size() || !next.has(static_cast<unsigned char>(bytes[q + 1]))))
            return false;
        for (const std::string& form : forms[0])
            if (form.back() == bytes[q] && q + 1 >= form.size() &&
                bytes.substr(q + 1 - form.size(), form.size()) == form &&
                restMatches(bytes, q + 1, forms, 1))
                return true;
        return false;
    };
    const char* data = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t at = 0;
    for (; at + 1 + 16 <= n; at += 16) {
        Bytes16 found = anchors.test(load16(data + at));
        if (second) found &= next.test(load16(data + at + 1));
        if (anyPlace(found, at, holdsAt)) return true;
    }
    for (; at < n; ++at)
        if (holdsAt(at)) return true;
    return false;
}

}  // namespace

bool mayHoldPhrase(std::string_view bytes, QStringView phrase) {
    if (!searchable(phrase)) return false;
    // The phrase's forms, once for the many notes a search reads.
    thread_local QString lastPhrase;
    thread_local PhraseForms forms;
    if (lastPhrase.isNull() || lastPhrase != phrase) {
        forms = formsOf(phrase);
        lastPhrase = phrase.toString();
    }
    if (!forms.anyForm) return true;
    const auto noForm = [](const CharacterForms& f) { return f.empty(); };
    return holdsForms(bytes, forms.utf8) ||
           (std::none_of(forms.cp1251.begin(), forms.cp1251.end(), noForm) &&
            holdsForms(bytes, forms.cp1251));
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
