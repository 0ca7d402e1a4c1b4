// SPDX-License-Identifier: GPL-3.0-or-later
#include "uikit/captionfit.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QWidget>

#include "uikit/captioncheck.h"

namespace memlet {

// Finds a font in which the caption fits by setting each candidate on the control itself and
// asking captionMisfit again, so the one that passes is already in place on return.
void fitCaption(QWidget& control) {
    if (!captionMisfit(control)) return;
    const QFont designed = control.font();
    auto fits = [&control](const QFont& font) {
        control.setFont(font);
        return !captionMisfit(control);
    };
    const int pixels = QFontInfo(designed).pixelSize();
    // A 13 pixel face tries 12, then 11.
    for (int size = pixels - 1; size >= pixels - 2 && size > 0; --size) {
        QFont smaller = designed;
        smaller.setPixelSize(size);
        if (fits(smaller)) return;
    }
    for (const char* narrow : {"Liberation Sans Narrow", "Nimbus Sans Narrow", "Arial Narrow"}) {
        const QString family = QString::fromLatin1(narrow);
        if (!QFontDatabase::hasFamily(family)) continue;
        // Starts from the designed font again, so narrow families are tried at full size.
        QFont cut = designed;
        cut.setFamilies({family});
        if (fits(cut)) return;
    }
    // Nothing fits better: the designed face, which the caption check then reports.
    control.setFont(designed);
}

}  // namespace memlet
