// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>
#include <utility>

class QWidget;

namespace memlet {

class MessageBoxes;

// The application's error box, and the guard that every handler entry runs through: an error
// ends the handler, its message is shown with a full stop added, and the program goes on.
class ErrorReporter final {
  public:
    ErrorReporter(MessageBoxes& boxes, QWidget* owner) : boxes_(boxes), owner_(owner) {}

    void show(const QString& message);
    // The same text in a box that takes neither the focus nor the keys.
    void notify(const QString& message);

    // Runs `handler`; returns false when it ended with an error (already shown).
    // A handler run by another one (a check box set by the start-up sequence) must not lose its
    // error to its own guard: the nested guard keeps it, and the outer handler picks it up with
    // rethrowPending() after the change that ran the nested one.
    template <class F>
    bool guard(F&& handler) noexcept {
        ++depth_;
        try {
            std::forward<F>(handler)();
            --depth_;
            if (depth_ == 0 && pending_) showPending();
            return true;
        } catch (...) {
            --depth_;
            if (depth_ > 0) {
                if (!pending_) pending_ = std::current_exception();
                return false;
            }
            pending_ = std::current_exception();
            showPending();
        }
        return false;
    }

    // Runs a step whose failure ends only that step: its error is shown at once, even inside
    // another handler, and the caller goes on.
    template <class F>
    bool showAndContinue(F&& step) noexcept {
        try {
            std::forward<F>(step)();
            return true;
        } catch (...) {
            std::exception_ptr outer = std::exchange(pending_, std::current_exception());
            showPending();
            pending_ = outer;
        }
        return false;
    }

    // Throws the error that a nested handler ended with, if any.
    void rethrowPending();

    // Sets a control from a handler: the control's own handler runs, and its error ends the
    // calling handler too.
    template <class F>
    void propagate(F&& change) {
        std::forward<F>(change)();
        rethrowPending();
    }

    static QString title() { return QStringLiteral("Memlet2"); }

  private:
    void showNoexcept(const char* what) noexcept;
    void showPending() noexcept;

    int depth_ = 0;
    std::exception_ptr pending_;

    MessageBoxes& boxes_;
    QWidget* owner_;
};

}  // namespace memlet
