#include "dock/triggers.h"

#include "dock/dock.h"
#include "platform/platform.h"
#include "ui/errorreporter.h"
#include "ui/formcontext.h"

#include <QCheckBox>
#include <QLabel>

namespace memlet {

Triggers::Triggers(FormContext& context, Dock& dock) : QObject(&dock), context_(context), dock_(dock) {}

void Triggers::setControls(const TriggerControls& controls) {
    controls_ = controls;
    auto on = [this](QCheckBox* box, void (Triggers::*handler)()) {
        connect(box, &QCheckBox::toggled, this,
                [this, handler] { context_.errors.guard([&] { (this->*handler)(); }); });
    };
    on(controls_.isDblClick, &Triggers::isDblClickClick);
    on(controls_.isTrayIcon, &Triggers::isTrayIconClick);
    on(controls_.isEnableHotkey, &Triggers::isEnableHotkeyClick);
}

void Triggers::Panel1Click() {}
void Triggers::Panel1DblClick() {}
void Triggers::TrayIconClick() {}
void Triggers::TrayIconDblClick() {}
void Triggers::WMHotKey(int, unsigned, unsigned) {}

void Triggers::isDblClickClick() {
    context_.settings->writeBool(QStringLiteral("DoubleClick"), controls_.isDblClick->isChecked());
}

void Triggers::isTrayIconClick() {
    context_.platform.tray->setOn(controls_.isTrayIcon->isChecked());
    context_.settings->writeBool(QStringLiteral("TrayIcon"), context_.platform.tray->isOn());
}

void Triggers::isEnableHotkeyClick() {
    context_.settings->writeBool(QStringLiteral("EnableHotkey"),
                                 controls_.isEnableHotkey->isChecked());
    if (controls_.isEnableHotkey->isChecked())
        registerHotkey();
    else
        unregisterHotkey();
}

void Triggers::registerHotkey() {
    GlobalHotkey& hotkey = *context_.platform.hotkey;
    HotkeyAtom = hotkey.addAtom(QStringLiteral("hotkey"));
    const bool ok = hotkey.registerHotkey(HotkeyAtom, GlobalHotkey::ModWin, GlobalHotkey::VkN);
    if (controls_.hotkeyState)
        controls_.hotkeyState->setText(
            ok ? QString() : QStringLiteral("недоступно: ") + hotkey.lastFailure());
}

void Triggers::unregisterHotkey() {
    context_.platform.hotkey->unregisterHotkey(HotkeyAtom);
    if (controls_.hotkeyState) controls_.hotkeyState->clear();
}

}  // namespace memlet
