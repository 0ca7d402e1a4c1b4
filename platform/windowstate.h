#pragma once

class QWidget;

namespace memlet {

// Keeps a top-level window out of the taskbar and the pager. Call before every show: window
// managers drop the state of a withdrawn window, and Qt sets no such state for tool windows.
void keepOutOfTaskbar(QWidget* window);

}  // namespace memlet
