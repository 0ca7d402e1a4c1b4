// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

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

// The settings tab: the options page, the about page and the bottom panel with Exit.
class OptionsPage final : public QObject {
    Q_OBJECT
  public:
    OptionsPage(FormContext& context, QWidget* settingsTab);

    QTabWidget* SettsTabs = nullptr;
    QWidget* WindowSettings = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* bQuit = nullptr;

    TrackBar* FWidth = nullptr;
    TrackBar* FHeight = nullptr;
    QCheckBox* isAniShow = nullptr;
    TrackBar* DelayShowBar = nullptr;
    QCheckBox* isAniHide = nullptr;
    TrackBar* DelayHideBar = nullptr;
    TrackBar* OpVal = nullptr;
    QComboBox* Place = nullptr;
    QComboBox* MonitorList = nullptr;
    QComboBox* ViewStyle = nullptr;
    QCheckBox* isTrayIcon = nullptr;
    QCheckBox* isFocusOnTrayClick = nullptr;
    QCheckBox* isDblClick = nullptr;
    QCheckBox* isEnableHotkey = nullptr;
    QLabel* hotkeyState = nullptr;
    QCheckBox* isFocusOnHotkey = nullptr;
    QCheckBox* isFocusOnSelectNote = nullptr;
    QCheckBox* isStartUp = nullptr;
    QLineEdit* DataDirV = nullptr;
    QPushButton* Button1 = nullptr;
    AboutPage* About = nullptr;

    // The handlers that belong to the tab itself.
    void OpValChange();
    void OpValMouseUp();
    void isAniShowClick();
    void isAniHideClick();
    void DelayShowBarMouseUp();
    void DelayHideBarMouseUp();
    void isFocusOnHotkeyClick();
    void isFocusOnTrayClickClick();
    void isFocusOnSelectNoteClick();
    void isStartUpClick();
    // Whether the character typed into DataDirV is dropped.
    bool DataDirVKeyPress(QChar typed);
    // The tab style of ViewStyle on the main tab control; throws when a step fails.
    void ApplyViewStyle();
    void ViewStyleSelect();
    // The start-up step: a failure is swallowed and the tab control shown again.
    void applyViewStyleAtStart();

    // The main tab control whose style ViewStyle sets.
    QTabWidget* mainTabs = nullptr;
    // The step of ApplyViewStyle that sets the look; replaceable so that a failing step can be
    // tried.
    std::function<void(QTabWidget&, TabLook)> setTabLook = applyTabLook;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildOptions(QWidget* page);
    void bindHandlers();

    FormContext& context_;
};

}  // namespace memlet
