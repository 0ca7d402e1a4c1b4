#pragma once

#include <QObject>

class QCheckBox;
class QComboBox;
class QFrame;
class QTimer;
class QWidget;

namespace memlet {

class DockWindow;
class TrackBar;
struct FormContext;

// The options page controls that hold the dock's settings.
struct DockControls {
    QComboBox* Place = nullptr;
    TrackBar* FWidth = nullptr;
    TrackBar* FHeight = nullptr;
    TrackBar* DelayShowBar = nullptr;
    TrackBar* DelayHideBar = nullptr;
    QCheckBox* isAniShow = nullptr;
    QCheckBox* isAniHide = nullptr;
    QCheckBox* isFocusOnHotkey = nullptr;
};

// Which side of the window the grip is docked to.
enum class GripSide { Left, Top, Right, Bottom };

// The window's placement at a screen edge, the show/hide toggle with its slides, and the
// auto-hide watch.
class Dock final : public QObject {
    Q_OBJECT
public:
    Dock(FormContext& context, DockWindow& window, QWidget* clientArea);

    void setControls(const DockControls& controls) { controls_ = controls; }

    QFrame* Panel1 = nullptr;
    QTimer* Timer1 = nullptr;
    bool PanelShown = false;

    GripSide gripSide() const { return gripSide_; }
    void setGripSide(GripSide side);

private:
    FormContext& context_;
    DockWindow& window_;
    DockControls controls_;
    GripSide gripSide_ = GripSide::Right;
};

}  // namespace memlet
