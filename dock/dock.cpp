// SPDX-License-Identifier: GPL-3.0-or-later
#include "dock/dock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "dock/dockwindow.h"
#include "dock/geometry.h"
#include "dock/slidepace.h"
#include "platform/platform.h"
#include "uikit/errorreporter.h"
#include "uikit/formcontext.h"
#include "uikit/trackbar.h"

namespace memlet {

namespace {
// One check a moment after the watch is armed, for an activation change that came while the
// toggle was still running; after that only activation changes wake the watch.
constexpr int watchSettleMs = 400;
}  // namespace

Dock::Dock(FormContext& context, DockWindow& window, QWidget* clientArea)
    : QObject(clientArea), context_(context), window_(window) {
    Panel1 = new QFrame(clientArea);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setAutoFillBackground(true);
    // The strip is all the user sees of the hidden window: give it a colour of its own.
    QPalette gripColours = Panel1->palette();
    gripColours.setColor(QPalette::Window, QColor(0x5b, 0x7d, 0xb1));
    Panel1->setPalette(gripColours);
    Panel1->setCursor(Qt::PointingHandCursor);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(watchSettleMs);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this,
            [this] { context_.errors.guard([&] { Timer1Timer(); }); });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &Dock::onActivationChanged);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &Dock::onActivationChanged);
}

Dock::~Dock() { context_.platform.screen->changed = nullptr; }

void Dock::setControls(const DockControls& controls) {
    controls_ = controls;
    if (controls_.MonitorList)
        connect(controls_.MonitorList, &QComboBox::activated, this,
                [this] { context_.errors.guard([&] { MonitorListSelect(); }); });
    context_.platform.screen->changed = [this] { context_.errors.guard([&] { followScreens(); }); };
    connect(controls_.Place, &QComboBox::activated, this,
            [this] { context_.errors.guard([&] { PlaceSelect(); }); });
    connect(controls_.FWidth, &TrackBar::mouseUp, this,
            [this] { context_.errors.guard([&] { FWidthMouseUp(); }); });
    connect(controls_.FHeight, &TrackBar::mouseUp, this,
            [this] { context_.errors.guard([&] { FHeightMouseUp(); }); });
}

int Dock::placement() const { return controls_.Place->currentIndex(); }

void Dock::setGripSide(GripSide side) {
    gripSide_ = side;
    window_.relayout();
}

// ---- sizes and placement ---------------------------------------------------------------------

QRect Dock::area() const { return context_.platform.screen->rect(); }

void Dock::readScreen() {
    context_.platform.screen->choose(
        context_.settings->readString(QStringLiteral("Screen"), QString()));
    fillMonitorList();
}

void Dock::fillMonitorList() {
    QComboBox* list = controls_.MonitorList;
    if (!list) return;
    const ScreenInfo& screen = *context_.platform.screen;
    list->clear();
    list->addItem(QStringLiteral("Основной"), QString());
    for (const Monitor& m : screen.monitors()) {
        const QSize size = m.deviceGeometry.size();
        list->addItem(QStringLiteral("%1 (%2×%3)").arg(m.name).arg(size.width()).arg(size.height()),
                      m.name);
    }
    // The choice is kept while its monitor is away: the window waits on the primary.
    if (!screen.chosenConnected())
        list->addItem(QStringLiteral("%1 (не подключён)").arg(screen.chosen()), screen.chosen());
    list->setCurrentIndex(std::max(0, list->findData(screen.chosen())));
}

void Dock::setSliderRanges() {
    const QSize screen = area().size();
    controls_.FWidth->setMaximum(screen.width());
    controls_.FHeight->setMaximum(screen.height());
    // From the designed size, not the window's: a stored size only sizes the window.
    controls_.FWidth->setMinimum(DesignedWidth);
    controls_.FHeight->setMinimum(DesignedHeight);
}

void Dock::readSizesAndPlacement() {
    ProgramSettings& settings = *context_.settings;
    controls_.FWidth->setPosition(settings.readInteger(QStringLiteral("Width"), window_.Width()));
    controls_.FHeight->setPosition(
        settings.readInteger(QStringLiteral("Height"), window_.Height()));
    const int stored = settings.readInteger(QStringLiteral("Placement"), 0);
    controls_.Place->setCurrentIndex(stored >= 0 && stored < controls_.Place->count() ? stored
                                                                                      : -1);
}

void Dock::clampWidthToScreen() {
    const int sw = area().width();
    if (sw < controls_.FWidth->position()) controls_.FWidth->setPosition(sw);
}

void Dock::applySizeFromSliders() {
    window_.setWindowSize(controls_.FWidth->position(), window_.Height());
    window_.setWindowSize(window_.Width(), controls_.FHeight->position());
}

