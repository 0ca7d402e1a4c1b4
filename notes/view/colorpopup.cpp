// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/colorpopup.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>

namespace memlet {
namespace {

// Builds the colour grid and keeps its marks in step with the chosen colour. The swatch table is
// made once, and the constructor turns each entry into a button, so a swatch's index is also its
// button's index and gives its grid cell. A click goes through pick, which stores and marks the
// colour, hides the menu and then signals. To have a given colour marked and focused on opening,
// call setCurrentColor before popup, which looks for the checked button.
constexpr int kSwatchSize = 14;
constexpr int kButtonSize = 20;

// Red is taken from the low byte and blue from the third, so 0x0000FF is red here, while in the
// palette table below it is blue.
QIcon swatchIcon(ColorValue color) {
    QPixmap pixmap(kSwatchSize, kSwatchSize);
    pixmap.fill(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    QPainter painter(&pixmap);
    painter.setPen(QColor(128, 128, 128));
    // A one-pixel pen reaches one pixel past the given width and height, so a size of 13 outlines
    // the whole 14-pixel swatch.
    painter.drawRect(0, 0, kSwatchSize - 1, kSwatchSize - 1);
    return QIcon(pixmap);
}

std::vector<ColorPopup::Swatch> buildSwatches() {
    std::vector<ColorPopup::Swatch> s;
    const int greys = ColorPopup::greyRows * ColorPopup::columns;
    for (int i = 0; i < greys; ++i) {
        // Spreads 255 down to 0 evenly over the 24 greys; adding half the divisor rounds to the
        // nearest level. For i = 0 it is 5876 / 23 = 255, for i = 1 it is 5621 / 23 = 244, and for
        // i = 23 it is 11 / 23 = 0.
        const int level = (255 * (greys - 1 - i) + (greys - 1) / 2) / (greys - 1);
        s.push_back({rgbColor(level, level, level), QString()});
    }
    struct Named {
        int rgb;
        const char* name;
    };
    // The classic forty-colour office palette, darkest row first.
    static const Named palette[] = {
        {0x000000, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Чёрный")},
        {0x993300, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Коричневый")},
        {0x333300, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Тёмно-оливковый")},
        {0x003300, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Тёмно-зелёный")},
        {0x003366, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Тёмно-бирюзовый")},
        {0x000080, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Тёмно-синий")},
        {0x333399, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Индиго")},
        {0x333333, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Серый 80%")},
        {0x800000, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Тёмно-красный")},
        {0xFF6600, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Оранжевый")},
        {0x808000, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Тёмно-жёлтый")},
        {0x008000, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Зелёный")},
        {0x008080, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Сине-зелёный")},
        {0x0000FF, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Синий")},
        {0x666699, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Сине-серый")},
        {0x808080, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Серый 50%")},
        {0xFF0000, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Красный")},
        {0xFF9900, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Светло-оранжевый")},
        {0x99CC00, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Травяной")},
        {0x339966, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Цвет морской волны")},
        {0x33CCCC, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Аквамарин")},
        {0x3366FF, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Светло-синий")},
        {0x800080, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Фиолетовый")},
        {0x969696, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Серый 40%")},
        {0xFF00FF, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Лиловый")},
        {0xFFCC00, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Золотистый")},
        {0xFFFF00, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Жёлтый")},
        {0x00FF00, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Ярко-зелёный")},
        {0x00FFFF, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Бирюзовый")},
        {0x00CCFF, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Небесно-голубой")},
        {0x993366, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Сливовый")},
        {0xC0C0C0, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Серый 25%")},
        {0xFF99CC, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Розовый")},
        {0xFFCC99, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Светло-коричневый")},
        {0xFFFF99, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Светло-жёлтый")},
        {0xCCFFCC, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Бледно-зелёный")},
        {0xCCFFFF, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Светло-бирюзовый")},
        {0x99CCFF, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Бледно-голубой")},
        {0xCC99FF, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Сиреневый")},
        {0xFFFFFF, QT_TRANSLATE_NOOP("memlet::ColorPopup", "Белый")},
    };
    // Five rows of eight make 40: an entry added or removed without changing the row count stops
    // the build instead of leaving a ragged last row.
    static_assert(std::size(palette) == ColorPopup::paletteRows * ColorPopup::columns);
    // The table holds red in the high byte, so each channel is taken out by itself: 0x993300 gives
    // red 0x99, green 0x33 and blue 0.
    for (const Named& n : palette)
        s.push_back({rgbColor((n.rgb >> 16) & 0xFF, (n.rgb >> 8) & 0xFF, n.rgb & 0xFF),
                     ColorPopup::tr(n.name)});
    return s;
}

}  // namespace

// The table is built at the first call and kept, so references to it stay valid. The names are
// translated at that moment too; a translator installed later does not change them.
const std::vector<ColorPopup::Swatch>& ColorPopup::swatches() {
    static const std::vector<Swatch> all = buildSwatches();
    return all;
}

ColorPopup::ColorPopup(QWidget* parent) : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("ColorMenu"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(1);
    // Holds the popup at the size its layout asks for, so it cannot be stretched.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    const auto& all = swatches();
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("swatch%1").arg(i));
        b->setFixedSize(kButtonSize, kButtonSize);
        b->setIconSize(QSize(kSwatchSize, kSwatchSize));
        b->setIcon(swatchIcon(all[i].color));
        b->setAutoRaise(true);
        b->setCheckable(true);
        if (!all[i].name.isEmpty()) b->setToolTip(all[i].name);
        connect(b, &QToolButton::clicked, this, [this, i] { pick(i); });
        // Swatch 24, the first of the palette, lands in row 3, column 0, right under the three
        // rows of greys.
        grid->addWidget(b, i / columns, i % columns);
        buttons_.push_back(b);
    }
}

void ColorPopup::setCurrentColor(ColorValue color) {
    current_ = color;
    // The current colour shows as a pressed swatch; the first of equal swatches is enough.
    bool marked = false;
    const auto& all = swatches();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Black and white stand among both the greys and the palette. Black is marked at index 23
        // and not again at 24; a colour outside the table leaves every button unchecked.
        const bool mark = !marked && all[i].color == color;
        buttons_[i]->setChecked(mark);
        marked = marked || mark;
    }
}

void ColorPopup::popup(const QPoint& globalPos) {
    // The size must be settled before the position is worked out from width() and height().
    adjustSize();
    QPoint p = globalPos;
    // A point outside every screen gives null, and the popup then opens at that point unadjusted.
    if (QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->geometry();
        // QRect::right() is the last pixel inside, hence the + 1. On a screen 1920 wide starting
        // at 0, a popup 170 wide asked for at x = 1800 moves to 1750.
        if (p.x() + width() > area.right() + 1) p.setX(area.right() + 1 - width());
        if (p.y() + height() > area.bottom() + 1) p.setY(area.bottom() + 1 - height());
        // The left and top edges are applied last, so a popup larger than the screen still shows
        // its top-left corner.
        p.setX(std::max(p.x(), area.left()));
        p.setY(std::max(p.y(), area.top()));
    }
    move(p);
    show();
    // The keyboard starts on the current colour: Space picks it, Escape closes.
    QToolButton* start = buttons_.front();
    for (QToolButton* b : buttons_)
        if (b->isChecked()) {
            start = b;
            break;
        }
    start->setFocus(Qt::PopupFocusReason);
}

void ColorPopup::pick(int index) {
    // The click has already toggled the checkable button, so the marks are set afresh: picking the
    // current colour again would otherwise leave it unchecked. This also stores the colour before
    // picked() is emitted.
    setCurrentColor(swatches()[index].color);
    hide();
    emit picked();
}

}  // namespace memlet
