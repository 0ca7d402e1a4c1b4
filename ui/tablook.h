// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTabWidget;

namespace memlet {

// The looks a tab control's tabs can take, numbered as the items of the tab-style list.
enum class TabLook { Buttons = 0, FlatButtons = 1, Tabs = 2 };

// Draws the tabs of `tabs` as raised push buttons, as flat buttons with the current one
// pressed, or as classic tabs (Qt's own look, the tab control's look before any is applied).
void applyTabLook(QTabWidget& tabs, TabLook look);

}  // namespace memlet
