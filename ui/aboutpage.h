// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QGroupBox;
class QLabel;
class QWidget;

namespace memlet {

class ErrorReporter;

// The about page, with the thanks box that a click on the link opens for the rest of the run.
class AboutPage final : public QObject {
    Q_OBJECT
  public:
    AboutPage(ErrorReporter& errors, QWidget* page);

    QLabel* ThLab = nullptr;
    QGroupBox* ThPan = nullptr;

    void ThLabClick();

  protected:
    // A left button pressed and released on ThLab is a click of the link.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ErrorReporter& errors_;
    bool pressedOnLink_ = false;
};

}  // namespace memlet
