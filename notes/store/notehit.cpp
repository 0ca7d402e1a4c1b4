// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/notehit.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/textcodec.h"
#include "notes/store/notetextformat.h"
#include "notes/store/textfind.h"

namespace memlet {

namespace {

NoteHit inEditorText(std::string_view bytes, QStringView phrase) {
    const QString text = parseNoteText(bytes).text;
    NoteHit hit;
    hit.textHit = findFirst(text, phrase);
    if (hit.textHit >= 0) hit.line = lineOfHit(text, hit.textHit, phrase.size());
    return hit;
}

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// An ASCII phrase in a file of ASCII bytes: each byte is its character in either encoding, and
// only CR LF differs from the editor's text, so the bytes are searched as they are and only the
// hit's line is decoded. Nothing when that does not hold.
std::optional<NoteHit> inAsciiFile(std::string_view shown, QStringView phrase) {
    std::string lower;
    lower.reserve(phrase.size());
    for (QChar c : phrase) {
        if (c.unicode() > 0x7F || isLineEnd(static_cast<char>(c.unicode()))) return std::nullopt;
        lower.push_back(static_cast<char>(QChar::toLower(c.unicode())));
    }
    if (lower.empty() || !holdsOnlyAscii(shown)) return std::nullopt;
    const qsizetype at = findAsciiBytes(shown, lower);
    if (at < 0) return NoteHit{};
    const auto hit = static_cast<std::size_t>(at);
    qsizetype pairs = 0;
    for (std::size_t i = shown.find("\r\n"); i != std::string_view::npos && i + 1 < hit;
         i = shown.find("\r\n", i + 2))
        ++pairs;
    std::size_t begin = hit, end = hit + lower.size();
    while (begin > 0 && !isLineEnd(shown[begin - 1])) --begin;
    while (end < shown.size() && !isLineEnd(shown[end])) ++end;
    const QString line = QString::fromLatin1(shown.substr(begin, end - begin));
    return NoteHit{at - pairs, lineOfHit(line, static_cast<qsizetype>(hit - begin), phrase.size())};
}

}  // namespace

NoteHit firstHitInNoteFile(std::string_view bytes, QStringView phrase) {
    // The editor shows the text up to the first NUL.
    const std::string_view shown = bytes.substr(0, bytes.find('\0'));
    const bool ascii =
        std::all_of(phrase.begin(), phrase.end(), [](QChar c) { return c.unicode() <= 0x7F; });
    if (ascii ? !mayHoldAsciiPhrase(shown, phrase) : !mayHoldPhrase(shown, phrase)) return {};
    if (const std::optional<NoteHit> hit = inAsciiFile(shown, phrase)) return *hit;
    const QString decoded = decodeText(shown).text;
    const qsizetype at = findFirst(decoded, phrase);
    if (at < 0) return {};
    // The editor ends a line at U+FDD0 and U+FDD1 too, which a phrase may hold: those few files
    // are parsed.
    if (decoded.contains(QChar(0xFDD0)) || decoded.contains(QChar(0xFDD1)))
        return inEditorText(bytes, phrase);
    // A hit holds no line end: the same characters stand before it in both texts, but for each
    // CR LF, which is one "\n" in the editor's; the line around it reads the same in both.
    qsizetype pairs = 0;
    for (qsizetype i = 0; i + 1 < at; ++i)
        if (decoded.at(i) == u'\r' && decoded.at(i + 1) == u'\n') ++pairs;
    return {at - pairs, lineOfHit(decoded, at, phrase.size())};
}

}  // namespace memlet
