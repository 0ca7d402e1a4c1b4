// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

#include "notes/store/colorstring.h"

namespace memlet {

// What a colour value looks like on screen: RGB as it is, a system colour taken from the
// application palette (clWindow is the palette's Base, clWindowText its Text, and so on),
// clDefault as `defaultColor`, clNone as transparent.
// Unknown system colour numbers and other non-RGB values also give `defaultColor`.
QColor toQColor(ColorValue color, const QPalette& palette, const QColor& defaultColor);

// The RGB colour value (0x00BBGGRR) of a colour; alpha is dropped.
ColorValue fromQColor(const QColor& color);

}  // namespace memlet
