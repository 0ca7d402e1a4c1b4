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

std::optional<QRect> Dock::docked(int p, bool shown) const {
    const QRect a = area();
    const QRect free = context_.platform.screen->workArea().translated(-a.topLeft());
    QSize want(window_.Width(), window_.Height());
    // A window cut to the panels keeps the size it was given, for when they go.
    if (cut_ && want == cut_->second) want = cut_->first;
    const auto box =
        dockedBox(p, shown, a.width(), a.height(),
                  {free.x(), free.y(), free.width(), free.height()}, want.width(), want.height());
    if (!box) return std::nullopt;
    return QRect(a.x() + box->left, a.y() + box->top, box->width, box->height);
}

void Dock::place(int p, bool shown) {
    const QSize given(window_.Width(), window_.Height());
    const QSize want = cut_ && given == cut_->second ? cut_->first : given;
    const std::optional<QRect> at = docked(p, shown);
    if (!at) return;
    static constexpr GripSide grips[] = {GripSide::Right, GripSide::Bottom, GripSide::Left,
                                         GripSide::Top};
    setGripSide(grips[p]);
    if (at->size() != want)
        cut_ = std::pair{want, at->size()};
    else
        cut_.reset();
    if (at->size() != given) window_.setWindowSize(at->width(), at->height());
    window_.setLeft(at->x());
    window_.setTop(at->y());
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
    const int w = controls_.FWidth->position();
    if (placement() >= 0 && placement() <= 3) {
        window_.setWindowSize(w, window_.Height());
        // At its shown position again, along the edge as the size asks, within the panels.
        place(placement(), true);
    }
    context_.settings->writeInteger(QStringLiteral("Width"), w);
    window_.widget()->update();
}

void Dock::FHeightMouseUp() {
    const int h = controls_.FHeight->position();
    if (placement() >= 0 && placement() <= 3) {
        window_.setWindowSize(window_.Width(), h);
        place(placement(), true);
    }
    context_.settings->writeInteger(QStringLiteral("Height"), h);
    window_.widget()->update();
}

// ---- the toggle ------------------------------------------------------------------------------

void Dock::TogglePanel(bool& shown) {
    const int p = placement();
    const bool horizontal = p == 1 || p == 3;
    const int coordinate = horizontal ? window_.Top() : window_.Left();
    auto docking = [horizontal](const QRect& r) { return horizontal ? r.y() : r.x(); };
    const std::optional<QRect> shownAt = docked(p, true);
    auto setCoordinate = [&](int value) {
        if (horizontal)
            window_.setTop(value);
        else
            window_.setLeft(value);
    };

    if (shownAt && coordinate != docking(*shownAt)) {
        // The activations of this showing count from here, the slide included: the user may
        // leave the window before the watch is armed.
        activeSinceShown_ = window_.isActiveWindow();
        AnimateShow(p);
        // The screen may have changed during the slide: the exact position is read afresh.
        if (const auto now = docked(p, true)) setCoordinate(docking(*now));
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
        if (const auto now = docked(p, false)) setCoordinate(docking(*now));
        shown = false;
        window_.hideAndShowAgain();
        emit shownChanged(false);
    }
    if (shown && controls_.isFocusOnHotkey->isChecked())
        context_.platform.foreground->request(window_.widget());
}

void Dock::AnimateShow(int p) {
    if (controls_.isAniShow->isChecked()) slide(p, controls_.DelayShowBar, true, showStepMs);
}

void Dock::AnimateHide(int p) {
    if (controls_.isAniHide->isChecked()) slide(p, controls_.DelayHideBar, false, hideStepMs);
}

void Dock::slide(int p, TrackBar* speed, bool toShown, double stepMs) {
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
        int pos = from;
        bool ended = false;
        for (; made < due; ++made) {
            // The step, the screen, its panels and the window are read afresh for every test:
            // events run between the moves and may change any of them.
            const int step = speed->position();
            const std::optional<QRect> target = docked(p, toShown);
            if (!target) return;
            const int to = horizontal ? target->y() : target->x();
            const auto next =
                toShown ? nextShowStepTo(p, pos, step, to) : nextHideStepTo(p, pos, step, to);
            if (!next) {
                ended = true;
                break;
            }
            pos = *next;
        }
        if (pos == from) return;  // ended before its next move
        if (horizontal)
            window_.setTop(pos);
        else
            window_.setLeft(pos);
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
