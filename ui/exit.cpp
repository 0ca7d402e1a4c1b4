// SPDX-License-Identifier: GPL-3.0-or-later
// Exit and every other way the main window ends the program.
#include <QApplication>
#include <QCloseEvent>
#include <cstdio>
#include <exception>

#include "dock/dock.h"
#include "platform/platform.h"
#include "settings/options.h"
#include "ui/mainwindow.h"

namespace memlet {

void MainWindow::Exit(EndReason why) { end_.request(why); }

void MainWindow::exitSteps(EndReason why) {
    // Before the start-up made the settings file there is nothing to store or save.
    if (secondCopy_ || !context_.settings) return;
    const bool attended = endIsAttended(why);
    // Nobody answers a box at a signal, a log-out or a lost display: a failure goes to the log
    // and the end goes on.
    auto step = [&](const char* what, auto&& action) {
        if (attended) {
            action();
            return;
        }
        try {
            action();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "memlet: %s at the end: %s\n", what, e.what());
        } catch (...) {
            std::fprintf(stderr, "memlet: %s at the end\n", what);
        }
    };
    step("the note's name could not be stored", [&] {
        if (auto name = selectedNoteName()) options_.write(option::CurrentNoteName, *name);
    });
    // The slide needs the display and someone to watch it.
    if (attended) dock_->AnimateHide(dock_->placement());
    step("the note could not be saved", [&] { notesModel_.saveAtEnd(attended); });
}

void MainWindow::closeBoxes() {
    platform_.messages->closeAll();
    // A menu or a drop-down list open at the end runs a loop of its own too.
    for (int i = 0; i < 8; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup) break;
        popup->close();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Only the window manager closes this window (Alt+F4, _NET_CLOSE_WINDOW, a task switcher's
    // close button); the program's own end leaves the main loop without a close. A window that
    // merely vanished would leave the program running without a strip and its text unsaved:
    // the user means Exit.
    event->ignore();
    errors_.guard([&] { Exit(EndReason::WindowClosed); });
}

}  // namespace memlet
