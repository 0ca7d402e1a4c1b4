// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <optional>

namespace memlet {

class ErrorReporter;

// Every way the program ends.
enum class EndReason {
    ExitButton,    // the user's Exit
    WindowClosed,  // the window manager closed the window (Alt+F4, a task switcher)
    SecondCopy,    // another copy holds the lock, and the user has read the warning
    Signal,        // SIGTERM, SIGINT or SIGHUP
    SessionEnd,    // the session manager ends the program (log out, shut down)
    DisplayLost,   // the X connection broke: the process ends as soon as this returns
};

// Whether someone is at the screen to read a box about the end.
inline bool endIsAttended(EndReason why) {
    return why == EndReason::ExitButton || why == EndReason::WindowClosed ||
           why == EndReason::SecondCopy;
}

// Holds a request to end until it can be carried out. A request that comes during start-up or
// inside a box's own event loop would be lost there (the box's loop takes a posted quit, the
// main loop's start clears it): it is kept here and carried out as soon as control is back in
// the main loop. A lost display cannot wait: its steps run at once.
class ProgramEnd final : public QObject {
  public:
    struct Hooks {
        // Exit's steps for the reason, ending with the request that ends the main loop. May
        // throw for the attended ends; the others log their own failures.
        std::function<void(EndReason)> run;
        // Closes any box that is up and shows none after it: nobody may be there to answer.
        std::function<void()> closeBoxes;
    };

    ProgramEnd(ErrorReporter& errors, Hooks hooks) : errors_(errors), hooks_(std::move(hooks)) {}

    // Carries the end out now when the main loop runs at its own level, otherwise remembers it.
    // An attended end carried out at once throws its error to the caller.
    void request(EndReason why);
    // Called from within the main loop once it runs.
    void mainLoopStarted();

    bool requested() const { return pending_.has_value() || done_; }
    // Exit's steps ran to their end and the main loop was told to end.
    bool done() const { return done_; }

  private:
    bool canRunNow() const;
    void runPending();
    void retryLater();

    ErrorReporter& errors_;
    Hooks hooks_;
    std::optional<EndReason> pending_;
    bool mainLoopRunning_ = false;
    int mainLoopLevel_ = 0;
    bool running_ = false;
    bool retryQueued_ = false;
    bool done_ = false;
    bool displayLostDone_ = false;
};

}  // namespace memlet
