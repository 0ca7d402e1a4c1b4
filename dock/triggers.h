// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QCheckBox;
class QLabel;

namespace memlet {

class Dock;
struct FormContext;

struct TriggerControls {
    QCheckBox* isDblClick = nullptr;
    QCheckBox* isTrayIcon = nullptr;
    QCheckBox* isFocusOnTrayClick = nullptr;
    QCheckBox* isEnableHotkey = nullptr;
    QLabel* hotkeyState = nullptr;  // says why Super+N does nothing, when it cannot be had
};

// The three ways to call the window: the grip, the tray icon and the hot key Super+N.
class Triggers final : public QObject {
    Q_OBJECT
  public:
    Triggers(FormContext& context, Dock& dock);

    void setControls(const TriggerControls& controls);

    int HotkeyAtom = 0;

    void Panel1Click();
    void Panel1DblClick();
    void TrayIconClick();
    void TrayIconDblClick();
    void WMHotKey(int id, unsigned modifiers, unsigned virtualKey);
    void isDblClickClick();
    void isTrayIconClick();
    void isEnableHotkeyClick();

    void registerHotkey();
    void unregisterHotkey();

  private:
    void toggleFromTray();

    FormContext& context_;
    Dock& dock_;
    TriggerControls controls_;
};

}  // namespace memlet
