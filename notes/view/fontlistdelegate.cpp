// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/fontlistdelegate.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace memlet {
namespace {

// Sizes and paints the rows of the font list. Sizing and painting both reach their choice of font
// through measure, so a row is drawn in the font it was measured in. The first question about a
// face at a given size loads it and stores the answer in a cache; later questions at that size
// read the cache. faceAt and writesItsName below supply the font to try and the verdict on it.
QFont faceAt(const QString& face, const QFont& listFont) {
    QFont font = listFont;
    // Replaces the whole family list, while size, weight and style stay those of the list's font.
    font.setFamilies({face});
    return font;
}

bool writesItsName(const QString& face, const QFont& listFont) {
    // Qt lists a face with a symbol character map under the Symbol writing system, and draws the
    // letters that such a face lacks with its symbols: inFont cannot tell those from letters.
    if (QFontDatabase::writingSystems(face).contains(QFontDatabase::Symbol)) return false;
    const QFontMetrics metrics(faceAt(face, listFont));
    // One missing character is enough to refuse the face. Spaces are skipped, as they need no
    // glyph.
    for (QChar c : face)
        if (!c.isSpace() && !metrics.inFont(c)) return false;
    return true;
}

}  // namespace

const FontListDelegate::Measured& FontListDelegate::measure(const QString& face,
                                                            const QFont& listFont) const {
    // A font sized in points reports -1 as its pixel size and the other way round, so the key
    // holds both: Arial at 10 points gives "Arial", "10" and "-1", parted by line breaks.
    const QString key = face + QLatin1Char('\n') + QString::number(listFont.pointSizeF()) +
                        QLatin1Char('\n') + QString::number(listFont.pixelSize());
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        const bool own = writesItsName(face, listFont);
        const QFontMetrics metrics(own ? faceAt(face, listFont) : listFont);
        it = cache_.insert(key, Measured{metrics.height(), metrics.horizontalAdvance(face), own});
    }
    // The reference points into the hash, and a later insertion may move its entries: use it
    // before measuring another face.
    return *it;
}

bool FontListDelegate::showsOwnName(const QString& face, const QFont& listFont) const {
    return measure(face, listFont).ownFace;
}

int FontListDelegate::rowHeight(const QString& face, const QFont& listFont) const {
    return std::max(minimumRowHeight, measure(face, listFont).height);
}

QSize FontListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const QString face = index.data(Qt::DisplayRole).toString();
    const Measured& m = measure(face, option.font);
    // A text 11 pixels high gets a row of 16, one of 22 gets 22.
    return QSize(m.width, std::max(minimumRowHeight, m.height));
}

void FontListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    // Disabled is tested first, so a disabled list is grey even in the active window.
    const QPalette::ColorGroup group =
        !opt.state.testFlag(QStyle::State_Enabled) ? QPalette::Disabled
        : opt.state.testFlag(QStyle::State_Active) ? QPalette::Active
                                                   : QPalette::Inactive;
    const QColor background =
        opt.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    const QColor text =
        opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);

    painter->save();
    painter->fillRect(opt.rect, background);
    painter->setFont(showsOwnName(opt.text, opt.font) ? faceAt(opt.text, opt.font) : opt.font);
    painter->setPen(text);
    painter->drawText(opt.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, opt.text);
    painter->restore();

    if (opt.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        // The two option types differ, so just their common base is copied; the rectangle and
        // background follow by hand.
        focus.QStyleOption::operator=(opt);
        focus.rect = opt.rect;
        focus.backgroundColor = background;
        // The option may carry no widget; the application's style then draws the frame.
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, opt.widget);
    }
}

}  // namespace memlet
