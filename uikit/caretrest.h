// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

class QCoreApplication;

namespace memlet {

// Stops the text caret blinking after a while without input and starts it again at the next key
// or click, as GTK programs do: a blinking caret wakes the program twice a second for as long as
// the window is shown, and a note may stay shown for hours. The caret stays drawn meanwhile.
class CaretRest final : public QObject {
    Q_OBJECT
  public:
    explicit CaretRest(QCoreApplication& app,
                       std::chrono::milliseconds after = std::chrono::seconds(10));

    bool resting() const { return resting_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void rest();
    void wake();

    QTimer idle_;
    int flashTime_ = 0;
    bool resting_ = false;
};

}  // namespace memlet
