// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/colorstring.h"

#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "base/error.h"
#include "settings/intparse.h"

namespace memlet {

namespace {

// Converts colour values to text and back through one table of names, with numbers as the
// fallback. ColorToString scans by value and writes hex when no entry fits; StringToColor scans by
// name, then tries the text as an integer and throws if that fails too. sysColor sets the top byte
// to FF, so sysColor(5) is 0xFF000005, which is negative as a ColorValue.
constexpr ColorValue sysColor(int n) { return static_cast<ColorValue>(0xFF000000u | unsigned(n)); }

// Order matters: the first entry with a value names it, and the first name that matches wins.
constexpr ColorName kColors[colorTableSize] = {
    {"clBlack", 0x00000000},
    {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},
    {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},
    {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},
    {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},
    {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},
    {"clMoneyGreen", 0x00C0DCC0},
    {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF},
    {"clMedGray", 0x00A4A0A0},
    {"clActiveBorder", sysColor(10)},
    {"clActiveCaption", sysColor(2)},
    {"clAppWorkSpace", sysColor(12)},
    {"clBackground", sysColor(1)},
    {"clBtnFace", sysColor(15)},
    {"clBtnHighlight", sysColor(20)},
    {"clBtnShadow", sysColor(16)},
    {"clBtnText", sysColor(18)},
    {"clCaptionText", sysColor(9)},
    {"clDefault", clDefault},
    {"clGradientActiveCaption", sysColor(27)},
    {"clGradientInactiveCaption", sysColor(28)},
    {"clGrayText", sysColor(17)},
    {"clHighlight", sysColor(13)},
    {"clHighlightText", sysColor(14)},
    {"clHotLight", sysColor(26)},
    {"clInactiveBorder", sysColor(11)},
    {"clInactiveCaption", sysColor(3)},
    {"clInactiveCaptionText", sysColor(19)},
    {"clInfoBk", sysColor(24)},
    {"clInfoText", sysColor(23)},
    {"clMenu", sysColor(4)},
    {"clMenuBar", sysColor(30)},
    {"clMenuHighlight", sysColor(29)},
    {"clMenuText", sysColor(7)},
    {"clNone", clNone},
    {"clScrollBar", sysColor(0)},
    {"cl3DDkShadow", sysColor(21)},
    {"cl3DLight", sysColor(22)},
    {"clWindow", sysColor(5)},
    {"clWindowFrame", sysColor(6)},
    {"clWindowText", sysColor(8)},
};

// Only a-z/A-Z fold; locale-dependent folding would let 8-bit letters match.
constexpr char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool equalsAsciiNoCase(std::string_view a, std::string_view b) {
    // Equal lengths keep b[i] in range below and stop a mere prefix such as "clBtn" from matching.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

}  // namespace

// The array has no end marker, so a caller must stop at colorTableSize.
const ColorName* colorTable() { return kColors; }

std::string ColorToString(ColorValue color) {
    for (const ColorName& entry : kColors) {
        if (entry.value == color) return entry.name;
    }
    // "$" with eight digits and the closing NUL takes 10 bytes. rgbColor(1, 2, 3) is 0x00030201,
    // which no entry has, so it comes out as "$00030201".
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%08X",
                  static_cast<unsigned>(static_cast<std::uint32_t>(color)));
    return buf;
}

ColorValue StringToColor(std::string_view text) {
    for (const ColorName& entry : kColors) {
        if (equalsAsciiNoCase(text, entry.name)) return entry.value;
    }
    // The test asks whether a number was parsed, not whether it is nonzero: a text that parses as
    // 0 returns black instead of throwing.
    if (auto value = parseInteger(text)) return *value;
    // The text goes in as it is: a stray byte in it stays that byte.
    std::string message =
        QCoreApplication::translate("memlet", "'%1' is not a valid integer value").toStdString();
    // A translation without "%1" is thrown as it stands. Only the first "%1" is replaced, so one
    // inside the text itself stays.
    if (const std::size_t at = message.find("%1"); at != std::string::npos)
        message.replace(at, 2, text);
    throw Error(message);
}

}  // namespace memlet
