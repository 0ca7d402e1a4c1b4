// SPDX-License-Identifier: GPL-3.0-or-later
// The integer parse of settings and look files, against a second, plainer implementation of the
// same rules. The input is the text; its first four bytes also give a value for the round trips.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzztext.h"
#include "settings/intparse.h"

namespace {

using memlet::fuzz::require;

bool allOf(std::string_view s, std::string_view allowed) {
    // True for an empty string as well, so the caller has to rule that out itself.
    return s.find_first_not_of(allowed) == std::string_view::npos;
}

// Strips leading spaces, one sign and one base mark, in that order; the rest must be digits alone,
// so "- 5", "--5" and "5 " all give nullopt.
std::optional<std::int32_t> referenceParse(std::string_view input) {
    std::string text(input);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text = "$" + text.substr(2);
    std::string_view s = text;
    // With no non-space character the search gives npos; min() turns that into the whole length,
    // as remove_prefix may not go past the end.
    s.remove_prefix(std::min(s.find_first_not_of(' '), s.size()));

    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.starts_with('$') || s.starts_with('x') || s.starts_with('X')) {
        base = 16;
        s.remove_prefix(1);
    } else if (s.starts_with("0x") || s.starts_with("0X")) {
        base = 16;
        s.remove_prefix(2);
    }
    // A lone sign or base mark ends here; the size() - 1 below would wrap on an empty view.
    if (s.empty()) return std::nullopt;
    if (!allOf(s, base == 16 ? "0123456789abcdefABCDEF" : "0123456789")) return std::nullopt;

    // Leading zeros cost nothing; after them the digit count alone rules out most overflows.
    s.remove_prefix(std::min(s.find_first_not_of('0'), s.size() - 1));
    // At most 10 digits remain, so from_chars cannot overflow 64 bits and its result needs no
    // check.
    if (s.size() > (base == 16 ? 8u : 10u)) return std::nullopt;
    std::uint64_t magnitude = 0;
    std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    // Hexadecimal may fill all 32 bits under either sign; decimal stops at 2147483647, or
    // 2147483648 after a minus.
    const std::uint64_t limit =
        base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    if (magnitude > limit) return std::nullopt;

    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    // Negated as unsigned, since the lowest value has no positive int32 counterpart: "-2147483648"
    // stays 0x80000000, and "-$FFFFFFFF" becomes 1.
    if (negative) bits = ~bits + 1u;
    return static_cast<std::int32_t>(bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> got = memlet::parseInteger(text);
    // Equal also when both are empty, so the two must reject the same texts.
    require(got == referenceParse(text), "parse agrees with the reference");
    require(memlet::parseIntegerOr(text, 7) == (got ? *got : 7), "parseIntegerOr falls back");

    if (size >= 4) {
        std::int32_t value;
        std::memcpy(&value, data, sizeof value);
        require(memlet::parseInteger(std::to_string(value)) == value, "decimal round trip");
        char hex[16];
        // Printed as unsigned, -1 becomes "0xffffffff", which must read back as -1.
        std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(value));
        require(memlet::parseInteger(hex) == value, "hexadecimal round trip");
    }
    return 0;
}
