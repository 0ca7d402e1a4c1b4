// SPDX-License-Identifier: GPL-3.0-or-later
#include "uikit/captioncheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <cstdio>
#include <utility>

namespace memlet {
namespace {

// Measures a widget's text in the widget's own font, compares it with the room the control has for
// it, and returns a CaptionMisfit when the text is larger. captionMisfit picks the measure by
// widget type, and captionMisfits applies it to a widget tree. When switched on by the
// environment, CaptionCheck collects painted widgets through an application-wide event filter and
// reports on them afterwards. captionOf repeats the type tests of captionMisfit to supply the
// text, so a new widget type needs a branch in both.
QString nameOf(const QWidget& w) {
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className())
                                    : w.objectName();
}

QString withoutMnemonic(QString text) {
    // A doubled ampersand stands for a literal one, so it is parked as a control character while
    // the single marks go: "Save && E&xit" becomes "Save & Exit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

std::optional<CaptionMisfit> misfit(const QWidget& w, const QString& text, QSize needed,
                                    QRect given) {
    // Text exactly as large as its room fits; one pixel over in either direction is a misfit.
    if (needed.width() <= given.width() && needed.height() <= given.height()) return std::nullopt;
    return CaptionMisfit{nameOf(w), text, needed, given.size()};
}

// Single lines, each as wide as its advance, as tall as the font.
QSize linesSize(const QFontMetrics& fm, const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
    // Empty lines count too: three lines in a font 15 pixels high need 45.
    return {width, static_cast<int>(lines.size()) * fm.height()};
}

std::optional<CaptionMisfit> labelMisfit(const QLabel& l) {
    // Rich text is left out because its markup would be measured as if it were words.
    if (l.text().isEmpty() || l.textFormat() == Qt::RichText) return std::nullopt;
    const QFontMetrics fm = l.fontMetrics();
    const QRect room = l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin());
    if (!l.wordWrap()) return misfit(l, l.text(), linesSize(fm, l.text()), room);
    // The huge height leaves only the width to limit the wrapping, so the result is the height the
    // wrapped text really takes, to be held against the room.
    const QRect wrapped =
        fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, l.text());
    return misfit(l, l.text(), wrapped.size(), room);
}

std::optional<CaptionMisfit> buttonMisfit(const QAbstractButton& b) {
    if (b.text().isEmpty()) return std::nullopt;
    const QString text = withoutMnemonic(b.text());
    QStyleOptionButton opt;
    opt.initFrom(&b);
    opt.text = b.text();
    // The style knows the room for each kind: check boxes and radio buttons lose the width of
    // their indicator. Buttons of other classes are not measured.
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&b))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&b))
        element = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton*>(&b))
        return std::nullopt;
    const QRect room = b.style()->subElementRect(element, &opt, &b);
    const QFontMetrics fm = b.fontMetrics();
    return misfit(b, text, QSize(fm.horizontalAdvance(text), fm.height()), room);
}

std::optional<CaptionMisfit> lineEditMisfit(const QLineEdit& e) {
    // An editable field scrolls to follow its cursor, so only a read-only one is held to showing
    // its whole text.
    if (!e.isReadOnly() || e.text().isEmpty()) return std::nullopt;
    QStyleOptionFrame opt;
    opt.initFrom(&e);
    // The option has to carry the frame width, or 0 without a frame, for the style to take the
    // right border off the contents.
    opt.lineWidth =
        e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e) : 0;
    // QLineEdit keeps two pixels free on either side of its text.
    const QRect room = e.style()
                           ->subElementRect(QStyle::SE_LineEditContents, &opt, &e)
                           .marginsRemoved(e.textMargins())
                           .adjusted(2, 0, -2, 0);
    const QFontMetrics fm = e.fontMetrics();
    return misfit(e, e.text(), QSize(fm.horizontalAdvance(e.text()), fm.height()), room);
}

