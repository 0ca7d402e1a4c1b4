// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QApplication;

namespace memlet {

class TForm1;

// Hands every end that comes from outside the window to the form's Exit: SIGTERM, SIGINT and
// SIGHUP, the session manager's end, and a display that goes away (Qt's xcb plugin then calls
// exit(1) from inside the event loop). One at a time per process.
class EndRequests final : public QObject {
  public:
    EndRequests(QApplication& app, TForm1& form);
    ~EndRequests() override;

    // Who tells the form that the main loop runs: this, as soon as it does; or the caller,
    // whose start-up sequence runs from within the loop and counts as before it.
    enum class StartUp { BeforeTheLoop, InTheLoop };
    // The main loop. The form learns once it runs, so that an end asked for before (the
    // single-instance guard, a signal during a start-up box) is carried out in it.
    int exec(StartUp startUp = StartUp::BeforeTheLoop);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QApplication& app_;
    TForm1& form_;
};

}  // namespace memlet
