// SPDX-License-Identifier: GPL-3.0-or-later
#include "dock/dock.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

#include "dock/dockwindow.h"
#include "dock/geometry.h"
#include "dock/slidepace.h"
#include "platform/platform.h"
#include "platform/windowstate.h"
#include "settings/options.h"
#include "uikit/errorreporter.h"
#include "uikit/formcontext.h"
#include "uikit/guardedconnect.h"
#include "uikit/optionbinding.h"

namespace memlet {

namespace {
// One check a moment after the watch is armed, for an activation change that came while the
// toggle was still running; after that only activation changes wake the watch.
constexpr int watchSettleMs = 400;
// How often and how long the shown window waits for the focus it asked for.
constexpr int focusWaitTickMs = 50;
constexpr int focusWaitMs = 1500;

// The window slides and docks along the top or the bottom edge: its top is the docking
// coordinate.
bool alongTopOrBottom(int placement) {
    const auto edge = edgeFromIndex(placement);
    return edge == Edge::Top || edge == Edge::Bottom;
}

// The window's content as the slide began, drawn in one piece at every move. The window's size
// changes each frame, and every change repainted each control anew (the note's scroll bar
// alone cost more than a bare window's whole move).
class SlideCover final : public QWidget {
  public:
    SlideCover(QWidget* window, QWidget* area) : QWidget(area) {
        const qreal ratio = window->devicePixelRatioF();
        // A window wholly on the screen holds its picture already: what it shows.
        QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
        const QRect inWindow(area->mapTo(window, QPoint()), area->size());
        // X11's and the offscreen store answer for a window not drawn yet (with none);
        // Wayland's hands out a buffer it does not have until the compositor has shown the
        // window once, and the read crashed.
        const QString platform = QGuiApplication::platformName();
        const QWindow* native = window->windowHandle();
        QBackingStore* store =
            (platform == QLatin1String("xcb") || platform == QLatin1String("offscreen")) &&
                    native && native->isExposed()
                ? window->backingStore()
                : nullptr;
        QPaintDevice* device = store ? store->paintDevice() : nullptr;
        if (device && device->devType() == QInternal::Image && window->rect().contains(inWindow)) {
            const auto* shown = static_cast<const QImage*>(device);
            const QRect part(inWindow.topLeft() * ratio, inWindow.size() * ratio);
            if (shown->rect().contains(part)) shot_ = QPixmap::fromImage(shown->copy(part));
        }
        if (shot_.isNull()) {
            shot_ = QPixmap(area->size() * ratio);
            QPainter(&shot_).fillRect(shot_.rect(), window->palette().brush(QPalette::Window));
            shot_.setDevicePixelRatio(ratio);
            area->render(&shot_, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        shot_.setDevicePixelRatio(ratio);
        // Opaque, so that nothing under it is painted; the clicks go through to the grip.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(area->rect());
        raise();
        show();
    }

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, shot_); }

  private:
    QPixmap shot_;
};
}  // namespace

// Until the landing is made: the cover goes, and the controls are painted as they are now.
struct Dock::CoverUntilLanded {
    explicit CoverUntilLanded(Dock& dock) : dock_(dock) {}
    ~CoverUntilLanded() { delete std::exchange(dock_.cover_, nullptr); }
    Dock& dock_;
};

Dock::Dock(FormContext& context, DockWindow& window, QWidget* clientArea)
    : QObject(clientArea), context_(context), window_(window), coverArea_(clientArea) {
    grip_ = new QFrame(clientArea);
    grip_->setObjectName(QStringLiteral("Panel1"));
    grip_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    grip_->setLineWidth(1);
    grip_->setAutoFillBackground(true);
    // The strip is all the user sees of the hidden window: give it a colour of its own.
    QPalette gripColours = grip_->palette();
    gripColours.setColor(QPalette::Window, QColor(0x5b, 0x7d, 0xb1));
    grip_->setPalette(gripColours);
    grip_->setCursor(Qt::PointingHandCursor);

    leaveWatch_ = new QTimer(this);
    leaveWatch_->setObjectName(QStringLiteral("Timer1"));
    leaveWatch_->setInterval(watchSettleMs);
    leaveWatch_->setSingleShot(true);
    connectGuarded(context_.errors, leaveWatch_, &QTimer::timeout, this, [this] { checkLeave(); });
    focusWait_ = new QTimer(this);
    focusWait_->setInterval(focusWaitTickMs);
    connectGuarded(context_.errors, focusWait_, &QTimer::timeout, this,
                   [this] { checkAwaitedFocus(); });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &Dock::onActivationChanged);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &Dock::onActivationChanged);
    // The window system's word comes before Qt's, which waits to see whether the focus comes
    // back to a window of ours.
    followFocusTakenAway([dock = QPointer<Dock>(this)] {
        if (!dock) return;
        dock->focusTaken_ = true;
        dock->focusTakenSinceShown_ = true;
        dock->onActivationChanged();
    });

    // A click at the strip's place while the new strip window waits for its map is the grip's.
    followClicksWhileStripAway([grip = QPointer<QFrame>(grip_)] {
        if (!grip) return;
        const QPointF at = QRectF(grip->rect()).center();
        const QPointF global = grip->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(grip, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(grip, &release);
    });

    Options& options = context_.options;
    ErrorReporter& errors = context_.errors;
    followCommit(errors, options, option::Placement, this, [this] { PlaceSelect(); });
    followCommit(errors, options, option::Screen, this, [this] { MonitorListSelect(); });
    followCommit(errors, options, option::Width, this, [this] { FWidthMouseUp(); });
    followCommit(errors, options, option::Height, this, [this] { FHeightMouseUp(); });
}

