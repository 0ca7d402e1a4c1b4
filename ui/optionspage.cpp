// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/optionspage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "notes/store/notename.h"
#include "platform/platform.h"
#include "ui/aboutpage.h"
#include "ui/foldernamevalidator.h"
#include "uikit/errorreporter.h"
#include "uikit/formcontext.h"
#include "uikit/trackbar.h"

namespace memlet {

OptionsPage::OptionsPage(FormContext& context, QWidget* settingsTab)
    : QObject(settingsTab), context_(context) {
    auto* layout = new QVBoxLayout(settingsTab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    SettsTabs = new QTabWidget(settingsTab);
    SettsTabs->setObjectName(QStringLiteral("SettsTabs"));
    SettsTabs->setUsesScrollButtons(false);
    SettsTabs->tabBar()->setExpanding(false);
    // Always buttons, whatever the tab style option puts on the main tabs.
    applyTabLook(*SettsTabs, TabLook::Buttons);
    WindowSettings = new QWidget;
    WindowSettings->setObjectName(QStringLiteral("WindowSettings"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    SettsTabs->addTab(WindowSettings, QStringLiteral("Настройки"));
    SettsTabs->addTab(TabSheet1, QStringLiteral("О программе"));
    layout->addWidget(SettsTabs, 1);

    Panel2 = new QWidget(settingsTab);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(41);
    bQuit = new QPushButton(QStringLiteral("Выход"), Panel2);
    bQuit->setObjectName(QStringLiteral("bQuit"));
    bQuit->setGeometry(8, 8, 81, 25);
    layout->addWidget(Panel2);

    buildOptions(WindowSettings);
    About = new AboutPage(context_.errors, TabSheet1);
    bindHandlers();
}

void OptionsPage::buildOptions(QWidget* page) {
    auto label = [page](const char* name, const QString& text, int x, int y) {
        auto* l = new QLabel(text, page);
        l->setObjectName(QString::fromLatin1(name));
        l->move(x, y);
        return l;
    };
    auto slider = [page](const char* name, int min, int max, int pos, int y) {
        auto* t = new TrackBar(min, max, pos, page);
        t->setObjectName(QString::fromLatin1(name));
        t->setGeometry(128, y, 385, 25);
        return t;
    };
    auto box = [page](const char* name, const QString& text, int x, int y, int w, bool checked) {
        auto* c = new QCheckBox(text, page);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(x, y, w, 17);
        c->setChecked(checked);
        return c;
    };

    label("Label3", QStringLiteral("Ширина"), 8, 4);
    FWidth = slider("FWidth", 0, 10, 0, 0);
    label("Label2", QStringLiteral("Высота"), 8, 28);
    FHeight = slider("FHeight", 410, 10000, 410, 24);
    isAniShow = box("isAniShow", QStringLiteral("Скорость показа"), 8, 53, 113, true);
    DelayShowBar = slider("DelayShowBar", 1, 50, 1, 48);
    isAniHide = box("isAniHide", QStringLiteral("Скорость скрытия"), 8, 76, 121, true);
    DelayHideBar = slider("DelayHideBar", 1, 50, 1, 72);
    label("Label1", QStringLiteral("Непрозрачность"), 8, 100);
    OpVal = slider("OpVal", 25, 255, 25, 96);

    label("Label4", QStringLiteral("Положение:"), 8, 131);
    Place = new QComboBox(page);
    Place->setObjectName(QStringLiteral("Place"));
    Place->setGeometry(88, 128, 121, 21);
    Place->addItems({QStringLiteral("Слева"), QStringLiteral("Сверху"), QStringLiteral("Справа"),
                     QStringLiteral("Снизу")});
    Place->setCurrentIndex(0);

    // The monitor beside the edge, in the room to the right of it, as wide as the sliders reach;
    // the dock fills it.
    QLabel* monitorCaption = label("Label5", QStringLiteral("Монитор:"), 224, 131);
    MonitorList = new QComboBox(page);
    MonitorList->setObjectName(QStringLiteral("MonitorList"));
    const int monitorLeft = std::max(288, 224 + monitorCaption->sizeHint().width() + 6);
    MonitorList->setGeometry(monitorLeft, 128, 513 - monitorLeft, 21);

    label("Label6", QStringLiteral("Вид закладок:"), 8, 156);
    ViewStyle = new QComboBox(page);
    ViewStyle->setObjectName(QStringLiteral("ViewStyle"));
    ViewStyle->setGeometry(88, 152, 121, 21);
    ViewStyle->addItems(
        {QStringLiteral("Кнопки"), QStringLiteral("Плоские кнопки"), QStringLiteral("Закладки")});
    ViewStyle->setCurrentIndex(-1);

    isTrayIcon = box("isTrayIcon", QStringLiteral("Иконка в трее"), 8, 176, 97, true);
    isFocusOnTrayClick =
        box("isFocusOnTrayClick", QStringLiteral("Фокусировать при щелчке иконки в трее"), 24, 192,
            241, false);
    isDblClick =
        box("isDblClick", QStringLiteral("Двойной щелчок для скрытия/показа"), 8, 208, 217, false);
    isEnableHotkey =
        box("isEnableHotkey", QStringLiteral("Вызов горячей клавишей Win+N"), 8, 224, 193, false);
    hotkeyState = label("hotkeyState", QString(), 208, 225);
    hotkeyState->setStyleSheet(QStringLiteral("color: #a00000"));
    isFocusOnHotkey =
        box("isFocusOnHotkey", QStringLiteral("Фокусировать при вызове горячей клавишей"), 24, 240,
            257, false);
    isFocusOnSelectNote =
        box("isFocusOnSelectNote", QStringLiteral("Фокусировать заметку после выбора ее из списка"),
            8, 256, 289, false);
    isStartUp =
        box("isStartUp", QStringLiteral("Автозагрузка (текущий пользователь)"), 8, 272, 233, false);

    label("Label7", QStringLiteral("Работа с папкой"), 16, 307);
    DataDirV = new QLineEdit(QStringLiteral("Data"), page);
    DataDirV->setObjectName(QStringLiteral("DataDirV"));
    DataDirV->setGeometry(104, 304, 121, 21);
    DataDirV->setValidator(new FolderNameValidator(DataDirV));
    DataDirV->installEventFilter(this);
    Button1 = new QPushButton(QStringLiteral("Применить"), page);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(232, 304, 75, 21);
}

void OptionsPage::bindHandlers() {
    auto on = [this](QCheckBox* box, void (OptionsPage::*handler)()) {
        connect(box, &QCheckBox::toggled, this,
                [this, handler] { context_.errors.guard([&] { (this->*handler)(); }); });
    };
    on(isFocusOnHotkey, &OptionsPage::isFocusOnHotkeyClick);
    on(isFocusOnTrayClick, &OptionsPage::isFocusOnTrayClickClick);
    on(isFocusOnSelectNote, &OptionsPage::isFocusOnSelectNoteClick);
    on(isAniShow, &OptionsPage::isAniShowClick);
    on(isAniHide, &OptionsPage::isAniHideClick);
    on(isStartUp, &OptionsPage::isStartUpClick);
    connect(OpVal, &TrackBar::changed, this,
            [this] { context_.errors.guard([&] { OpValChange(); }); });
    connect(OpVal, &TrackBar::mouseUp, this,
            [this] { context_.errors.guard([&] { OpValMouseUp(); }); });
    connect(DelayShowBar, &TrackBar::mouseUp, this,
            [this] { context_.errors.guard([&] { DelayShowBarMouseUp(); }); });
    connect(DelayHideBar, &TrackBar::mouseUp, this,
            [this] { context_.errors.guard([&] { DelayHideBarMouseUp(); }); });
    // `activated` is the user's choice only: setting the index by the program raises nothing.
    connect(ViewStyle, &QComboBox::activated, this,
            [this] { context_.errors.guard([&] { ViewStyleSelect(); }); });
}

bool OptionsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DataDirV && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        bool drop = false;
        context_.errors.guard([&] {
            for (QChar c : text) drop = drop || DataDirVKeyPress(c);
        });
        return drop;
    }
    return QObject::eventFilter(watched, event);
}

void OptionsPage::OpValChange() { context_.window->setWindowOpacity(OpVal->position() / 255.0); }
void OptionsPage::OpValMouseUp() {
    context_.settings->writeInteger(QStringLiteral("Opacity"), OpVal->position());
}
void OptionsPage::isAniShowClick() {
    DelayShowBar->setEnabled(isAniShow->isChecked());
    context_.settings->writeBool(QStringLiteral("isAnimatedShow"), isAniShow->isChecked());
}
void OptionsPage::isAniHideClick() {
    DelayHideBar->setEnabled(isAniHide->isChecked());
    context_.settings->writeBool(QStringLiteral("isAnimatedHide"), isAniHide->isChecked());
}
void OptionsPage::DelayShowBarMouseUp() {
    context_.settings->writeInteger(QStringLiteral("DelayShow"), DelayShowBar->position());
}
void OptionsPage::DelayHideBarMouseUp() {
    context_.settings->writeInteger(QStringLiteral("DelayHide"), DelayHideBar->position());
}
void OptionsPage::isFocusOnHotkeyClick() {
    context_.settings->writeBool(QStringLiteral("FocusOnCallByHotkey"),
                                 isFocusOnHotkey->isChecked());
}
void OptionsPage::isFocusOnTrayClickClick() {
    context_.settings->writeBool(QStringLiteral("FocusOnTrayClick"),
                                 isFocusOnTrayClick->isChecked());
}
void OptionsPage::isFocusOnSelectNoteClick() {
    context_.settings->writeBool(QStringLiteral("FocusNoteOnSelect"),
                                 isFocusOnSelectNote->isChecked());
}
void OptionsPage::isStartUpClick() {
    if (isStartUp->isChecked())
        context_.platform.autostart->registerProgram(context_.platform.location->programFile());
    // Another copy may have taken the entry since this one started: that one stays.
    else if (autostartClaim(context_.platform).mayRewrite)
        context_.platform.autostart->remove();
}

bool OptionsPage::DataDirVKeyPress(QChar typed) { return isForbiddenInFileName(typed); }

void OptionsPage::ApplyViewStyle() {
    // Hiding the tab control takes the focus from the style list inside it; give it back.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const bool focusInside = focus && mainTabs->isAncestorOf(focus);
    mainTabs->hide();
    const int index = ViewStyle->currentIndex();
    if (index >= 0 && index <= static_cast<int>(TabLook::Tabs))
        setTabLook(*mainTabs, static_cast<TabLook>(index));
    mainTabs->show();
    if (focusInside && focus) focus->setFocus(Qt::OtherFocusReason);
}

void OptionsPage::ViewStyleSelect() {
    try {
        ApplyViewStyle();
    } catch (...) {
        // The choice is stored all the same; the tabs must not stay hidden meanwhile.
        mainTabs->show();
    }
    context_.settings->writeInteger(QStringLiteral("ViewType"), ViewStyle->currentIndex());
}

void OptionsPage::applyViewStyleAtStart() {
    try {
        ApplyViewStyle();
    } catch (...) {
        mainTabs->show();
    }
}

}  // namespace memlet
