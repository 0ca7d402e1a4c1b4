// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <cstdint>

#include "platform/globalhotkey.h"

namespace memlet {

// Mod4 (Super) + key grabbed on the root window, once for each combination of the lock
// modifiers (NumLock, CapsLock) so that the key works whatever their state.
class X11Hotkey final : public GlobalHotkey, public QAbstractNativeEventFilter {
  public:
    X11Hotkey();
    ~X11Hotkey() override;

    int idFor(const QString& name) override;
    bool registerHotkey(int id, unsigned modifiers, unsigned key) override;
    void unregisterHotkey(int id) override;
    QString lastFailure() const override { return lastFailure_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    struct Grab {
        std::uint8_t keycode = 0;
        std::uint16_t modMask = 0;
        unsigned modifiers = 0;
        unsigned key = 0;
    };
    void ungrab(const Grab& grab);

    QHash<int, Grab> grabs_;
    QHash<QString, int> ids_;
    QString lastFailure_;
    bool filterInstalled_ = false;
};

}  // namespace memlet
