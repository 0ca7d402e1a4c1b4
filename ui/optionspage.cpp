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
#include <utility>

#include "notes/store/notename.h"
#include "platform/platform.h"
#include "settings/options.h"
#include "ui/aboutpage.h"
#include "ui/foldernamevalidator.h"
#include "uikit/errorreporter.h"
#include "uikit/formcontext.h"
#include "uikit/guardedconnect.h"
#include "uikit/optionbinding.h"
#include "uikit/trackbar.h"

namespace memlet {

OptionsPage::OptionsPage(FormContext& context, QWidget* settingsTab)
    : QObject(settingsTab), context_(context), settingsTab_(settingsTab) {
    holdDesignedStates();
    followOptions();
    // Its controls cost the start as much as a page; the model holds what they show.
    buildAtFirstShow(settingsTab_, [this] { build(); });
}

void OptionsPage::holdDesignedStates() {
    // The controls' designed states: the settings' values until the start sets them.
    Options& options = context_.options;
    options.holdRange(option::Width, TrackBarRange(0, 10, 0));
    options.holdRange(option::Height, TrackBarRange(410, 10000, 410));
    // A slider of a setting with a fixed range starts at its minimum.
    for (const Option<int>* fixed : {&option::DelayShow, &option::DelayHide, &option::Opacity})
        options.holdRange(*fixed, TrackBarRange(fixed->range.minimum, fixed->range.maximum,
                                                fixed->range.minimum));
    options.holdEntries(option::Placement, 4, 0);
    options.holdEntries(option::ViewType, 3, -1);
    options.hold(option::AnimatedShow, true);
    options.hold(option::AnimatedHide, true);
    options.hold(option::TrayIcon, true);
    for (const Option<bool>* unticked :
         {&option::FocusOnTrayClick, &option::DoubleClick, &option::EnableHotkey,
          &option::FocusOnHotkey, &option::FocusNoteOnSelect})
        options.hold(*unticked, false);
    options.hold(option::DataDir, QStringLiteral("Data"));
}

void OptionsPage::build() {
    if (built()) return;
    auto* layout = new QVBoxLayout(settingsTab_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    settingsTabs_ = new QTabWidget(settingsTab_);
    settingsTabs_->setObjectName(QStringLiteral("SettsTabs"));
    settingsTabs_->setUsesScrollButtons(false);
    settingsTabs_->tabBar()->setExpanding(false);
    // Always buttons, whatever the tab style option puts on the main tabs.
    applyTabLook(*settingsTabs_, TabLook::Buttons);
    optionsTab_ = new QWidget;
    optionsTab_->setObjectName(QStringLiteral("WindowSettings"));
    aboutTab_ = new QWidget;
    aboutTab_->setObjectName(QStringLiteral("TabSheet1"));
    settingsTabs_->addTab(optionsTab_, tr("Настройки"));
    settingsTabs_->addTab(aboutTab_, tr("О программе"));
    layout->addWidget(settingsTabs_, 1);

    bottomPanel_ = new QWidget(settingsTab_);
    bottomPanel_->setObjectName(QStringLiteral("Panel2"));
    bottomPanel_->setFixedHeight(41);
    exitButton_ = new QPushButton(tr("Выход"), bottomPanel_);
    exitButton_->setObjectName(QStringLiteral("bQuit"));
    exitButton_->setGeometry(8, 8, 81, 25);
    layout->addWidget(bottomPanel_);

    buildOptions(optionsTab_);
    // Its pictures are drawn from SVG, which costs as much as a page of controls.
    buildAtFirstShow(aboutTab_, [this] { about_ = new AboutPage(context_.errors, aboutTab_); });
    bindControls();
}

void OptionsPage::buildAtFirstShow(QWidget* page, std::function<void()> build) {
    class AtFirstShow final : public QObject {
      public:
        AtFirstShow(ErrorReporter& errors, QWidget* page, std::function<void()> build)
            : QObject(page), errors_(errors), build_(std::move(build)) {
            page->installEventFilter(this);
        }

      protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() != QEvent::Show || !build_) return false;
            watched->removeEventFilter(this);
            errors_.guard(std::exchange(build_, nullptr));
            // The page is visible already: children made now show only when told, as Qt would
            // have shown them with the page, those hidden on purpose left hidden.
            for (QWidget* child : watched->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide)) child->show();
            return false;
        }