void Dock::fitSizesToScreen() {
    // The ranges follow the monitor and the stored sizes are clamped into them as at start.
    const QSize screen = area().size();
    controls_.FWidth->setMaximum(screen.width());
    controls_.FHeight->setMaximum(screen.height());
    ProgramSettings& settings = *context_.settings;
    controls_.FWidth->setPosition(
        settings.readInteger(QStringLiteral("Width"), controls_.FWidth->position()));
    controls_.FHeight->setPosition(
        settings.readInteger(QStringLiteral("Height"), controls_.FHeight->position()));
    clampWidthToScreen();
    if (placement() >= 0 && placement() <= 3) applySizeFromSliders();
}

void Dock::place(int p, bool shown) {
    const QRect a = area();
    const int w = window_.Width(), h = window_.Height();
    const auto at = shown ? ShownPosition : HiddenPosition;
    const auto docking = at(p, a.width(), a.height(), w, h);
    if (!docking) return;
    static constexpr GripSide grips[] = {GripSide::Right, GripSide::Bottom, GripSide::Left,
                                         GripSide::Top};
    setGripSide(grips[p]);
    if (p == 0 || p == 2) {
        window_.setLeft(a.x() + *docking);
        window_.setTop(a.y() + CentredOffset(a.height(), h));
    } else {
        window_.setLeft(a.x() + CentredOffset(a.width(), w));
        window_.setTop(a.y() + *docking);
    }
}

void Dock::PlaceAtStart() { placeHiddenAt(placement()); }

void Dock::placeHiddenAt(int placement) { place(placement, false); }

void Dock::PlaceSelect() {
    const int p = placement();
    context_.settings->writeInteger(QStringLiteral("Placement"), p);
    place(p, true);
}

void Dock::MonitorListSelect() {
    const QString name = controls_.MonitorList->currentData().toString();
    context_.settings->writeString(QStringLiteral("Screen"), name);
    context_.platform.screen->choose(name);
    fillMonitorList();
    // Like a new edge: the list is used while the window is shown, and it stays shown there.
    fitSizesToScreen();
    place(placement(), true);
}

void Dock::followScreens() {
    fillMonitorList();
    fitSizesToScreen();
    place(placement(), PanelShown);
}

void Dock::FWidthMouseUp() {
    const QRect a = area();
    const int w = controls_.FWidth->position();
    switch (placement()) {
        case 0:
            window_.setWindowSize(w, window_.Height());
            break;
        case 1:
        case 3:
            window_.setWindowSize(w, window_.Height());
            window_.setLeft(a.x() + CentredOffset(a.width(), w));
            break;
        case 2:
            window_.setWindowSize(w, window_.Height());
            window_.setLeft(a.x() + a.width() - w);
            break;
        default:
            break;
    }
    context_.settings->writeInteger(QStringLiteral("Width"), w);
    window_.widget()->update();
}

void Dock::FHeightMouseUp() {
    const QRect a = area();
    const int h = controls_.FHeight->position();
    switch (placement()) {
        case 0:
        case 2:
            window_.setWindowSize(window_.Width(), h);
            window_.setTop(a.y() + CentredOffset(a.height(), h));
            break;
        case 1:
            window_.setWindowSize(window_.Width(), h);
            break;
        case 3:
            window_.setWindowSize(window_.Width(), h);
            window_.setTop(a.y() + a.height() - h);
            break;
        default:
            break;
    }
    context_.settings->writeInteger(QStringLiteral("Height"), h);
    window_.widget()->update();
}

// ---- the toggle ------------------------------------------------------------------------------

