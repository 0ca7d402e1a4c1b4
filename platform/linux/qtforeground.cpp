// SPDX-License-Identifier: GPL-3.0-or-later
#include <QWidget>
#include <memory>

#include "platform/foreground.h"

namespace memlet {

// activateWindow sends _NET_ACTIVE_WINDOW to the window manager.
class QtForeground final : public Foreground {
  public:
    void request(QWidget* window) override {
        if (!window) return;
        window->raise();
        window->activateWindow();
    }
};

std::unique_ptr<Foreground> makeQtForeground() { return std::make_unique<QtForeground>(); }

}  // namespace memlet
