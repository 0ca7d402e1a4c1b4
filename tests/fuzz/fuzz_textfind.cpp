// SPDX-License-Identifier: GPL-3.0-or-later
// The first hit of a phrase in a note file as the search across the notes finds it (a scan of the
// bytes, then the decoded text, then the place) against the plain way: the file parsed as the
// editor shows it and searched there. Where the byte scan says a note file cannot hold an ASCII
// phrase, neither text holds a hit; where the scan for any phrase says so, the text in neither
// encoding does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzztext.h"
#include "notes/store/notehit.h"
#include "notes/store/notetextformat.h"
#include "notes/store/textfind.h"

namespace {

// A short phrase: mostly ASCII letters (so that case matters), now and then a character beyond
// ASCII, a paragraph end of the editor or a line end.
QString somePhrase(FuzzedDataProvider& in) {
    static constexpr char16_t others[] = {u'\u212A', u'\u017F', u'я',  u'Я', u'\u2029',
                                          u'\uFDD0', u'\r',     u'\n', u' '};
    QString phrase;
    const auto length = in.ConsumeIntegralInRange<int>(1, 6);
    for (int i = 0; i < length && in.remaining_bytes() > 0; ++i) {
        const auto b = in.ConsumeIntegral<std::uint8_t>();
        if (b < 16)
            phrase.append(QChar(others[b % std::size(others)]));
        else
            phrase.append(QChar(b & 0x40 ? u'A' + (b % 26) + (b & 0x20) : b & 0x7F));
    }
    return phrase;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using memlet::fuzz::require;
    FuzzedDataProvider in(data, size);
    const QString phrase = somePhrase(in);
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    const QString editorText = memlet::parseNoteText(bytes).text;
    memlet::NoteHit plain;
    plain.textHit = memlet::findFirst(editorText, phrase);
    if (plain.textHit >= 0)
        plain.line = memlet::lineOfHit(editorText, plain.textHit, phrase.size());
    require(memlet::firstHitInNoteFile(bytes, phrase) == plain,
            "the search finds the hit and the line that the editor's text has");

    const std::string shown = bytes.substr(0, bytes.find('\0'));
    if (!memlet::mayHoldPhrase(shown, phrase)) {
        for (auto e : {memlet::TextEncoding::Utf8, memlet::TextEncoding::Cp1251})
            require(memlet::findFirst(memlet::decodeAs(shown, e), phrase) < 0,
                    "no hit in the text in either encoding where the bytes say none");
    }
    if (!memlet::mayHoldAsciiPhrase(shown, phrase)) {
        require(memlet::findFirst(memlet::decodeText(shown).text, phrase) < 0,
                "no hit in the decoded text where the bytes say none");
        require(plain.textHit < 0, "no hit in the editor's text where the bytes say none");
    }
    return 0;
}
