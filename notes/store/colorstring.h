// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace memlet {

// A colour value: 0x00BBGGRR for RGB, 0xFF0000nn for system colour nn, 0x1FFFFFFF for no
// colour, 0x20000000 for the control's default colour.
using ColorValue = std::int32_t;

inline constexpr ColorValue clBlack = 0x00000000;
inline constexpr ColorValue clWhite = 0x00FFFFFF;
inline constexpr ColorValue clNone = 0x1FFFFFFF;
inline constexpr ColorValue clDefault = 0x20000000;
inline constexpr ColorValue clWindow = static_cast<ColorValue>(0xFF000005u);
inline constexpr ColorValue clWindowText = static_cast<ColorValue>(0xFF000008u);

inline constexpr ColorValue rgbColor(int r, int g, int b) {
    return static_cast<ColorValue>((static_cast<std::uint32_t>(b & 0xFF) << 16) |
                                   (static_cast<std::uint32_t>(g & 0xFF) << 8) |
                                   static_cast<std::uint32_t>(r & 0xFF));
}

struct ColorName {
    const char* name;
    ColorValue value;
};

// The 52 named colours, in table order.
const ColorName* colorTable();
inline constexpr int colorTableSize = 52;

// The first table name with that value, else "$" and eight upper-case hex digits.
std::string ColorToString(ColorValue color);

// A table name (ASCII letters compared without case, same length), else an integer in the
// colour number form; otherwise throws Error("'<text>' is not a valid integer value").
ColorValue StringToColor(std::string_view text);

}  // namespace memlet
