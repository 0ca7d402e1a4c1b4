// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/fontlistbox.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <algorithm>

#include "notes/view/fontlistdelegate.h"

namespace memlet {

FontListBox::FontListBox(QWidget* parent)
    : QListWidget(parent), delegate_(new FontListDelegate(this)) {
    setItemDelegate(delegate_);
    setUniformItemSizes(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QStringList FontListBox::installedFaces() {
    // A family that fontconfig has from two foundries comes as "C059 [urw]" and "C059 [UKWN]":
    // one family to the user, listed once under its own name, which picks either.
    static const QRegularExpression foundry(QStringLiteral(R"(\s*\[[^\]]*\]$)"));
    QStringList faces;
    QSet<QString> seen;
    for (QString face : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(face)) continue;
        face.remove(foundry);
        if (!seen.contains(face)) {
            seen.insert(face);
            faces.push_back(face);
        }
    }
    std::stable_sort(faces.begin(), faces.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return faces;
}

void FontListBox::fill(const QStringList& faces) {
    const QSignalBlocker blocker(this);
    clear();
    addItems(faces);
    selectionModel()->clear();
    scrollToTop();
}

void FontListBox::focusInEvent(QFocusEvent* event) {
    if (currentIndex().isValid()) {
        QListWidget::focusInEvent(event);
        return;
    }
    const QSignalBlocker blocker(this);
    QListWidget::focusInEvent(event);
    // With no current row the first arrow key then takes the first row, as nothing was chosen.
    selectionModel()->clearCurrentIndex();
}

}  // namespace memlet
