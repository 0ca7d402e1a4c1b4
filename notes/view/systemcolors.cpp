// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/systemcolors.h"

#include <array>
#include <cstdint>
#include <optional>

namespace memlet {

namespace {

struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr auto A = QPalette::Active;

// Indexed by the system colour number. The 3D colours follow Qt's bevel order
// Light > Midlight > Button > Mid > Dark > Shadow; 25 has no meaning on the platform.
constexpr std::array<std::optional<SystemRole>, 31> kSystemRoles = {{
    SystemRole{A, QPalette::Window},                 // 0 scroll bar
    SystemRole{A, QPalette::Window},                 // 1 desktop background
    SystemRole{A, QPalette::Highlight},              // 2 active caption
    SystemRole{A, QPalette::Window},                 // 3 inactive caption
    SystemRole{A, QPalette::Window},                 // 4 menu
    SystemRole{A, QPalette::Base},                   // 5 window
    SystemRole{A, QPalette::Shadow},                 // 6 window frame
    SystemRole{A, QPalette::WindowText},             // 7 menu text
    SystemRole{A, QPalette::Text},                   // 8 window text
    SystemRole{A, QPalette::HighlightedText},        // 9 caption text
    SystemRole{A, QPalette::Window},                 // 10 active border
    SystemRole{A, QPalette::Window},                 // 11 inactive border
    SystemRole{A, QPalette::Mid},                    // 12 application workspace
    SystemRole{A, QPalette::Highlight},              // 13 highlight
    SystemRole{A, QPalette::HighlightedText},        // 14 highlight text
    SystemRole{A, QPalette::Button},                 // 15 button face
    SystemRole{A, QPalette::Dark},                   // 16 button shadow
    SystemRole{QPalette::Disabled, QPalette::Text},  // 17 gray text
    SystemRole{A, QPalette::ButtonText},             // 18 button text
    SystemRole{A, QPalette::WindowText},             // 19 inactive caption text
    SystemRole{A, QPalette::Light},                  // 20 button highlight
    SystemRole{A, QPalette::Shadow},                 // 21 3D dark shadow
    SystemRole{A, QPalette::Midlight},               // 22 3D light
    SystemRole{A, QPalette::ToolTipText},            // 23 info text
    SystemRole{A, QPalette::ToolTipBase},            // 24 info background
    std::nullopt,                                    // 25 unused
    SystemRole{A, QPalette::Link},                   // 26 hot light
    SystemRole{A, QPalette::Highlight},              // 27 gradient active caption
    SystemRole{A, QPalette::Window},                 // 28 gradient inactive caption
    SystemRole{A, QPalette::Highlight},              // 29 menu highlight
    SystemRole{A, QPalette::Window},                 // 30 menu bar
}};

}  // namespace

QColor toQColor(ColorValue color, const QPalette& palette, const QColor& defaultColor) {
    const auto bits = static_cast<std::uint32_t>(color);
    if ((bits & 0xFF000000u) == 0) {
        return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
    }
    if (color == clNone) return QColor(Qt::transparent);
    if ((bits & 0xFFFFFF00u) == 0xFF000000u) {
        const std::uint32_t n = bits & 0xFF;
        if (n < kSystemRoles.size() && kSystemRoles[n]) {
            return palette.color(kSystemRoles[n]->group, kSystemRoles[n]->role);
        }
    }
    // clDefault, unknown system numbers and anything else we cannot show.
    return defaultColor;
}

ColorValue fromQColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return rgbColor(rgb.red(), rgb.green(), rgb.blue());
}

}  // namespace memlet
