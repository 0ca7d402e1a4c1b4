// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

#include "ui/tablook.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace memlet {

class AboutPage;
class TrackBar;
struct FormContext;

// The settings tab: the options page, the about page and the bottom panel with Exit. Its
// controls show the settings of the options model and set them; the rooms that act on a
// setting follow the model, not these controls. They are built when the tab is first shown:
// the model holds what they show until then.
class OptionsPage final : public QObject {
    Q_OBJECT
  public:
    OptionsPage(FormContext& context, QWidget* settingsTab);

    // Builds the tab's controls unless they are built: the tab's first showing does, and so
    // does whoever looks for a control by its name before.
    void build();
    bool built() const { return settingsTabs_ != nullptr; }

    // The main tab control whose style the tab style list sets.
    void setMainTabs(QTabWidget* tabs) { mainTabs_ = tabs; }

    // What the dock shows here: the size sliders' limits for the monitor in use, each the
    // width's first, and the monitors to choose from.
    void setSizeMaximum(QSize size);
    void setSizeMinimum(QSize size);
    void showMonitors();
    // Why the hot key does nothing, beside its box; empty when it works or is off.
    void showHotkeyState(const QString& text);

    // The tab style of ViewStyle on the main tab control; throws when a step fails.
    void ApplyViewStyle();
    // The start-up step: a failure is swallowed and the tab control shown again.
    void applyViewStyleAtStart();
    // The start-up step: the autostart box shows whether the autostart entry exists.
    void showAutostart(bool exists);

    // The step of ApplyViewStyle that sets the look; replaceable so that a failing step can be
    // tried.
    std::function<void(QTabWidget&, TabLook)> setTabLook = applyTabLook;

  signals:
    void exitClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void holdDesignedStates();
    void followOptions();
    void buildOptions(QWidget* page);
    // Runs `build` as `page` is first shown, inside the error guard.
    void buildAtFirstShow(QWidget* page, std::function<void()> build);
    void bindControls();

    // The handlers that belong to the tab itself.
    void OpValChange();
    void isAniShowClick();
    void isAniHideClick();
    void isStartUpClick();
    void applyFolder();
    // Whether the character typed into the folder field is dropped.
    bool DataDirVKeyPress(QChar typed);
    void ViewStyleSelect();

    FormContext& context_;
    QWidget* settingsTab_;
    QTabWidget* mainTabs_ = nullptr;
    // What the controls show once built.
    std::optional<QString> hotkeyText_;
    bool autostartTicked_ = false;

    QTabWidget* settingsTabs_ = nullptr;
    QWidget* optionsTab_ = nullptr;
    QWidget* aboutTab_ = nullptr;
    QWidget* bottomPanel_ = nullptr;
    QPushButton* exitButton_ = nullptr;

    TrackBar* widthSlider_ = nullptr;
    TrackBar* heightSlider_ = nullptr;
    QCheckBox* animateShowBox_ = nullptr;
    TrackBar* showStepSlider_ = nullptr;
    QCheckBox* animateHideBox_ = nullptr;
    TrackBar* hideStepSlider_ = nullptr;
    TrackBar* opacitySlider_ = nullptr;
    QComboBox* edgeList_ = nullptr;
    QComboBox* monitorList_ = nullptr;
    QComboBox* tabStyleList_ = nullptr;
    QCheckBox* trayIconBox_ = nullptr;
    QCheckBox* focusOnTrayClickBox_ = nullptr;
    QCheckBox* doubleClickBox_ = nullptr;
    QCheckBox* hotkeyBox_ = nullptr;
    QLabel* hotkeyState_ = nullptr;
    QCheckBox* focusOnHotkeyBox_ = nullptr;
    QCheckBox* focusOnSelectBox_ = nullptr;
    QCheckBox* autostartBox_ = nullptr;
    QLineEdit* dataFolderField_ = nullptr;
    QPushButton* applyFolderButton_ = nullptr;
    AboutPage* about_ = nullptr;
};

}  // namespace memlet
