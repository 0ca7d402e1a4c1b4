// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/sortednameslist.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QListView>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>
#include <numeric>
#include <vector>

#include "notes/model/sortednames.h"

namespace memlet {
namespace {

// Drops the list down below the field, at most maxVisibleItems rows, as the designed control
// does, in every style: a style that opens the list over the field (Fusion) makes QComboBox
// measure every entry at each drop-down, most of a second for 100,000 names.
class DropDownBelow final : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

SortedNamesList::SortedNamesList(QWidget* parent, SortedNames* names)
    : QComboBox(parent), model_(names ? names : new SortedNames(this)) {
    setEditable(false);
    // The size is fixed by the page; measuring 100,000 entries for a size hint would be wasted.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* dropDown = new DropDownBelow(QApplication::style()->name());
    dropDown->setParent(this);
    setStyle(dropDown);
    setModel(model_);
    if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
    // Set for the list over the field when the box was made; below it a scroll bar reaches the
    // rest.
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(this, &QComboBox::currentIndexChanged, this, &SortedNamesList::onCurrentIndexChanged);
    connect(this, &QComboBox::activated, this, &SortedNamesList::onActivated);
    // The names are the user's own words, elided where they are too long, not captions.
    setProperty("userText", true);
    auto remeasure = [this] { widest_ = -1; };
    connect(model_, &QAbstractItemModel::modelReset, this, remeasure);
    connect(model_, &QAbstractItemModel::rowsInserted, this, remeasure);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, remeasure);
    connect(model_, &QAbstractItemModel::dataChanged, this, remeasure);
    // After the box's own handlers, which select the first entry of a list that was empty and
    // move the selection off a removed entry: the program's changes count as no user change.
    connect(model_, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this] { unselectedBeforeInsert_ = currentIndex() < 0; });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] {
        if (unselectedBeforeInsert_) setCurrentIndex(-1);
        settle();
    });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { settle(); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { settle(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        setCurrentIndex(-1);
        settle();
    });
}

QString SortedNamesList::displayedText() const {
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // The style draws the label one pixel in from either side of the field.
    return fontMetrics().elidedText(opt.currentText, Qt::ElideRight, field.width() - 2);
}

void SortedNamesList::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    opt.currentText = displayedText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

int SortedNamesList::widestIndex() const {
    if (widest_ >= 0 || count() == 0) return widest_;
    // Shaping every name would take a second for 100,000 of them. A name's width is close to
    // the sum of its characters' advances (kerning takes a little off), which a table of each
    // character's advance gives at once; only the names whose sum comes near the widest are
    // measured.
    const QFontMetrics metrics = view()->fontMetrics();
    const QStringList all = model_->stringList();
    std::vector<int> advance(0x10000, -1);
    std::vector<int> estimate(static_cast<std::size_t>(all.size()));
    for (qsizetype i = 0; i < all.size(); ++i) {
        int sum = 0;
        for (const QChar c : all[i]) {
            int& a = advance[c.unicode()];
            if (a < 0) a = c.isSurrogate() ? metrics.maxWidth() : metrics.horizontalAdvance(c);
            sum += a;
        }
        estimate[static_cast<std::size_t>(i)] = sum;
    }
    std::vector<int> order(estimate.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const auto ea = estimate[static_cast<std::size_t>(a)],
                   eb = estimate[static_cast<std::size_t>(b)];
        return ea != eb ? ea > eb : a < b;
    });
    int widest = -1;
    for (const int i : order) {
        // The rest are narrower by their sums, with room for what shaping adds.
        if (widest >= 0 && estimate[static_cast<std::size_t>(i)] * 100 < widest * 97) break;
        const int w = metrics.horizontalAdvance(all[i]);
        if (w > widest || (w == widest && i < widest_)) {
            widest = w;
            widest_ = i;
        }
    }
    return widest_;
}

void SortedNamesList::showPopup() {
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    const int widest = widestIndex();
    if (popup == window() || widest < 0) return;
    // What the frame and the scroll bar take besides the rows, plus the widest row itself.
    const int wanted = popup->width() - view()->viewport()->width() +
                       view()->sizeHintForIndex(model_->index(widest, 0)).width();
    const int windowRight = window()->mapToGlobal(QPoint(window()->width(), 0)).x();
    const int left = popup->mapToGlobal(QPoint()).x();
    const int width =
        std::max(this->width(), std::min(std::max(popup->width(), wanted), windowRight - left));
    if (width != popup->width()) popup->resize(width, popup->height());
}

void SortedNamesList::setNames(QStringList names) { model_->setNames(std::move(names)); }

void SortedNamesList::clearNames() { model_->clearNames(); }

QStringList SortedNamesList::names() const { return model_->names(); }

int SortedNamesList::insertName(const QString& name) { return model_->insertName(name); }

void SortedNamesList::replaceName(int index, const QString& name) {
    model_->replaceName(index, name);
}

void SortedNamesList::removeNameAt(int index) { model_->removeNameAt(index); }

int SortedNamesList::indexOfExact(const QString& name) const { return model_->indexOfExact(name); }

void SortedNamesList::selectIndex(int index) {
    setCurrentIndex(index);
    settle();
}

void SortedNamesList::settle() {
    changed_ = false;
    last_ = before_ = currentIndex();
}

void SortedNamesList::onCurrentIndexChanged(int index) {
    before_ = last_;
    last_ = index;
    changed_ = true;
}

void SortedNamesList::onActivated(int) {
    // The popup reports a pick of the entry that was already selected too; that is no change.
    if (!changed_) return;
    changed_ = false;
    emit userSelected();
}

void SortedNamesList::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    emit contextMenuWanted(event->reason() == QContextMenuEvent::Keyboard
                               ? mapToGlobal(QPoint(0, 0))
                               : event->globalPos());
}

}  // namespace memlet
