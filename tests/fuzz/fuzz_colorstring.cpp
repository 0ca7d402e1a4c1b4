// SPDX-License-Identifier: GPL-3.0-or-later
// Colour strings of the look files. The input is the string; its first four bytes also give a
// colour value for the round trip from value to string.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/error.h"
#include "fuzztext.h"
#include "notes/store/colorstring.h"
#include "settings/intparse.h"

namespace {

using memlet::fuzz::require;

bool isTableName(std::string_view s) {
    for (int i = 0; i < memlet::colorTableSize; ++i) {
        std::string_view name = memlet::colorTable()[i].name;
        if (name.size() != s.size()) continue;
        bool same = true;
        for (std::size_t j = 0; j < s.size() && same; ++j) {
            auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
            same = lower(s[j]) == lower(name[j]);
        }
        if (same) return true;
    }
    return false;
}

// "$" and eight upper-case hexadecimal digits.
bool isHexForm(std::string_view s) {
    return s.size() == 9 && s[0] == '$' &&
           s.find_first_not_of("0123456789ABCDEF", 1) == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    bool parsed = false;
    memlet::ColorValue value = 0;
    try {
        value = memlet::StringToColor(text);
        parsed = true;
    } catch (const memlet::Error& e) {
        // what() is a C string: a NUL in the text ends the message there.
        const std::string message = "'" + text + "' is not a valid integer value";
        require(std::strcmp(e.what(), message.c_str()) == 0, "the error names the text");
        require(!isTableName(text) && !memlet::parseInteger(text),
                "only a text that is neither a name nor a number fails");
    }
    if (parsed) {
        if (!isTableName(text)) require(memlet::parseInteger(text) == value, "numbers parse");
        require(memlet::StringToColor(memlet::ColorToString(value)) == value,
                "StringToColor(ColorToString(v)) == v");
    }

    if (size >= 4) {
        memlet::ColorValue x;
        std::memcpy(&x, data, sizeof x);
        const std::string name = memlet::ColorToString(x);
        require(isTableName(name) || isHexForm(name), "a name or $ and eight hex digits");
        require(memlet::StringToColor(name) == x, "the string of a value reads back");
        require(memlet::ColorToString(memlet::StringToColor(name)) == name,
                "ColorToString(StringToColor(ColorToString(x))) == ColorToString(x)");
    }
    return 0;
}