Dock::~Dock() { context_.platform.screen->changed = nullptr; }

void Dock::setHooks(DockHooks hooks) {
    hooks_ = std::move(hooks);
    context_.platform.screen->changed = [this] { context_.errors.guard([&] { followScreens(); }); };
}

int Dock::placement() const { return context_.options.value(option::Placement); }

void Dock::setGripSide(GripSide side) {
    gripSide_ = side;
    window_.relayout();
}

// ---- sizes and placement ---------------------------------------------------------------------

QRect Dock::area() const { return context_.platform.screen->rect(); }

void Dock::readScreen() {
    context_.platform.screen->choose(context_.options.read(option::Screen));
    if (hooks_.showMonitors) hooks_.showMonitors();
}

void Dock::setSliderRanges() {
    hooks_.setSizeMaximum(area().size());
    // From the designed size, not the window's: a stored size only sizes the window.
    hooks_.setSizeMinimum(QSize(option::Width.range.minimum, option::Height.range.minimum));
}

void Dock::readSizesAndPlacement() {
    Options& options = context_.options;
    options.setValue(option::Width, options.read(option::Width));
    options.setValue(option::Height, options.read(option::Height));
    // An index outside the list leaves it without a selection: no edge.
    options.setValue(option::Placement, options.read(option::Placement));
}

void Dock::clampWidthToScreen() {
    const int sw = area().width();
    if (sw < context_.options.value(option::Width)) context_.options.setValue(option::Width, sw);
}

void Dock::applySizeFromSliders() {
    const Options& options = context_.options;
    window_.setWindowSize(options.value(option::Width), window_.Height());
    window_.setWindowSize(window_.Width(), options.value(option::Height));
}

void Dock::fitSizesToScreen() {
    // The ranges follow the monitor and the stored sizes are clamped into them as at start;
    // without a stored size a slider keeps its place.
    hooks_.setSizeMaximum(area().size());
    Options& options = context_.options;
    for (const Option<int>* size : {&option::Width, &option::Height})
        options.setValue(*size, options.readStored(*size).value_or(options.value(*size)));
    clampWidthToScreen();
    if (edgeFromIndex(placement())) applySizeFromSliders();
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
    context_.options.write(option::Placement, p);
    place(p, true);
}

void Dock::MonitorListSelect() {
    const QString name = context_.options.value(option::Screen);
    context_.options.write(option::Screen, name);
    context_.platform.screen->choose(name);
    if (hooks_.showMonitors) hooks_.showMonitors();
    // Like a new edge: the list is used while the window is shown, and it stays shown there.
    fitSizesToScreen();
    place(placement(), true);
}

void Dock::followScreens() {
    if (hooks_.showMonitors) hooks_.showMonitors();
    fitSizesToScreen();
    place(placement(), PanelShown);
}

void Dock::FWidthMouseUp() {
    const int w = context_.options.value(option::Width);
    if (edgeFromIndex(placement())) {
        window_.setWindowSize(w, window_.Height());
        // At its shown position again, along the edge as the size asks, within the panels.
        place(placement(), true);
    }
    context_.options.write(option::Width, w);
    window_.widget()->update();
}

