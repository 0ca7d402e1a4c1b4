// SPDX-License-Identifier: GPL-3.0-or-later
// Text decoding of our 8-bit files: whatever the bytes, decoding then encoding the unedited text
// gives them back. The input is the file's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/textcodec.h"
#include "fuzztext.h"

namespace {

using memlet::fuzz::require;

// Well-formed UTF-8 by the table of byte ranges in the Unicode standard (chapter 3).
bool referenceUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    auto in = [&](std::ptrdiff_t at, unsigned lo, unsigned hi) {
        return p + at < end && p[at] >= lo && p[at] <= hi;
    };
    while (p < end) {
        const unsigned b = *p;
        int len = 0;
        if (b <= 0x7F) {
            len = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            len = in(1, 0x80, 0xBF) ? 2 : 0;
        } else if (b == 0xE0) {
            len = in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
        } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
            len = in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
        } else if (b == 0xED) {
            len = in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
        } else if (b == 0xF0) {
            len = in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        } else if (b >= 0xF1 && b <= 0xF3) {
            len = in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        } else if (b == 0xF4) {
            len = in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        }
        if (len == 0) return false;
        p += len;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using memlet::TextEncoding;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const bool utf8 = memlet::isValidUtf8(bytes);
    require(utf8 == referenceUtf8(bytes), "UTF-8 check agrees with the byte-range table");

    const memlet::DecodedText decoded = memlet::decodeText(bytes);
    require(!utf8 || decoded.encoding == TextEncoding::Utf8, "valid UTF-8 decodes as UTF-8");
    require(decoded.encoding == memlet::detectEncoding(bytes), "decoding uses the detection");
    require(memlet::encodingFor(decoded.text, decoded.encoding) == decoded.encoding,
            "a decoded text keeps its encoding");
    require(memlet::encodeText(decoded.text, decoded.encoding) == bytes,
            "encode(decode(bytes)) == bytes");
    if (decoded.encoding == TextEncoding::Cp1251) {
        require(decoded.text.size() == static_cast<qsizetype>(size),
                "windows-1251 maps every byte to one character");
    }
    // Read either way, every byte comes back.
    for (const TextEncoding e : {TextEncoding::Utf8, TextEncoding::Cp1251}) {
        require(memlet::encodeText(memlet::decodeAs(bytes, e), e) == bytes,
                "encode(decodeAs(bytes)) == bytes in both encodings");
    }
    // A character typed at the end changes no byte before it.
    const QString typed = decoded.text + QChar(0x0416);  // Ж, held by both encodings
    const std::string saved = memlet::encodeText(typed, decoded.encoding);
    require(saved.compare(0, size, bytes) == 0, "typing at the end keeps the bytes before it");
    return 0;
}
