// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <string_view>

namespace memlet {

// Finding a phrase in a note's text (line breaks as "\n", as the store reads it). Letter case is
// ignored in every script ("привет" finds "Привет"); a phrase that holds a line break finds
// nothing, so no hit runs across a line end; the empty phrase finds nothing.

// Where every hit starts, in order; hits do not overlap ("aa" in "aaaa" is at 0 and 2).
QList<qsizetype> findAll(QStringView text, QStringView phrase);

// The first hit at or after `from`, or -1.
qsizetype findFirst(QStringView text, QStringView phrase, qsizetype from = 0);

// False only when a note file's bytes (up to its first NUL, in the store's UTF-8 or
// windows-1251) cannot hold a hit of an ASCII `phrase`, which a scan of the bytes tells without
// decoding them; true for a phrase beyond ASCII. Besides the ASCII letters only two characters
// fold to ASCII ones, the Kelvin sign to "k" and the long s to "s": bytes holding either may.
bool mayHoldAsciiPhrase(std::string_view bytes, QStringView phrase);

// The same for any phrase: false only when the bytes, read in UTF-8 or in windows-1251, hold no
// hit, which a scan for the bytes of every character that folds as each of its characters does
// tells. True for a phrase with a character beyond the first plane.
bool mayHoldPhrase(std::string_view bytes, QStringView phrase);

// Where the first hit of an ASCII phrase, given in lower case, starts in the bytes, ASCII letter
// case ignored, or -1. A byte beyond ASCII matches only itself.
qsizetype findAsciiBytes(std::string_view bytes, std::string_view lowerPhrase);

// True when no byte is beyond ASCII: then the bytes read the same in every encoding we read.
bool holdsOnlyAscii(std::string_view bytes);

// The line that holds the hit at `start`, `length` characters long, for a list of hits: blanks
// trimmed, tabs and other control characters shown as spaces, and a line longer than `width`
// cut round the hit, with "…" where it was cut.
QString lineOfHit(QStringView text, qsizetype start, qsizetype length, qsizetype width = 80);

}  // namespace memlet
