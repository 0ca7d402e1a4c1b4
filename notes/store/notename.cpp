// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/notename.h"

#include "base/textcodec.h"

namespace memlet {

bool isForbiddenInFileName(QChar c) { return QStringView(u"*/:<>?\\|").contains(c); }

bool isUsableNoteName(const QString& name) {
    bool onlyDotsAndBlanks = true;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control) return false;
        if (isByteEscape(c.unicode())) return false;  // a stray byte: no path could spell it
        if (isForbiddenInFileName(c)) return false;
        if (c != u'.' && !c.isSpace()) onlyDotsAndBlanks = false;
    }
    return !onlyDotsAndBlanks;
}

}  // namespace memlet
