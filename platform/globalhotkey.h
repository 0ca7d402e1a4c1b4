// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

namespace memlet {

// System-wide hot keys in the terms the program uses: an identifier, modifiers as the
// Windows-style mask (8 = the logo key) and a virtual key code (78 = N).
class GlobalHotkey {
  public:
    static constexpr unsigned ModWin = 8;
    static constexpr unsigned VkN = 78;

    virtual ~GlobalHotkey() = default;
    // A 16-bit atom for the string; the same string gives the same atom.
    virtual int addAtom(const QString& name) = 0;
    // False when the key cannot be had (taken by another client, no X11 connection).
    virtual bool registerHotkey(int id, unsigned modifiers, unsigned virtualKey) = 0;
    virtual void unregisterHotkey(int id) = 0;
    // Why the last registration failed, for the user; empty after a success.
    virtual QString lastFailure() const = 0;

    // Called on the UI thread for every press of a registered combination.
    std::function<void(int id, unsigned modifiers, unsigned virtualKey)> onHotkey;
};

}  // namespace memlet
