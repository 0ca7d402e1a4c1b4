// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QStringList>
#include <vector>

namespace memlet {

// The order in which the notes list shows `names`: the collation of `locale` with letter case
// ignored (each name case-folded first, so the "C" locale ignores it too), names that compare
// equal kept in their given order. Returns the positions of the names in that order.
//
// Gives exactly the order of QCollator's sort keys of the folded names under a stable sort, but
// builds every key into one buffer and sorts small records with the key's first bytes inline:
// no allocation per name, and most comparisons touch no other memory.
std::vector<qsizetype> namesOrder(const QStringList& names, const QLocale& locale);

// Whether QString::toCaseFolded folds this UTF-16 unit into exactly QChar::toCaseFolded of it,
// one unit for one: true for all of the BMP but surrogates and the few letters that fold into
// two or three (ß, ŉ, ǰ, İ, the Greek with iota below, the Latin ligatures...), which the
// order leaves to QString.
bool foldsOneForOne(char16_t c);

}  // namespace memlet
