// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/endrequests.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdlib>

#include "ui/mainwindow.h"

namespace memlet {
namespace {

MainWindow* formToSave = nullptr;
QtMessageHandler nextMessageHandler = nullptr;
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto n = ::write(signalPipe[1], &byte, 1);
}

// The save needs no display. It runs once, on the window's own thread only; elsewhere touching
// the editor would race with it.
void displayLost() {
    if (!formToSave || QThread::currentThread() != formToSave->thread()) return;
    formToSave->Exit(EndReason::DisplayLost);
}

// Qt says why it is about to call exit(1): "The X11 connection broke (error N). Did the X11
// server die?" from the event loop, "The X11 connection broke: ..." from Xlib's I/O error
// handler. At that point every object is still alive.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (nextMessageHandler) nextMessageHandler(type, context, message);
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke")))
        displayLost();
}

}  // namespace

EndRequests::EndRequests(QApplication& app, MainWindow& form) : app_(app), form_(form) {
    // The program ends through Exit alone, not when its last window closes.
    app.setQuitOnLastWindowClosed(false);
    app.installEventFilter(this);
    // A log-out asks for the data first; the session may still be cancelled after it.
    connect(&app, &QGuiApplication::commitDataRequest, &form,
            [&form](QSessionManager&) { form.saveForSessionEnd(); });

    if (signalPipe[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
    }
    if (signalPipe[0] >= 0) {
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, &form, [&form] {
            char byte;
            [[maybe_unused]] auto n = ::read(signalPipe[0], &byte, 1);
            form.Exit(EndReason::Signal);
        });
    }

    formToSave = &form;
    nextMessageHandler = qInstallMessageHandler(onMessage);
    // Any other exit() from inside the program (an X library's own I/O error handler) still
    // saves; after main has returned there is no form any more and this does nothing.
    static const bool atExitHooked = std::atexit(displayLost) == 0;
    Q_UNUSED(atExitHooked);
}

EndRequests::~EndRequests() {
    formToSave = nullptr;
    qInstallMessageHandler(nextMessageHandler);
    nextMessageHandler = nullptr;
}

int EndRequests::exec() { return app_.exec(); }

bool EndRequests::eventFilter(QObject* watched, QEvent* event) {
    // The session manager ends the program with a quit event (and anyone else who calls
    // quit()): left to Qt, a box's loop would take it, or it would close the windows and leave
    // the process running. The program's own end leaves the loop without one.
    if (event->type() == QEvent::Quit && watched == &app_) {
        form_.Exit(EndReason::SessionEnd);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace memlet
