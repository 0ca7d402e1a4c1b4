// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/systemcolors.h"

#include <gtest/gtest.h>

#include <optional>

namespace memlet {
namespace {

// Checks the conversion between a 32-bit ColorValue and a QColor, both ways. toQColor reads a
// plain value with red in the lowest byte, looks a system colour (high byte 0xFF, index below) up
// in the palette, and falls back on the given default for values it has no colour for; fromQColor
// gives plain values only. The tests write values as raw bits and use a palette and a default
// whose colours cannot be mixed up.
ColorValue value(std::uint32_t bits) { return static_cast<ColorValue>(bits); }

// A palette in which every role and group has its own colour, so a wrong role or group shows.
QPalette distinctPalette() {
    QPalette palette;
    const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive,
                                           QPalette::Disabled};
    for (int g = 0; g < 3; ++g) {
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            // Red tells the role and green the group: role 3 in Disabled, where g is 2, is (13,
            // 40, 200). The constant blue of 200 keeps all of them apart from kDefault.
            palette.setColor(groups[g], QPalette::ColorRole(r), QColor(10 + r, 20 * g, 200));
        }
    }
    return palette;
}

const QColor kDefault(1, 2, 3);

struct SystemCase {
    std::uint32_t value;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

TEST(ToQColor, SystemColoursComeFromThePalette) {
    const QPalette palette = distinctPalette();
    const auto A = QPalette::Active;
    // The low byte is the index. Grey text alone is expected from the Disabled group, so reading
    // it from Active, with green 0 instead of 40, fails.
    const SystemCase cases[] = {
        {0xFF000005, A, QPalette::Base},                   // clWindow
        {0xFF000008, A, QPalette::Text},                   // clWindowText
        {0xFF00000F, A, QPalette::Button},                 // clBtnFace
        {0xFF000012, A, QPalette::ButtonText},             // clBtnText
        {0xFF00000D, A, QPalette::Highlight},              // clHighlight
        {0xFF00000E, A, QPalette::HighlightedText},        // clHighlightText
        {0xFF000011, QPalette::Disabled, QPalette::Text},  // clGrayText
        {0xFF000018, A, QPalette::ToolTipBase},            // clInfoBk
        {0xFF000017, A, QPalette::ToolTipText},            // clInfoText
        {0xFF000004, A, QPalette::Window},                 // clMenu
        {0xFF000007, A, QPalette::WindowText},             // clMenuText
        {0xFF000010, A, QPalette::Dark},                   // clBtnShadow
        {0xFF000014, A, QPalette::Light},                  // clBtnHighlight
        {0xFF000015, A, QPalette::Shadow},                 // cl3DDkShadow
        {0xFF000016, A, QPalette::Midlight},               // cl3DLight
        {0xFF00001A, A, QPalette::Link},                   // clHotLight
    };
    for (const SystemCase& c : cases) {
        EXPECT_EQ(toQColor(value(c.value), palette, kDefault), palette.color(c.group, c.role))
            << std::hex << c.value;
    }
}

TEST(ToQColor, EveryTableSystemColourHasAPaletteColour) {
    const QPalette palette = distinctPalette();
    for (int i = 0; i < colorTableSize; ++i) {
        const ColorName& entry = colorTable()[i];
        // Entries without the high byte 0xFF are not system colours and are skipped. A system
        // colour in the table that toQColor does not map would come back as kDefault and fail by
        // name.
        if ((std::uint32_t(entry.value) & 0xFF000000u) != 0xFF000000u) continue;
        EXPECT_NE(toQColor(entry.value, palette, kDefault), kDefault) << entry.name;
    }
}

struct ValueCase {
    const char* label;
    std::uint32_t value;
    QColor expected;
};

TEST(ToQColor, RgbAndSpecialValues) {
    const QPalette palette = distinctPalette();
    // 0xFF000105 ends in 05 like clWindow, but a bit above the index is set, so it must give the
    // default and not Base.
    const ValueCase cases[] = {
        {"orange", std::uint32_t(rgbColor(255, 128, 0)), QColor(255, 128, 0)},
        {"white", 0x00FFFFFF, QColor(255, 255, 255)},
        {"black", 0x00000000, QColor(0, 0, 0)},
        {"blue byte is highest", 0x00FF0000, QColor(0, 0, 255)},
        {"clDefault", 0x20000000, kDefault},
        {"clNone", 0x1FFFFFFF, QColor(Qt::transparent)},
        {"system 25 means nothing", 0xFF000019, kDefault},
        {"system 31 is past the end", 0xFF00001F, kDefault},
        {"system 255", 0xFF0000FF, kDefault},
        {"FF high byte, not a system colour", 0xFF000105, kDefault},
        {"palette index form", 0x01000005, kDefault},
        {"minus one", 0xFFFFFFFF, kDefault},
    };
    for (const ValueCase& c : cases) {
        const QColor got = toQColor(value(c.value), palette, kDefault);
        EXPECT_EQ(got, c.expected) << c.label;
        // Black and transparent are both 0, 0, 0 and differ only in alpha, 255 against 0.
        EXPECT_EQ(got.alpha(), c.expected.alpha()) << c.label;
    }
}

TEST(FromQColor, GivesTheRgbValue) {
    EXPECT_EQ(fromQColor(QColor(255, 128, 0)), value(0x000080FF));
    EXPECT_EQ(fromQColor(QColor(Qt::white)), clWhite);
    EXPECT_EQ(fromQColor(QColor(Qt::black)), clBlack);
    EXPECT_EQ(fromQColor(QColor(0, 0, 255, 10)), value(0x00FF0000));  // alpha dropped
    // An HSV colour has to be turned into RGB first; hue 0 at full saturation and value is pure
    // red, the lowest byte.
    EXPECT_EQ(fromQColor(QColor::fromHsv(0, 255, 255)), value(0x000000FF));
    const QPalette palette = distinctPalette();
    // Unequal bytes show up a swap of channels: 0x00ABCDEF is red 0xEF, green 0xCD, blue 0xAB.
    for (ColorValue v : {rgbColor(1, 2, 3), rgbColor(166, 202, 240), value(0x00ABCDEF)}) {
        EXPECT_EQ(fromQColor(toQColor(v, palette, kDefault)), v);
    }
}

}  // namespace
}  // namespace memlet