void Dock::FHeightMouseUp() {
    const int h = context_.options.value(option::Height);
    if (edgeFromIndex(placement())) {
        window_.setWindowSize(window_.Width(), h);
        place(placement(), true);
    }
    context_.options.write(option::Height, h);
    window_.widget()->update();
}

// ---- the toggle ------------------------------------------------------------------------------

namespace {

// Counts a toggle while it runs; the calls that waited for it run from the event loop after.
struct Toggling {
    Toggling(int& depth, std::function<void()> atEnd) : depth_(depth), atEnd_(std::move(atEnd)) {
        ++depth_;
    }
    ~Toggling() {
        if (--depth_ == 0) atEnd_();
    }
    int& depth_;
    std::function<void()> atEnd_;
};

}  // namespace

void Dock::whenToggleIsOver(std::function<void()> call) {
    if (toggling_ == 0)
        call();
    else
        afterToggle_.push_back(std::move(call));
}

void Dock::TogglePanel(bool& shown) {
    const Toggling running(toggling_, [this] {
        if (afterToggle_.empty()) return;
        // After the caller's own steps (the watch armed), in the order they came.
        QTimer::singleShot(0, this, [this] {
            for (auto& call : std::exchange(afterToggle_, {})) context_.errors.guard(call);
        });
    });
    endFocusWait();
    const int p = placement();
    const bool horizontal = alongTopOrBottom(p);
    const int coordinate = horizontal ? window_.Top() : window_.Left();
    auto docking = [horizontal](const QRect& r) { return horizontal ? r.y() : r.x(); };
    const std::optional<QRect> shownAt = docked(p, true);
    auto setCoordinate = [&](int value) {
        if (horizontal)
            window_.setTop(value);
        else
            window_.setLeft(value);
    };

    bool& left = leftDuringShow_;
    left = false;
    if (shownAt && coordinate != docking(*shownAt)) {
        // The activations of this showing count from here, the slide included: the user may
        // leave the window before the watch is armed.
        activeSinceShown_ = window_.isActiveWindow();
        const std::optional<unsigned long> atStart = activeWindowOfAnotherProgram();
        activeAtShowStart_ = atStart.value_or(0);
        activeNamedSinceShown_ = atStart && *atStart == 0;
        focusTakenSinceShown_ = false;
        if (userCall_) context_.platform.foreground->requestForUser(window_.widget());
        releaseClicksForStrip();
        {
            const CoverUntilLanded covered(*this);
            AnimateShow(p);
            // The screen may have changed during the slide: the exact position is read afresh.
            if (const auto now = docked(p, true)) setCoordinate(docking(*now));
        }
        if (hooks_.FocusAfterShow) hooks_.FocusAfterShow();
        shown = true;
        // Once the user has gone to another window, the program does not take the focus back.
        left = userLeftDuringShow();
        showingTakesFocus_ = !left && (userCall_ || clickCall_ || window_.isActiveWindow());
        emit shownChanged(true);
        if (showingTakesFocus_) awaitFocus();
    } else if (shownAt) {
        hooks_.SaveNoteIfModified();
        {
            const CoverUntilLanded covered(*this);
            AnimateHide(p);
            if (hooks_.hideLookPanel) hooks_.hideLookPanel();
            hooks_.UnlockNavigation();
            if (auto name = hooks_.selectedNoteName())
                context_.options.write(option::CurrentNoteName, *name);
            if (const auto now = docked(p, false)) setCoordinate(docking(*now));
        }
        shown = false;
        window_.hideAndShowAgain();
        emit shownChanged(false);
    }
    if (shown && !left && context_.options.value(option::FocusOnHotkey))
        context_.platform.foreground->request(window_.widget());
}

void Dock::toggleAndWatch() {
    TogglePanel(PanelShown);
    setWatchEnabled(PanelShown);
}

