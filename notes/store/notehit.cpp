// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/notehit.h"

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

}  // namespace

NoteHit firstHitInNoteFile(std::string_view bytes, QStringView phrase) {
    // The editor shows the text up to the first NUL.
    const std::string_view shown = bytes.substr(0, bytes.find('\0'));
    if (!mayHoldAsciiPhrase(shown, phrase)) return {};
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
