// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "notes/store/colorstring.h"
#include "settings/uiface.h"

namespace memlet {

// A note's look: exactly what a look file holds.
struct NoteLook {
    QString fontName;
    int fontSize = 8;
    ColorValue background = clWhite;
    ColorValue text = clBlack;

    bool operator==(const NoteLook&) const = default;
};

// The look of a note that has no look file.
inline NoteLook fixedNoteLook() {
    return NoteLook{QString::fromLatin1(UiFaceName), UiFacePoints, clWhite, clBlack};
}

}  // namespace memlet
