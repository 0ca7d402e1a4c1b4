// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace memlet {

class Dock;
struct FormContext;

// The three ways to call the window: the grip, the tray icon and the hot key Super+N.
class Triggers final : public QObject {
    Q_OBJECT
  public:
    Triggers(FormContext& context, Dock& dock);

    // The hot key's identifier while it is registered, for giving it back.
    int hotkeyId = 0;

    void gripClick();
    void gripDoubleClick();
    void TrayIconClick();
    void TrayIconDblClick();
    // A registered combination was pressed: the hot key's own toggles the window.
    void hotkeyPressed(int id, unsigned modifiers, unsigned key);

    void registerHotkey();
    void unregisterHotkey();

  signals:
    // Why Super+N does nothing, when it cannot be had; empty when it works or is off.
    void hotkeyStateChanged(const QString& text);

  private:
    void toggleFromTray();
    // The handlers of the trigger settings' boxes.
    void storeDoubleClick();
    void switchTrayIcon();
    void switchHotkey();

    FormContext& context_;
    Dock& dock_;
};

}  // namespace memlet
