// SPDX-License-Identifier: GPL-3.0-or-later
#include "uikit/navigation.h"

#include <QWidget>

namespace memlet {

// Locks or unlocks the registered controls together; the tab control's own enabled state doubles
// as the lock flag.
void Navigation::setEnabled(bool enabled) {
    for (QWidget* w : {listMenu_, look_, tabs_})
        if (w) w->setEnabled(enabled);
}

bool Navigation::isLocked() const { return tabs_ && !tabs_->isEnabled(); }

}  // namespace memlet
