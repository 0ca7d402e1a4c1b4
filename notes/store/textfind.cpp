// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/textfind.h"

#include <algorithm>
#include <array>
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
    // U+212A and U+017F in UTF-8.
    if (bytes.find("\xE2\x84\xAA") != std::string_view::npos ||
        bytes.find("\xC5\xBF") != std::string_view::npos)
        return true;
    // Horspool's search, both cases of a letter sharing their shift.
    const std::size_t m = lower.size(), n = bytes.size();
    if (n < m) return false;
    std::array<std::size_t, 256> shift;
    shift.fill(m);
    for (std::size_t i = 0; i + 1 < m; ++i) {
        const auto c = static_cast<unsigned char>(lower[i]);
        shift[c] = m - 1 - i;
        if (c >= 'a' && c <= 'z') shift[c - 'a' + 'A'] = m - 1 - i;
    }
    for (std::size_t at = 0; at + m <= n;) {
        const char last = bytes[at + m - 1];
        if (asciiLower(last) == lower[m - 1]) {
            std::size_t i = 0;
            while (i + 1 < m && asciiLower(bytes[at + i]) == lower[i]) ++i;
            if (i + 1 == m) return true;
        }
        at += shift[static_cast<unsigned char>(last)];
    }
    return false;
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