namespace {

// Set for one toggle, also when an error box ends it.
struct FlagForOneToggle {
    explicit FlagForOneToggle(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagForOneToggle() { flag_ = false; }
    bool& flag_;
};

}  // namespace

void Dock::toggleForUserAndWatch() {
    const FlagForOneToggle call(userCall_);
    toggleAndWatch();
}

void Dock::toggleForClickAndWatch() {
    const FlagForOneToggle call(clickCall_);
    toggleAndWatch();
}

bool Dock::userLeftDuringShow() const {
    const std::optional<unsigned long> other = activeWindowOfAnotherProgram();
    // Without the window system's word, Qt's: it is there at once where there is no X server.
    if (!other) return activeSinceShown_ && !window_.isActiveWindow();
    if (*other == 0) return false;
    // Gone from the window, or from one other program to another.
    return activeNamedSinceShown_ || focusTakenSinceShown_ || *other != activeAtShowStart_;
}

void Dock::AnimateShow(int p) {
    if (context_.options.value(option::AnimatedShow)) slide(p, option::DelayShow, true, showStepMs);
}

void Dock::AnimateHide(int p) {
    if (context_.options.value(option::AnimatedHide))
        slide(p, option::DelayHide, false, hideStepMs);
}

void Dock::slide(int p, const Option<int>& speed, bool toShown, double stepMs) {
    const bool horizontal = alongTopOrBottom(p);
    const double frameMs =
        frameIntervalMs(window_.widget()->screen() ? window_.widget()->screen()->refreshRate() : 0);
    QElapsedTimer clock;
    clock.start();
    if (!cover_) cover_ = new SlideCover(window_.widget(), coverArea_);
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
            const int step = context_.options.value(speed);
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
        // At the strip's place: a click there is the strip's, also before the strip's window is
        // mapped.
        if (ended && !toShown) holdClicksForStrip(window_.widget());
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

void Dock::awaitFocus() {
    const std::optional<bool> named = namedActive(window_.widget());
    if (!named || *named) return;
    focusAwaited_ = true;
    focusAskedAgain_ = false;
    activeSinceShown_ = false;
    focusWaitClock_.start();
    focusWait_->start();
}

void Dock::checkAwaitedFocus() {
    if (!focusAwaited_) return;
    const std::optional<bool> named = namedActive(window_.widget());
    if (named && *named) {
        endFocusWait();
        activeSinceShown_ = true;
        activeNamedSinceShown_ = true;
        return;
    }
    // Never given: the window stays, as one shown without activation, until toggled.
    if (!named || focusWaitClock_.elapsed() >= focusWaitMs) {
        endFocusWait();
        return;
    }
    // Asked once more with the time of now, once the window manager has mapped the window:
    // that is after its handing on.
    const QWindow* handle = window_.widget()->windowHandle();
    if (!focusAskedAgain_ && handle && handle->isExposed()) {
        focusAskedAgain_ = true;
        context_.platform.foreground->requestForUser(window_.widget());
    }
}

void Dock::endFocusWait() {
    focusAwaited_ = false;
    focusWait_->stop();
}

void Dock::setWatchEnabled(bool enabled) {
    watchEnabled_ = enabled;
    if (enabled) {
        if (window_.isActiveWindow() && !focusAwaited_) activeSinceShown_ = true;
        leaveWatch_->start();
    } else {
        leaveWatch_->stop();
    }
}

void Dock::onActivationChanged() {
    // Followed while the watch is off too: a slide runs the events, and a leave that comes
    // during it must still count once the watch is armed.
    if (window_.isActiveWindow() && !focusAwaited_) {
        activeSinceShown_ = true;
        const std::optional<unsigned long> other = activeWindowOfAnotherProgram();
        if (other && *other == 0) activeNamedSinceShown_ = true;
    }
    if (checkQueued_) return;
    // Let the change settle (a popup of ours taking over, say) within this turn of the loop.
    checkQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        checkQueued_ = false;
        context_.errors.guard([&] { checkLeave(); });
    });
}

void Dock::checkLeave() {
    const bool taken = std::exchange(focusTaken_, false);
    if (focusAwaited_) {
        // The shown window had the focus and lost it to another program: the user went there.
        if (!taken) return;
        endFocusWait();
        activeSinceShown_ = true;
    }
    if (window_.isActiveWindow() && !taken) {
        activeSinceShown_ = true;
        return;
    }
    // A hide that runs already is the leave's own end.
    if (!watchEnabled_ || toggling_) return;
    // A window that was never active since it was shown has not been left: a hot key without
    // the focus option shows it without activation, and it stays until it is toggled again.
    if (!activeSinceShown_) return;
    setWatchEnabled(false);
    hooks_.SaveNoteIfModified();
    hooks_.bringNotesTabToFront();
    TogglePanel(PanelShown);
}

}  // namespace memlet
