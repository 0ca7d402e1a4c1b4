// SPDX-License-Identifier: GPL-3.0-or-later
#include "dock/triggers.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>
#include <QtGlobal>

#include "dock/dock.h"
#include "platform/platform.h"
#include "uikit/errorreporter.h"
#include "uikit/formcontext.h"

namespace memlet {

namespace {

// The grip's click and double click as the toolkit raises them: a click on the release of the
// left button, and a double click for the second press, with no second click after it.
class GripClicks final : public QObject {
  public:
    GripClicks(QWidget* grip, Triggers* triggers, ErrorReporter& errors)
        : QObject(grip), triggers_(triggers), errors_(errors) {
        grip->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* grip = static_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) pressed_ = true;
                return false;
            case QEvent::MouseButtonDblClick:
                if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
                pressed_ = false;
                errors_.guard([&] { triggers_->Panel1DblClick(); });
                return true;
            case QEvent::MouseButtonRelease: {
                auto* e = static_cast<QMouseEvent*>(event);
                if (e->button() != Qt::LeftButton || !pressed_) return false;
                pressed_ = false;
                if (grip->rect().contains(e->position().toPoint()))
                    errors_.guard([&] { triggers_->Panel1Click(); });
                return false;
            }
            default:
                return false;
        }
    }

  private:
    Triggers* triggers_;
    ErrorReporter& errors_;
    bool pressed_ = false;
};

}  // namespace

Triggers::Triggers(FormContext& context, Dock& dock)
    : QObject(&dock), context_(context), dock_(dock) {
    new GripClicks(dock.Panel1, this, context.errors);
    TrayIcon& tray = *context.platform.tray;
    tray.onClick = [this] { context_.errors.guard([&] { TrayIconClick(); }); };
    tray.onDoubleClick = [this] {
        context_.errors.guard([&] { TrayIconDblClick(); });
        // The tray component restores the program on a double click: the application's own
        // window is always hidden, so the main window ends in the foreground.
        context_.platform.foreground->request(context_.window);
    };
    context.platform.hotkey->onHotkey = [this](int id, unsigned modifiers, unsigned key) {
        context_.errors.guard([&] { WMHotKey(id, modifiers, key); });
    };
}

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

void Triggers::Panel1Click() {
    if (controls_.isDblClick->isChecked()) return;
    context_.bringNotesTabToFront();
    context_.window->repaint();
    dock_.TogglePanel(dock_.PanelShown);
    dock_.setWatchEnabled(dock_.PanelShown);
}

void Triggers::Panel1DblClick() {
    context_.bringNotesTabToFront();
    dock_.TogglePanel(dock_.PanelShown);
    dock_.setWatchEnabled(dock_.PanelShown);
}

void Triggers::TrayIconClick() {
    if (controls_.isDblClick->isChecked()) return;
    toggleFromTray();
}

void Triggers::TrayIconDblClick() { toggleFromTray(); }

void Triggers::toggleFromTray() {
    dock_.TogglePanel(dock_.PanelShown);
    dock_.setWatchEnabled(dock_.PanelShown);
    if (dock_.PanelShown && controls_.isFocusOnTrayClick->isChecked())
        context_.platform.foreground->request(context_.window);
}

void Triggers::WMHotKey(int, unsigned modifiers, unsigned virtualKey) {
    if (modifiers != GlobalHotkey::ModWin || virtualKey != GlobalHotkey::VkN) return;
    dock_.TogglePanel(dock_.PanelShown);
    dock_.setWatchEnabled(dock_.PanelShown);
}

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
    if (controls_.hotkeyState) {
        const QString note = ok ? QString() : QStringLiteral("недоступно: ") + hotkey.lastFailure();
        controls_.hotkeyState->setText(note);
        // The whole note also where a narrow page or a wide font cuts it.
        controls_.hotkeyState->setToolTip(note);
    }
    // Silent for the user beyond the note on the options page; the log says why.
    if (!ok) qWarning("memlet: Super+N is not available: %s", qPrintable(hotkey.lastFailure()));
}

void Triggers::unregisterHotkey() {
    context_.platform.hotkey->unregisterHotkey(HotkeyAtom);
    if (controls_.hotkeyState) {
        controls_.hotkeyState->clear();
        controls_.hotkeyState->setToolTip(QString());
    }
}

}  // namespace memlet
