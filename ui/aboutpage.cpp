// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/aboutpage.h"

#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "settings/uiface.h"
#include "ui/titledframe.h"
#include "uikit/errorreporter.h"

namespace memlet {

// Fills the given page with the program's name, version and notices, and with a label that looks
// like a link and gives way to a panel on ways to say thanks. The widgets are children of the page
// or of the panel, and this object is a child of the page, so Qt deletes them all with it. Clicks
// on the link come in through eventFilter(), which keeps the press in pressedOnLink_ and calls
// showThanks() on the release.
AboutPage::AboutPage(ErrorReporter& errors, QWidget* page) : QObject(page), errors_(errors) {
    auto label = [page](const char* name, const QString& text, int x, int y) {
        auto* l = new QLabel(text, page);
        l->setObjectName(QString::fromLatin1(name));
        l->move(x, y);
        return l;
    };
    auto* icon = new QLabel(page);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setGeometry(8, 8, 32, 32);
    icon->setPixmap(QIcon(QStringLiteral(":/memlet/memlet.svg")).pixmap(32, 32));
    // The pixmap is stretched to the label, so the icon fills the 32x32 square whatever size was
    // rendered.
    icon->setScaledContents(true);

    // A copy of the page's font, so that only the product name turns bold.
    QFont bold = page->font();
    bold.setBold(true);
    label("ProductName", tr("Memlet 2"), 48, 8)->setFont(bold);
    label("Version", tr("Версия 2.2"), 48, 24);
    label("Notice", tr("Свободная программа: пользуйтесь и делитесь."), 120, 48);
    label("Comments", tr("Программа для заметок\nFreeware or thankware"), 120, 72);

    auto* picture = new QLabel(page);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(8, 48, 100, 100);
    picture->setPixmap(QIcon(QStringLiteral(":/memlet/picture.svg")).pixmap(100, 100));
    picture->setScaledContents(true);

    thanksLink_ = label("ThLab", tr("Как отблагодарить автора?"), 112, 136);
    thanksLink_->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    thanksLink_->setFont(QFont(QString::fromLatin1(UiFaceName), UiFacePoints));
    thanksLink_->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the click is put together from the mouse events in
    // eventFilter().
    thanksLink_->installEventFilter(this);

    thanksPanel_ = new TitledFrame(tr("Способы выразить благодарность"), page);
    thanksPanel_->setObjectName(QStringLiteral("ThPan"));
    thanksPanel_->setGeometry(8, 160, 409, 113);
    // The labels and fields made below stay hidden with their parent and appear when it is shown.
    thanksPanel_->hide();
    // Needs thanksPanel_ to exist already. Positions count from the panel's corner: Label9 at (8,
    // 16) is at (16, 176) on the page.
    auto inPanel = [this](const char* name, const QString& text, int x, int y) {
        auto* l = new QLabel(text, thanksPanel_);
        l->setObjectName(QString::fromLatin1(name));
        l->move(x, y);
    };
    inPanel("Label9", tr("Для этого есть два способа:"), 8, 16);
    inPanel("Label10", tr("1) Donation - вы можете перевести немного денег на WebMoney"), 16, 32);
    // Neutral texts: the ways to thank are on the project's page, not tied to a person here.
    auto* edit1 = new QLineEdit(tr("См. страницу проекта"), thanksPanel_);
    edit1->setObjectName(QStringLiteral("Edit1"));
    edit1->setGeometry(32, 48, 313, 21);
    // The text can still be selected and copied, but not changed.
    edit1->setReadOnly(true);
    inPanel("Label11", tr("2) Thanks - вы можете отправить письмо с благодарностью на E-Mail"), 16,
            72);
    auto* edit2 = new QLineEdit(tr("См. README"), thanksPanel_);
    edit2->setObjectName(QStringLiteral("Edit2"));
    edit2->setGeometry(32, 88, 113, 21);
    edit2->setReadOnly(true);
}

bool AboutPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != thanksLink_) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        // A press of another button clears the flag and goes on to the label, so a left release
        // after it does nothing.
        pressedOnLink_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return pressedOnLink_;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && pressedOnLink_) {
        // Cleared before the position is tested, so each press leads to one showing at most.
        pressedOnLink_ = false;
        // Letting go outside the label abandons the click, as with a button; the release is
        // consumed all the same.
        if (thanksLink_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            errors_.guard([&] { showThanks(); });
        return true;
    }
    return false;
}

// One way only: nothing here hides the panel or brings the link back.
void AboutPage::showThanks() {
    thanksLink_->hide();
    thanksPanel_->show();
}

}  // namespace memlet
