// SPDX-License-Identifier: GPL-3.0-or-later
// The byte scan that spares the search across the notes from decoding a note without a hit: where
// it says a note file cannot hold an ASCII phrase, neither the decoded text nor the editor's text
// holds a hit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzztext.h"
#include "notes/notetextformat.h"
#include "notes/textfind.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // A short ASCII phrase, mostly letters (so that case matters), then the file's bytes.
    QString phrase;
    const auto length = in.ConsumeIntegralInRange<int>(1, 6);
    for (int i = 0; i < length && in.remaining_bytes() > 0; ++i) {
        const auto b = in.ConsumeIntegral<std::uint8_t>();
        phrase.append(QChar(b & 0x40 ? u'A' + (b % 26) + (b & 0x20) : b & 0x7F));
    }
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    const std::string shown = bytes.substr(0, bytes.find('\0'));
    if (memlet::mayHoldAsciiPhrase(shown, phrase)) return 0;
    memlet::fuzz::require(memlet::findFirst(memlet::decodeText(shown).text, phrase) < 0,
                          "no hit in the decoded text where the bytes say none");
    memlet::fuzz::require(memlet::findFirst(memlet::parseNoteText(bytes).text, phrase) < 0,
                          "no hit in the editor's text where the bytes say none");
    return 0;
}
