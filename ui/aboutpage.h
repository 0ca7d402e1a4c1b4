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

  protected:
    // A left button pressed and released on the link is a click of it.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The link gives its place to the ways to thank.
    void showThanks();

    ErrorReporter& errors_;
    QLabel* thanksLink_ = nullptr;
    QGroupBox* thanksPanel_ = nullptr;
    bool pressedOnLink_ = false;
};

}  // namespace memlet
