#pragma once

#include <QObject>

class QGroupBox;
class QLabel;
class QWidget;

namespace memlet {

// The about page, with the thanks box that a click on the link opens for the rest of the run.
class AboutPage final : public QObject {
    Q_OBJECT
public:
    explicit AboutPage(QWidget* page);

    QLabel* ThLab = nullptr;
    QGroupBox* ThPan = nullptr;

    void ThLabClick();
};

}  // namespace memlet
