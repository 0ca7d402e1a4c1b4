// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QApplication;

namespace memlet {

class MainWindow;

// Hands every end that comes from outside the window to the form's Exit: SIGTERM, SIGINT and
// SIGHUP, the session manager's end, and a display that goes away (Qt's xcb plugin then calls
// exit(1) from inside the event loop). One at a time per process.
class EndRequests final : public QObject {
  public:
    EndRequests(QApplication& app, MainWindow& form);
    ~EndRequests() override;

    // The main loop, in which the window's start ends.
    int exec();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QApplication& app_;
    MainWindow& form_;
};

}  // namespace memlet