      private:
        ErrorReporter& errors_;
        std::function<void()> build_;
    };
    new AtFirstShow(context_.errors, page, std::move(build));
}

void OptionsPage::buildOptions(QWidget* page) {
    auto label = [page](const char* name, const QString& text, int x, int y) {
        auto* l = new QLabel(text, page);
        l->setObjectName(QString::fromLatin1(name));
        l->move(x, y);
        return l;
    };
    // A slider shows the range the model holds for its setting.
    auto slider = [this, page](const char* name, const Option<int>& option, int y) {
        const TrackBarRange range =
            context_.options.range(option).value_or(TrackBarRange(0, 10, 0));
        auto* t = new TrackBar(range.minimum(), range.maximum(), range.position(), page);
        t->setObjectName(QString::fromLatin1(name));
        t->setGeometry(128, y, 385, 25);
        return t;
    };
    auto box = [page](const char* name, const QString& text, int x, int y, int w) {
        auto* c = new QCheckBox(text, page);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(x, y, w, 17);
        return c;
    };

    label("Label3", tr("Ширина"), 8, 4);
    widthSlider_ = slider("FWidth", option::Width, 0);
    label("Label2", tr("Высота"), 8, 28);
    heightSlider_ = slider("FHeight", option::Height, 24);
    animateShowBox_ = box("isAniShow", tr("Скорость показа"), 8, 53, 113);
    showStepSlider_ = slider("DelayShowBar", option::DelayShow, 48);
    animateHideBox_ = box("isAniHide", tr("Скорость скрытия"), 8, 76, 121);
    hideStepSlider_ = slider("DelayHideBar", option::DelayHide, 72);
    label("Label1", tr("Непрозрачность"), 8, 100);
    opacitySlider_ = slider("OpVal", option::Opacity, 96);

    label("Label4", tr("Положение:"), 8, 131);
    edgeList_ = new QComboBox(page);
    edgeList_->setObjectName(QStringLiteral("Place"));
    edgeList_->setGeometry(88, 128, 121, 21);
    edgeList_->addItems({tr("Слева"), tr("Сверху"), tr("Справа"), tr("Снизу")});

    // The monitor beside the edge, in the room to the right of it, as wide as the sliders reach;
    // the dock fills it.
    QLabel* monitorCaption = label("Label5", tr("Монитор:"), 224, 131);
    monitorList_ = new QComboBox(page);
    monitorList_->setObjectName(QStringLiteral("MonitorList"));
    const int monitorLeft = std::max(288, 224 + monitorCaption->sizeHint().width() + 6);
    monitorList_->setGeometry(monitorLeft, 128, 513 - monitorLeft, 21);

    label("Label6", tr("Вид закладок:"), 8, 156);
    tabStyleList_ = new QComboBox(page);
    tabStyleList_->setObjectName(QStringLiteral("ViewStyle"));
    tabStyleList_->setGeometry(88, 152, 121, 21);
    tabStyleList_->addItems({tr("Кнопки"), tr("Плоские кнопки"), tr("Закладки")});

    trayIconBox_ = box("isTrayIcon", tr("Иконка в трее"), 8, 176, 97);
    focusOnTrayClickBox_ =
        box("isFocusOnTrayClick", tr("Фокусировать при щелчке иконки в трее"), 24, 192, 241);
    doubleClickBox_ = box("isDblClick", tr("Двойной щелчок для скрытия/показа"), 8, 208, 217);
    hotkeyBox_ = box("isEnableHotkey", tr("Вызов горячей клавишей Win+N"), 8, 224, 193);
    hotkeyState_ = label("hotkeyState", QString(), 208, 225);
    hotkeyState_->setStyleSheet(QStringLiteral("color: #a00000"));
    // Empty until the hot key is refused: sized to its text, it would show one letter of it. The
    // row is free up to the sliders' right edge.
    hotkeyState_->resize(513 - 208, hotkeyState_->fontMetrics().height());
    focusOnHotkeyBox_ =
        box("isFocusOnHotkey", tr("Фокусировать при вызове горячей клавишей"), 24, 240, 257);
    focusOnSelectBox_ = box("isFocusOnSelectNote",
                            tr("Фокусировать заметку после выбора ее из списка"), 8, 256, 289);
    autostartBox_ = box("isStartUp", tr("Автозагрузка (текущий пользователь)"), 8, 272, 233);

    label("Label7", tr("Работа с папкой"), 16, 307);
    dataFolderField_ = new QLineEdit(page);
    dataFolderField_->setObjectName(QStringLiteral("DataDirV"));
    dataFolderField_->setGeometry(104, 304, 121, 21);
    dataFolderField_->setValidator(new FolderNameValidator(dataFolderField_));
    dataFolderField_->installEventFilter(this);
    applyFolderButton_ = new QPushButton(tr("Применить"), page);
    applyFolderButton_->setObjectName(QStringLiteral("Button1"));
    applyFolderButton_->setGeometry(232, 304, 75, 21);
}

