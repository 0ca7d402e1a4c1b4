// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace memlet {

// The face the window was designed in, 8 points: its captions, and a note without a look file.
// Here, below every room that draws text, so that the note formats can name it too.
inline constexpr char UiFaceName[] = "MS Sans Serif";
inline constexpr int UiFacePoints = 8;

}  // namespace memlet
