// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/textcodec.h"

// Helpers shared by the fuzz targets.
namespace memlet::fuzz {

// A broken property stops the run; libFuzzer keeps the input that broke it.
inline void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

// A text the user could have typed: ASCII, the high half of windows-1251, the rest of the BMP and
// pairs for the other planes. No lone surrogates: no editor produces them and UTF-8 cannot hold
// them. Characters in `excluded` are left out.
inline QString typedText(FuzzedDataProvider& in, std::size_t maxChars,
                         std::u16string_view excluded) {
    QString text;
    const auto count = in.ConsumeIntegralInRange<std::size_t>(0, maxChars);
    for (std::size_t i = 0; i < count && in.remaining_bytes() > 0; ++i) {
        char32_t c = 0;
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
            case 0:
                c = in.ConsumeIntegralInRange<char32_t>(0, 0x7F);
                break;
            case 1: {
                const char byte = static_cast<char>(in.ConsumeIntegralInRange<int>(0x80, 0xFF));
                c = decodeAs(std::string_view(&byte, 1), TextEncoding::Cp1251).at(0).unicode();
                break;
            }
            case 2:
                c = in.ConsumeIntegralInRange<char32_t>(0x80, 0xFFFF);
                if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
                break;
            default:
                c = in.ConsumeIntegralInRange<char32_t>(0x10000, 0x10FFFF);
                break;
        }
        if (c < 0x10000 && excluded.find(static_cast<char16_t>(c)) != std::u16string_view::npos)
            continue;
        const char32_t one[1] = {c};
        text += QString::fromUcs4(one, 1);
    }
    return text;
}

inline TextEncoding someEncoding(FuzzedDataProvider& in) {
    return in.ConsumeBool() ? TextEncoding::Cp1251 : TextEncoding::Utf8;
}

// Text kept in windows-1251 whose bytes happen to look mostly like UTF-8 (and are not plain ASCII)
// reads back as UTF-8: the reader cannot tell the two apart, by design. Round trips of such text
// are checked on the bytes only.
inline bool readsBackAsWritten(const QString& text, TextEncoding preferred,
                               std::string_view bytes) {
    if (encodingFor(text, preferred) == TextEncoding::Utf8) return true;
    if (detectEncoding(bytes) == TextEncoding::Cp1251) return true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) return false;
    }
    return true;
}

}  // namespace memlet::fuzz