void OptionsPage::followOptions() {
    ErrorReporter& errors = context_.errors;
    Options& options = context_.options;
    // A setting's handler follows the setting, built or not its control.
    auto storeOnChange = [&](const Option<bool>& option) {
        followChange(errors, options, option, this, [&options, option] { options.store(option); });
    };
    storeOnChange(option::FocusOnHotkey);
    storeOnChange(option::FocusOnTrayClick);
    storeOnChange(option::FocusNoteOnSelect);
    followChange(errors, options, option::AnimatedShow, this, [this] { isAniShowClick(); });
    followChange(errors, options, option::AnimatedHide, this, [this] { isAniHideClick(); });
    followChange(errors, options, option::Opacity, this, [this] { OpValChange(); });
    // The sliders' settings are stored on the release of a mouse button on them.
    for (const Option<int>* released : {&option::Opacity, &option::DelayShow, &option::DelayHide})
        followCommit(errors, options, *released, this,
                     [&options, released] { options.store(*released); });
    followCommit(errors, options, option::ViewType, this, [this] { ViewStyleSelect(); });
}

void OptionsPage::bindControls() {
    ErrorReporter& errors = context_.errors;
    Options& options = context_.options;
    // Each control shows its setting and sets it.
    bindOption(errors, options, widthSlider_, option::Width);
    bindOption(errors, options, heightSlider_, option::Height);
    bindOption(errors, options, animateShowBox_, option::AnimatedShow);
    bindOption(errors, options, showStepSlider_, option::DelayShow);
    bindOption(errors, options, animateHideBox_, option::AnimatedHide);
    bindOption(errors, options, hideStepSlider_, option::DelayHide);
    bindOption(errors, options, opacitySlider_, option::Opacity);
    bindOption(errors, options, edgeList_, option::Placement);
    bindOption(errors, options, tabStyleList_, option::ViewType);
    bindOption(errors, options, trayIconBox_, option::TrayIcon);
    bindOption(errors, options, focusOnTrayClickBox_, option::FocusOnTrayClick);
    bindOption(errors, options, doubleClickBox_, option::DoubleClick);
    bindOption(errors, options, hotkeyBox_, option::EnableHotkey);
    bindOption(errors, options, focusOnHotkeyBox_, option::FocusOnHotkey);
    bindOption(errors, options, focusOnSelectBox_, option::FocusNoteOnSelect);
    bindOption(errors, options, dataFolderField_, option::DataDir);
    showStepSlider_->setEnabled(options.value(option::AnimatedShow));
    hideStepSlider_->setEnabled(options.value(option::AnimatedHide));
    showMonitors();
    if (hotkeyText_) showHotkeyState(*hotkeyText_);
    autostartBox_->setChecked(autostartTicked_);

    connectGuarded(errors, monitorList_, &QComboBox::activated, this, [this] {
        context_.options.choose(option::Screen, monitorList_->currentData().toString());
    });
    connectGuarded(errors, autostartBox_, &QCheckBox::toggled, this, [this] {
        autostartTicked_ = autostartBox_->isChecked();
        isStartUpClick();
    });
    connectGuarded(errors, applyFolderButton_, &QPushButton::clicked, this,
                   [this] { applyFolder(); });
    connect(exitButton_, &QPushButton::clicked, this, &OptionsPage::exitClicked);
}

