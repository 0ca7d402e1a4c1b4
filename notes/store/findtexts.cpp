// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/findtexts.h"

#include <QCoreApplication>

namespace memlet {

// Turns counts into translated Russian phrases, the word form chosen from the number's last two
// digits. The test for 11 to 14 must come first: 112 is Many, though its last digit 2 alone would
// give Few, while 21 passes that test and is One. A negative count is judged by its absolute
// value.
PluralForm russianPluralForm(qint64 count) {
    const qint64 n = count < 0 ? -count : count;
    const qint64 lastTwo = n % 100, last = n % 10;
    if (lastTwo >= 11 && lastTwo <= 14) return PluralForm::Many;
    if (last == 1) return PluralForm::One;
    if (last >= 2 && last <= 4) return PluralForm::Few;
    return PluralForm::Many;
}

QString hitCountText(qsizetype current, qsizetype total) {
    if (total <= 0) return QCoreApplication::translate("memlet", "Не найдено");
    return QCoreApplication::translate("memlet", "%1 из %2").arg(current).arg(total);
}

QString hitTotalText(qsizetype hits) {
    // The order must match PluralForm, whose value is the index. The strings are translated once,
    // at the first call, so a translator must be installed before it.
    static const QString forms[] = {QCoreApplication::translate("memlet", "совпадение"),
                                    QCoreApplication::translate("memlet", "совпадения"),
                                    QCoreApplication::translate("memlet", "совпадений")};
    return QStringLiteral("%1 %2").arg(hits).arg(forms[static_cast<int>(russianPluralForm(hits))]);
}

QString notesWithHitsText(qsizetype notes) {
    // Two forms are enough here, as Few and Many share one: 21 takes "заметке", 3 and 5 both take
    // "заметках".
    return QCoreApplication::translate("memlet", "в %1 %2")
        .arg(notes)
        .arg(russianPluralForm(notes) == PluralForm::One
                 ? QCoreApplication::translate("memlet", "заметке")
                 : QCoreApplication::translate("memlet", "заметках"));
}

QString unreadNotesText(qsizetype notes) {
    switch (russianPluralForm(notes)) {
        case PluralForm::One:
            return QCoreApplication::translate("memlet", "%1 заметка не прочитана").arg(notes);
        case PluralForm::Few:
            return QCoreApplication::translate("memlet", "%1 заметки не прочитаны").arg(notes);
        case PluralForm::Many:
            break;
    }
    return QCoreApplication::translate("memlet", "%1 заметок не прочитано").arg(notes);
}

}  // namespace memlet