std::optional<CaptionMisfit> comboMisfit(const QComboBox& c) {
    if (c.isEditable()) return std::nullopt;
    QStyleOptionComboBox opt;
    opt.initFrom(&c);
    opt.editable = false;
    const QRect room =
        c.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &c);
    const QFontMetrics fm = c.fontMetrics();
    // Every item is measured, not just the current one, since any of them may be chosen later. The
    // first that does not fit is returned.
    for (int i = 0; i < c.count(); ++i) {
        const QString text = c.itemText(i);
        // The label is drawn one pixel in from either side of the field.
        if (auto m = misfit(c, text, QSize(fm.horizontalAdvance(text) + 2, fm.height()), room))
            return m;
    }
    return std::nullopt;
}

std::optional<CaptionMisfit> tabsMisfit(const QTabBar& t) {
    const QFontMetrics fm = t.fontMetrics();
    for (int i = 0; i < t.count(); ++i) {
        const QString text = withoutMnemonic(t.tabText(i));
        // The room is the whole tab rectangle, so the style's padding around the title counts as
        // room.
        if (auto m = misfit(t, text, QSize(fm.horizontalAdvance(text), fm.height()), t.tabRect(i)))
            return m;
    }
    return std::nullopt;
}

// The group box's own drawing, its frame and title, must leave the text of the controls inside
// it clear: where a control's text lies, the box paints one flat colour.
std::optional<CaptionMisfit> groupBoxMisfit(const QGroupBox& g) {
    // Rendering paints the box again, which a check run from its paint event must not follow.
    static bool rendering = false;
    if (g.size().isEmpty() || rendering) return std::nullopt;
    QImage own(g.size(), QImage::Format_RGB32);
    own.fill(g.palette().color(QPalette::Window));
    rendering = true;
    // Without the DrawChildren flag only the box itself is painted, so the labels' own text cannot
    // show up in the image. render() is not const, hence the cast.
    const_cast<QGroupBox&>(g).render(&own, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    rendering = false;
    for (const QObject* child : g.children()) {
        // Only labels that are direct children of the box are examined.
        const auto* label = qobject_cast<const QLabel*>(child);
        if (!label || !label->isVisibleTo(&g) || label->text().isEmpty()) continue;
        const QFontMetrics fm = label->fontMetrics();
        const QSize text = linesSize(fm, label->text());
        QRect area(label->geometry().topLeft() + label->contentsRect().topLeft(), text);
        // Assumes the text is centred vertically: a label at y 30, 20 high with 14 pixels of text,
        // gives a top of 33.
        area.moveTop(label->y() + (label->height() - text.height()) / 2);
        // Pixels may be read only inside the image, so a label reaching past the box is cut to it.
        area &= own.rect();
        if (area.isEmpty()) continue;
        // The top left pixel is the reference; a single pixel of another colour means that the
        // frame or title runs through the text. Such a misfit has no room to state, so its `given`
        // is an invalid QSize, printed as -1x-1.
        const QRgb flat = own.pixel(area.topLeft());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (own.pixel(x, y) != flat)
                    return CaptionMisfit{nameOf(g) + QLatin1Char('/') + nameOf(*label),
                                         label->text(), text, QSize()};
    }
    return std::nullopt;
}

}  // namespace

std::optional<CaptionMisfit> captionMisfit(const QWidget& w) {
    if (w.property("userText").toBool()) return std::nullopt;
    if (const auto* l = qobject_cast<const QLabel*>(&w)) return labelMisfit(*l);
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) return buttonMisfit(*b);
    if (const auto* e = qobject_cast<const QLineEdit*>(&w)) return lineEditMisfit(*e);
    if (const auto* c = qobject_cast<const QComboBox*>(&w)) return comboMisfit(*c);
    if (const auto* t = qobject_cast<const QTabBar*>(&w)) return tabsMisfit(*t);
    if (const auto* g = qobject_cast<const QGroupBox*>(&w)) {
        if (!g->title().isEmpty()) {
            const QString title = withoutMnemonic(g->title());
            const QFontMetrics fm = g->fontMetrics();
            // The title sits 8 pixels in from either side of the box at most.
            if (auto m = misfit(*g, title, QSize(fm.horizontalAdvance(title), fm.height()),
                                g->rect().adjusted(8, 0, -8, 0)))
                return m;
        }
        // Reached only when the title is empty or fits, so a misfit of the title hides one of the
        // labels inside.
        return groupBoxMisfit(*g);
    }
    return std::nullopt;
}

