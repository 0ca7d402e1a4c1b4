// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

namespace memlet {

// System-wide hot keys in the terms the program uses: an identifier, modifiers as a mask
// (1 Alt, 2 Control, 4 Shift, 8 Super) and a key as the code of its upper-case letter or digit
// (78 = N).
class GlobalHotkey {
  public:
    static constexpr unsigned ModSuper = 8;
    static constexpr unsigned KeyN = 78;

    virtual ~GlobalHotkey() = default;
    // A 16-bit identifier for the name; the same name gives the same identifier.
    virtual int idFor(const QString& name) = 0;
    // False when the key cannot be had (taken by another client, no X11 connection).
    virtual bool registerHotkey(int id, unsigned modifiers, unsigned key) = 0;
    virtual void unregisterHotkey(int id) = 0;
    // Why the last registration failed, for the user; empty after a success.
    virtual QString lastFailure() const = 0;

    // Called on the UI thread for every press of a registered combination.
    std::function<void(int id, unsigned modifiers, unsigned key)> onHotkey;
};

}  // namespace memlet
