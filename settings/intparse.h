// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace memlet {

// The integer parse of the settings and look files: "0x" at the start of a text longer than two
// characters counts as "$"; leading spaces; one sign; hexadecimal after "$", "x", "X", "0x" or
// "0X" (32 bits, taken as a bit pattern) or decimal (signed 32-bit range); nothing may follow.
std::optional<std::int32_t> parseInteger(std::string_view text);

inline std::int32_t parseIntegerOr(std::string_view text, std::int32_t fallback) {
    auto v = parseInteger(text);
    return v ? *v : fallback;
}

}  // namespace memlet
