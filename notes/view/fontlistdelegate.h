// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QStyledItemDelegate>

namespace memlet {

// Draws each row of the font list in the face it names, at the list's own size, or in the list's
// font where that face cannot write its name. Rows are at least 16 pixels high; a face whose text
// is taller gets its text height. Measuring a face loads it, so heights are kept per face and
// size for the next opening of the list.
class FontListDelegate final : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int minimumRowHeight = 16;

    // Whether the face can write its own name. A symbol face cannot: Qt maps the letters it lacks
    // to its symbols, so the name is drawn in the list's font instead.
    bool showsOwnName(const QString& face, const QFont& listFont) const;
    // FontSelMeasureItem.
    int rowHeight(const QString& face, const QFont& listFont) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // FontSelDrawItem.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    struct Measured {
        int height = 0;
        int width = 0;
        bool ownFace = true;
    };
    const Measured& measure(const QString& face, const QFont& listFont) const;

    mutable QHash<QString, Measured> cache_;
};

}  // namespace memlet
