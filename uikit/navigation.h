// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace memlet {

// While a floating panel is open, the list-menu button, the look button and the whole tab
// control take no input.
class Navigation final {
  public:
    void setControls(QWidget* listMenuButton, QWidget* lookButton, QWidget* tabControl) {
        listMenu_ = listMenuButton;
        look_ = lookButton;
        tabs_ = tabControl;
    }
    void LockNavigation() { setEnabled(false); }
    void UnlockNavigation() { setEnabled(true); }
    bool isLocked() const;

  private:
    void setEnabled(bool enabled);

    QWidget* listMenu_ = nullptr;
    QWidget* look_ = nullptr;
    QWidget* tabs_ = nullptr;
};

}  // namespace memlet