bool OptionsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dataFolderField_ && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        bool drop = false;
        context_.errors.guard([&] {
            for (QChar c : text) drop = drop || DataDirVKeyPress(c);
        });
        return drop;
    }
    return QObject::eventFilter(watched, event);
}

void OptionsPage::setSizeMaximum(QSize size) {
    context_.options.setMaximum(option::Width, size.width());
    context_.options.setMaximum(option::Height, size.height());
}

void OptionsPage::setSizeMinimum(QSize size) {
    context_.options.setMinimum(option::Width, size.width());
    context_.options.setMinimum(option::Height, size.height());
}

void OptionsPage::showMonitors() {
    QComboBox* list = monitorList_;
    // Filled when the page is built.
    if (!list) return;
    const ScreenInfo& screen = *context_.platform.screen;
    list->clear();
    list->addItem(tr("Основной"), QString());
    for (const Monitor& m : screen.monitors()) {
        const QSize size = m.deviceGeometry.size();
        list->addItem(tr("%1 (%2×%3)").arg(m.name).arg(size.width()).arg(size.height()), m.name);
    }
    // The choice is kept while its monitor is away: the window waits on the primary.
    if (!screen.chosenConnected())
        list->addItem(tr("%1 (не подключён)").arg(screen.chosen()), screen.chosen());
    list->setCurrentIndex(std::max(0, list->findData(screen.chosen())));
}

void OptionsPage::showHotkeyState(const QString& text) {
    hotkeyText_ = text;
    if (!hotkeyState_) return;
    hotkeyState_->setText(text);
    // The whole note also where a narrow page or a wide font cuts it.
    hotkeyState_->setToolTip(text);
}

void OptionsPage::showAutostart(bool exists) {
    // The box's click handler runs when its state changes, built or not the box.
    if (autostartBox_) {
        autostartBox_->setChecked(exists);
        return;
    }
    if (std::exchange(autostartTicked_, exists) != exists) isStartUpClick();
}

void OptionsPage::OpValChange() {
    context_.window->setWindowOpacity(context_.options.value(option::Opacity) / 255.0);
}
void OptionsPage::isAniShowClick() {
    if (showStepSlider_) showStepSlider_->setEnabled(context_.options.value(option::AnimatedShow));
    context_.options.store(option::AnimatedShow);
}
void OptionsPage::isAniHideClick() {
    if (hideStepSlider_) hideStepSlider_->setEnabled(context_.options.value(option::AnimatedHide));
    context_.options.store(option::AnimatedHide);
}
void OptionsPage::isStartUpClick() {
    if (autostartTicked_)
        context_.platform.autostart->registerProgram(context_.platform.location->programFile());
    // Another copy may have taken the entry since this one started: that one stays.
    else if (autostartClaim(context_.platform).mayRewrite)
        context_.platform.autostart->remove();
}

void OptionsPage::applyFolder() {
    // Blanks at the ends are typing slips; the folder is what the field shows after Apply.
    dataFolderField_->setText(dataFolderField_->text().trimmed());
    context_.options.choose(option::DataDir, dataFolderField_->text());
}

bool OptionsPage::DataDirVKeyPress(QChar typed) { return isForbiddenInFileName(typed); }

void OptionsPage::ApplyViewStyle() {
    // Hiding the tab control takes the focus from the style list inside it; give it back.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const bool focusInside = focus && mainTabs_->isAncestorOf(focus);
    mainTabs_->hide();
    const int index = context_.options.value(option::ViewType);
    if (index >= 0 && index <= static_cast<int>(TabLook::Tabs))
        setTabLook(*mainTabs_, static_cast<TabLook>(index));
    mainTabs_->show();
    if (focusInside && focus) focus->setFocus(Qt::OtherFocusReason);
}

void OptionsPage::ViewStyleSelect() {
    try {
        ApplyViewStyle();
    } catch (...) {
        // The choice is stored all the same; the tabs must not stay hidden meanwhile.
        mainTabs_->show();
    }
    context_.options.store(option::ViewType);
}

void OptionsPage::applyViewStyleAtStart() {
    try {
        ApplyViewStyle();
    } catch (...) {
        mainTabs_->show();
    }
}

}  // namespace memlet