std::vector<CaptionMisfit> captionMisfits(const QWidget& top) {
    std::vector<CaptionMisfit> out;
    auto visit = [&out](const QWidget& w) {
        if (auto m = captionMisfit(w)) out.push_back(*m);
    };
    visit(top);
    // isVisibleTo ignores whether `top` itself is shown, so a window can be checked before it
    // appears. Widgets on a hidden page are passed over.
    for (const QWidget* w : top.findChildren<QWidget*>())
        if (w->isVisibleTo(&top)) visit(*w);
    return out;
}

namespace {

// The text that the check looks at, for the report; empty where there is none.
QString captionOf(const QWidget& w) {
    if (w.property("userText").toBool()) return {};
    if (const auto* l = qobject_cast<const QLabel*>(&w))
        return l->textFormat() == Qt::RichText ? QString() : l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) return withoutMnemonic(b->text());
    if (const auto* e = qobject_cast<const QLineEdit*>(&w))
        return e->isReadOnly() ? e->text() : QString();
    if (const auto* c = qobject_cast<const QComboBox*>(&w)) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
        // All items go into one string, so the report names the whole list, and a changed item
        // makes a new report line.
        return c->isEditable() ? QString() : items.join(QLatin1Char('|'));
    }
    if (const auto* t = qobject_cast<const QTabBar*>(&w)) {
        QStringList tabs;
        for (int i = 0; i < t->count(); ++i) tabs << withoutMnemonic(t->tabText(i));
        return tabs.join(QLatin1Char('|'));
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(&w)) return withoutMnemonic(g->title());
    return {};
}

class CaptionCheck final : public QObject {
  public:
    using QObject::QObject;

  protected:
    // A paint only marks the widget; the check runs after the painting, since rendering a group
    // box from inside a paint event would break that paint.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (captionOf(*w).isEmpty()) return false;
        // Only the first widget of a batch posts the call; those painted before it runs join the
        // same batch.
        if (pending_.isEmpty())
            QMetaObject::invokeMethod(this, &CaptionCheck::checkPending, Qt::QueuedConnection);
        if (!pending_.contains(w)) pending_.push_back(w);
        return false;
    }

  private:
    void checkPending() {
        // The list is emptied before the checks, so a paint that arrives during them starts a new
        // batch and leaves the list being walked alone.
        const QList<QPointer<QWidget>> widgets = std::exchange(pending_, {});
        for (const QPointer<QWidget>& w : widgets)
            if (w) report(*w);
    }

    void report(const QWidget& w) {
        const auto m = captionMisfit(w);
        QString line = m ? QStringLiteral("caption clipped: %1 \"%2\" needs %3x%4 in %5x%6")
                               .arg(m->widget, m->text)
                               .arg(m->needed.width())
                               .arg(m->needed.height())
                               .arg(m->given.width())
                               .arg(m->given.height())
                         : QStringLiteral("caption fits: %1 \"%2\"").arg(nameOf(w), captionOf(w));
        // Keeps each report on one line of output, whatever the caption holds.
        line.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        // The clipped line includes the sizes, so a change of size is reported again; the fitting
        // line has none and appears once per name and text.
        if (reported_.contains(line)) return;
        reported_.insert(line);
        std::fprintf(stderr, "%s\n", qPrintable(line));
    }

    // Guarded pointers, as a widget may be destroyed between its paint and the queued check.
    QList<QPointer<QWidget>> pending_;
    QSet<QString> reported_;
};

}  // namespace

void installCaptionCheckFromEnvironment(QApplication& app) {
    // A variable that is set but empty counts as unset.
    if (qEnvironmentVariableIsEmpty("MEMLET_CAPTION_CHECK")) return;
    app.installEventFilter(new CaptionCheck(&app));
}

}  // namespace memlet
