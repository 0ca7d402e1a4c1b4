// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/findtexts.h"

namespace memlet {

PluralForm russianPluralForm(qint64 count) {
    const qint64 n = count < 0 ? -count : count;
    const qint64 lastTwo = n % 100, last = n % 10;
    if (lastTwo >= 11 && lastTwo <= 14) return PluralForm::Many;
    if (last == 1) return PluralForm::One;
    if (last >= 2 && last <= 4) return PluralForm::Few;
    return PluralForm::Many;
}

QString hitCountText(qsizetype current, qsizetype total) {
    if (total <= 0) return QStringLiteral("Не найдено");
    return QStringLiteral("%1 из %2").arg(current).arg(total);
}

QString hitTotalText(qsizetype hits) {
    static const QString forms[] = {QStringLiteral("совпадение"), QStringLiteral("совпадения"),
                                    QStringLiteral("совпадений")};
    return QStringLiteral("%1 %2").arg(hits).arg(forms[static_cast<int>(russianPluralForm(hits))]);
}

QString notesWithHitsText(qsizetype notes) {
    return QStringLiteral("в %1 %2").arg(notes).arg(russianPluralForm(notes) == PluralForm::One
                                                        ? QStringLiteral("заметке")
                                                        : QStringLiteral("заметках"));
}

QString unreadNotesText(qsizetype notes) {
    switch (russianPluralForm(notes)) {
        case PluralForm::One:
            return QStringLiteral("%1 заметка не прочитана").arg(notes);
        case PluralForm::Few:
            return QStringLiteral("%1 заметки не прочитаны").arg(notes);
        case PluralForm::Many:
            break;
    }
    return QStringLiteral("%1 заметок не прочитано").arg(notes);
}

}  // namespace memlet
