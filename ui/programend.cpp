// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/programend.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "uikit/errorreporter.h"

namespace memlet {
namespace {

// A later request replaces a pending one that does less: an end nobody watches must not wait
// for a box that a watched one would have shown.
int weight(EndReason why) {
    switch (why) {
        case EndReason::SecondCopy:
            return 0;
        case EndReason::ExitButton:
        case EndReason::WindowClosed:
            return 1;
        case EndReason::Signal:
        case EndReason::SessionEnd:
            return 2;
        case EndReason::DisplayLost:
            return 3;
    }
    return 0;
}

}  // namespace

void ProgramEnd::request(EndReason why) {
    if (done_) return;
    if (why == EndReason::DisplayLost) {
        // The process ends when this returns, wherever it was: no waiting, no second time.
        if (displayLostDone_) return;
        displayLostDone_ = true;
        hooks_.run(why);
        done_ = true;
        return;
    }
    if (!pending_ || weight(why) > weight(*pending_)) pending_ = why;
    if (!endIsAttended(why) && hooks_.closeBoxes) hooks_.closeBoxes();
    if (!canRunNow()) {
        retryLater();
        return;
    }
    const EndReason now = *pending_;
    pending_.reset();
    running_ = true;
    try {
        hooks_.run(now);
    } catch (...) {
        running_ = false;
        throw;  // an attended end: its caller's guard shows the error and the program goes on
    }
    running_ = false;
    done_ = true;
    if (mainLoopLevel_ > 0) QCoreApplication::exit(0);
}

void ProgramEnd::mainLoopStarted() {
    mainLoopRunning_ = true;
    // The main loop is the outermost one; a test drives the window without one (level 0).
    mainLoopLevel_ = std::min(QThread::currentThread()->loopLevel(), 1);
    runPending();
}

bool ProgramEnd::canRunNow() const {
    // Inside a box's own loop the handler that opened the box has not finished yet; during
    // start-up there is no main loop to end.
    return mainLoopRunning_ && !running_ && QThread::currentThread()->loopLevel() <= mainLoopLevel_;
}

void ProgramEnd::runPending() {
    retryQueued_ = false;
    if (!pending_ || done_) return;
    if (!canRunNow()) {
        retryLater();
        return;
    }
    const EndReason why = *pending_;
    errors_.guard([&] { request(why); });
}

void ProgramEnd::retryLater() {
    if (!mainLoopRunning_ || retryQueued_) return;
    retryQueued_ = true;
    // Polled, not posted at once: a box's loop would only hand it back again and again.
    QTimer::singleShot(10, this, [this] { runPending(); });
}

}  // namespace memlet
