// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/titledframe.h"

#include <qdrawutil.h>

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace memlet {

void TitledFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const QString text = title();
    // The title 8 pixels in, with a gap of 2 either side where the line breaks off.
    const QRect titleRect(8, 0, metrics.horizontalAdvance(text) + 4, metrics.height());
    // An etched line, drawn here: styles such as Fusion place their group box frame below the
    // title whatever rectangle they are given.
    painter.save();
    painter.setClipRegion(QRegion(rect()).subtracted(titleRect));
    qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true, 1, 0);
    painter.restore();
    style()->drawItemText(&painter, titleRect.adjusted(2, 0, -2, 0),
                          Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), text,
                          QPalette::WindowText);
}

}  // namespace memlet
