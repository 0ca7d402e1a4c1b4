// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace memlet {

// What the find bar says, in Russian with its plural forms.

// The three forms a Russian noun takes after a number: 1, 21 заметка; 2, 3, 4, 22 заметки;
// 5, 11, 12, 14, 25 заметок.
enum class PluralForm { One, Few, Many };
PluralForm russianPluralForm(qint64 count);

// "3 из 10", the third hit of ten; "Не найдено" without hits.
QString hitCountText(qsizetype current, qsizetype total);
// "1 совпадение", "2 совпадения", "5 совпадений": hits, none of them selected.
QString hitTotalText(qsizetype hits);
// "в 1 заметке", "в 3 заметках": where the hits across the notes are.
QString notesWithHitsText(qsizetype notes);
// "1 заметка не прочитана", "2 заметки не прочитаны", "5 заметок не прочитано".
QString unreadNotesText(qsizetype notes);

}  // namespace memlet