void Dock::TogglePanel(bool& shown) {
    const int p = placement();
    const QRect a = area();
    const int w = window_.Width(), h = window_.Height();
    const bool horizontal = p == 1 || p == 3;
    // The rules hold on the monitor in use: its origin is their zero.
    auto origin = [horizontal](const QRect& r) { return horizontal ? r.y() : r.x(); };
    const int coordinate = (horizontal ? window_.Top() : window_.Left()) - origin(a);
    const std::optional<int> shownAt = ShownPosition(p, a.width(), a.height(), w, h);
    auto setCoordinate = [&](const QRect& r, int value) {
        if (horizontal)
            window_.setTop(origin(r) + value);
        else
            window_.setLeft(origin(r) + value);
    };

    if (shownAt && coordinate != *shownAt) {
        // The activations of this showing count from here, the slide included: the user may
        // leave the window before the watch is armed.
        activeSinceShown_ = window_.isActiveWindow();
        AnimateShow(p);
        // The screen may have changed during the slide: the exact position is read afresh.
        const QRect now = area();
        setCoordinate(
            now, *ShownPosition(p, now.width(), now.height(), window_.Width(), window_.Height()));
        if (hooks_.FocusAfterShow) hooks_.FocusAfterShow();
        shown = true;
        emit shownChanged(true);
    } else if (shownAt) {
        hooks_.SaveNoteIfModified();
        AnimateHide(p);
        if (hooks_.hideLookPanel) hooks_.hideLookPanel();
        hooks_.UnlockNavigation();
        if (auto name = hooks_.selectedNoteName())
            context_.settings->writeString(QStringLiteral("CurrentNoteName"), *name);
        const QRect now = area();
        setCoordinate(
            now, *HiddenPosition(p, now.width(), now.height(), window_.Width(), window_.Height()));
        shown = false;
        window_.hideAndShowAgain();
        emit shownChanged(false);
    }
    if (shown && controls_.isFocusOnHotkey->isChecked())
        context_.platform.foreground->request(window_.widget());
}

void Dock::AnimateShow(int p) {
    if (controls_.isAniShow->isChecked())
        slide(p, controls_.DelayShowBar, nextShowStep, showStepMs);
}

void Dock::AnimateHide(int p) {
    if (controls_.isAniHide->isChecked())
        slide(p, controls_.DelayHideBar, nextHideStep, hideStepMs);
}

void Dock::slide(int p, TrackBar* speed, NextStep next, double stepMs) {
    const bool horizontal = p == 1 || p == 3;
    const double frameMs =
        frameIntervalMs(window_.widget()->screen() ? window_.widget()->screen()->refreshRate() : 0);
    QElapsedTimer clock;
    clock.start();
    int made = 0;
    for (;;) {
        // The steps the clock has come to are tested and made one by one, as the loop always
        // did; only the window's move waits for the end of them, once a frame.
        const int due =
            std::max(made + 1, stepsDue(static_cast<double>(clock.nsecsElapsed()) / 1e6, stepMs));
        const int from = horizontal ? window_.Top() : window_.Left();
        // The loop counts from the monitor's origin, the window lies on the whole desktop.
        const QRect a = area();
        const int origin = horizontal ? a.y() : a.x();
        int pos = from - origin;
        bool ended = false;
        for (; made < due; ++made) {
            // The step, the screen and the window are read afresh for every test: events run
            // between the moves and may change any of them.
            const int step = speed->position();
            const QSize s = area().size();
            const auto to =
                next(p, pos, step, s.width(), s.height(), window_.Width(), window_.Height());
            if (!to) {
                ended = true;
                break;
            }
            pos = *to;
        }
        if (origin + pos == from) return;  // ended before its next move
        if (horizontal)
            window_.setTop(origin + pos);
        else
            window_.setLeft(origin + pos);
        window_.processPendingEvents();
        // The caller's exact landing is a move too: it waits for the next frame like the rest.
        waitForFrame(clock, frameMs);
        if (ended) return;
    }
}

void Dock::waitForFrame(const QElapsedTimer& clock, double frameMs) {
    // Events are served while the frame runs out, as they were between the moves before.
    const double elapsedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const double next = (std::floor(elapsedMs / frameMs) + 1) * frameMs;
    const int wait = static_cast<int>(std::ceil(next - elapsedMs));
    if (wait <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(wait, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// ---- the auto-hide watch ---------------------------------------------------------------------

void Dock::setWatchEnabled(bool enabled) {
    watchEnabled_ = enabled;
    if (enabled) {
        if (window_.isActiveWindow()) activeSinceShown_ = true;
        Timer1->start();
    } else {
        Timer1->stop();
    }
}

void Dock::onActivationChanged() {
    // Followed while the watch is off too: a slide runs the events, and a leave that comes
    // during it must still count once the watch is armed.
    if (window_.isActiveWindow()) activeSinceShown_ = true;
    if (checkQueued_) return;
    // Let the change settle (a popup of ours taking over, say) within this turn of the loop.
    checkQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        checkQueued_ = false;
        context_.errors.guard([&] { Timer1Timer(); });
    });
}

void Dock::Timer1Timer() {
    if (window_.isActiveWindow()) {
        activeSinceShown_ = true;
        return;
    }
    if (!watchEnabled_) return;
    // A window that was never active since it was shown has not been left: a hot key without
    // the focus option shows it without activation, and it stays until it is toggled again.
    if (!activeSinceShown_) return;
    setWatchEnabled(false);
    hooks_.SaveNoteIfModified();
    hooks_.bringNotesTabToFront();
    TogglePanel(PanelShown);
}

}  // namespace memlet
