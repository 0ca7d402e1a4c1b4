// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QFrame;
class QTimer;
class QWidget;

namespace memlet {

class DockWindow;
struct FormContext;
template <class T>
struct Option;

// What the toggle does to the other rooms.
struct DockHooks {
    std::function<void()> SaveNoteIfModified;
    std::function<void()> hideLookPanel;
    std::function<void()> UnlockNavigation;
    // The text of the selected entry of the notes list, none without a selection.
    std::function<std::optional<QString>()> selectedNoteName;
    std::function<void()> FocusAfterShow;
    std::function<void()> bringNotesTabToFront;
    // The size sliders' limits follow the monitor: the width's, then the height's.
    std::function<void(QSize)> setSizeMaximum;
    std::function<void(QSize)> setSizeMinimum;
    // The monitors, or the choice among them, changed: the monitor list shows them again.
    std::function<void()> showMonitors;
};

// Which side of the window the grip is docked to.
enum class GripSide { Left, Top, Right, Bottom };

// The window's placement at a screen edge, the show/hide toggle with its slides, and the
// auto-hide watch.
class Dock final : public QObject {
    Q_OBJECT
  public:
    Dock(FormContext& context, DockWindow& window, QWidget* clientArea);
    ~Dock() override;

    // The other rooms, and the views of the dock's settings; the dock follows the screens from
    // here on.
    void setHooks(DockHooks hooks);

    // The strip the user clicks: all there is of the hidden window on the screen.
    QFrame* grip() const { return grip_; }
    bool PanelShown = false;

    GripSide gripSide() const { return gripSide_; }
    void setGripSide(GripSide side);

    // Start-up steps.
    void readScreen();
    void setSliderRanges();
    void readSizesAndPlacement();
    void clampWidthToScreen();
    void applySizeFromSliders();
    void PlaceAtStart();
    // The hidden position at the edge of this index of the edge list, the grip on its inner
    // side; no move for an index outside it. Needs no controls.
    void placeHiddenAt(int placement);

    void PlaceSelect();
    void MonitorListSelect();
    // A monitor came or went, changed, or another became primary: the list shows what is
    // connected, and the window lies at its edge of the monitor in use, hidden or shown.
    void followScreens();
    void FWidthMouseUp();
    void FHeightMouseUp();

    void TogglePanel(bool& shown);
    // A trigger that comes while a toggle runs (a slide serves the events between its moves,
    // a box its own) waits for its end: a second press of the key shows and hides as the user
    // meant, and Show or Hide acts on the state the slide ends in. Runs it at once otherwise.
    void whenToggleIsOver(std::function<void()> call);
    // What every trigger does: the toggle, and the watch armed exactly when it left the window
    // shown.
    void toggleAndWatch();
    // The user's call by a key (Super+N, `memlet --toggle` or `--show`): the same, and a
    // showing asks for the focus on the user's behalf from its start, so that the keys typed at
    // once go into the note.
    void toggleForUserAndWatch();
    // A click on the grip: the press asked for the focus already; the shown window keeps it
    // even when the window manager's answer comes after the slide (a loaded machine).
    void toggleForClickAndWatch();
    // Whether the window that has just been shown is to be the active window: the user gave it
    // the focus (a click, a call by key) and has not gone to another program's window since the
    // showing began.
    bool showingTakesFocus() const { return showingTakesFocus_; }
    // Whether the user went to another program's window during the last toggle's showing: the
    // focus options then ask for nothing.
    bool leftDuringShow() const { return leftDuringShow_; }
    void AnimateShow(int placement);
    void AnimateHide(int placement);

    // The auto-hide watch. Enabled by the triggers exactly when they left the window shown; it
    // wakes on activation changes (and once shortly after it is armed), never by polling, and
    // hides the window once it stops being the active one. A shown window that waits for the
    // focus it asked for looks a few times, for a second and a half at most, whether the window
    // system has given it (see focusAwaited_).
    void setWatchEnabled(bool enabled);
    bool watchEnabled() const { return watchEnabled_; }

    // The selected index of the edge list: an Edge, or no edge outside 0..3.
    int placement() const;

  signals:
    void shownChanged(bool shown);

  private:
    // The rectangle of the monitor in use, on the whole desktop.
    QRect area() const;
    // The window's rectangle at the hidden or the shown position of the edge `p`, centred
    // along it within what the panels leave free; none for an index outside 0..3.
    std::optional<QRect> docked(int p, bool shown) const;
    // There, the grip on its inner side.
    void place(int p, bool shown);
    // The size sliders and the window's size for the monitor now in use.
    void fitSizesToScreen();
    void slide(int placement, const Option<int>& step, bool toShown, double stepMs);
    // The leave watch woke: hides the window once the user has left it.
    void checkLeave();
    void waitForFrame(const QElapsedTimer& clock, double frameMs);
    void onActivationChanged();
    // Whether the user went to another program's window since the showing began.
    bool userLeftDuringShow() const;
    // The shown window waits for the focus it asked for (see focusAwaited_).
    void awaitFocus();
    void checkAwaitedFocus();
    void endFocusWait();

    struct CoverUntilLanded;

    FormContext& context_;
    DockWindow& window_;
    // What a slide covers with the picture of it, and that picture while the slide runs.
    QWidget* coverArea_ = nullptr;
    QWidget* cover_ = nullptr;
    DockHooks hooks_;
    QFrame* grip_ = nullptr;
    // Wakes the leave watch once shortly after it is armed.
    QTimer* leaveWatch_ = nullptr;
    GripSide gripSide_ = GripSide::Right;
    bool watchEnabled_ = false;
    // Whether the window was active at any moment since the toggle last began to show it.
    bool activeSinceShown_ = false;
    bool checkQueued_ = false;
    // The window system gave another program's window the focus, which Qt does not know yet.
    bool focusTaken_ = false;
    // The toggle runs for a call by the user's key, or for a click on the grip.
    bool userCall_ = false;
    bool clickCall_ = false;
    bool showingTakesFocus_ = false;
    bool leftDuringShow_ = false;
    // Another program's window that was active when the showing began, 0 for none or ours.
    unsigned long activeAtShowStart_ = 0;
    // Whether the window system named this program's window the active one at some moment of
    // the showing. Qt's word is not enough: KWin focuses the dock-type strip without making it
    // the active window, and Qt learns of a focus lost only later.
    bool activeNamedSinceShown_ = false;
    // Whether the window system took the focus from a window of the program and named another
    // program's window active at some moment of the showing: the user went there, also when
    // it is the program that was active at the start (the window manager named the strip
    // active too late to be seen).
    bool focusTakenSinceShown_ = false;
    // The shown window replaced a strip that held the focus and asked for it: the window manager
    // hands the strip's focus on to a window of its choice, and takes the new window's request
    // only later, or drops it as older than that handing on (mutter, on a loaded machine).
    // Until the window system names the shown window active, or a deadline, Qt's word that the
    // window is active is still the strip's, and the focus elsewhere is not the user's leave.
    bool focusAwaited_ = false;
    bool focusAskedAgain_ = false;
    QTimer* focusWait_ = nullptr;
    QElapsedTimer focusWaitClock_;
    // The toggles running (one, or none), and what came for after them.
    int toggling_ = 0;
    std::vector<std::function<void()>> afterToggle_;
    // The size the window was given and the smaller one the panels cut it to, while they do.
    std::optional<std::pair<QSize, QSize>> cut_;
};

}  // namespace memlet
