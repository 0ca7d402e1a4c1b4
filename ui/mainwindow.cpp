// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "dock/devicegeometry.h"
#include "dock/dock.h"
#include "dock/triggers.h"
#include "notes/view/lookpanel.h"
#include "notes/view/namepanel.h"
#include "notes/view/notespage.h"
#include "platform/instancelock.h"
#include "platform/platform.h"
#include "platform/remotecommands.h"
#include "platform/windowstate.h"
#include "settings/options.h"
#include "settings/uiface.h"
#include "ui/optionspage.h"
#include "uikit/afterfirstpaint.h"
#include "uikit/guardedconnect.h"
#include "uikit/optionbinding.h"

namespace memlet {

MainWindow::MainWindow(Platform& platform, QStringList arguments)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      platform_(platform),
      arguments_(std::move(arguments)),
      errors_(*platform.messages, this),
      context_{platform, errors_, navigation_, options_, this, {}, {}, {}, {}, {}, {}},
      end_(errors_, {[this](EndReason why) { exitSteps(why); }, [this] { closeBoxes(); }}) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("Memlet"));
    // The designed layout fits an 8-point face as narrow as MS Sans Serif; Linux has none of that
    // name, and fontconfig's fallback (DejaVu Sans) is wide enough to clip the captions.
    const QString face = QString::fromLatin1(UiFaceName);
    QFont::insertSubstitutions(face,
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    setFont(QFont(face, UiFacePoints));
    // Popup menus, a field's own edit menu and the boxes are windows of their own, which take the
    // application's font, not this window's: give them this one.
    QApplication::setFont(font());
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("body"));
    // The pages wait for the start: the strip is mapped before any text is measured (fontconfig's
    // first use alone costs as much as a whole bare window).
    dock_ = new Dock(context_, *this, body_);
    // From the strip's first map on: a click on it may come before the triggers exist.
    dock_->grip()->installEventFilter(this);
    applyGeometry();
}

MainWindow::~MainWindow() {
    FormDestroy();
    // A command still queued on the bus must not reach a window that is gone.
    if (ownsInstance_) platform_.remote->onCommand = nullptr;
    // Hidden while every room is whole: what follows a hide (a panel that closes and gives the
    // focus back) must not reach a window that is half destroyed.
    hide();
}

void MainWindow::buildPages() {
    tabs_ = new QTabWidget(body_);
    tabs_->setObjectName(QStringLiteral("PageControl1"));
    notesTab_ = new QWidget;
    notesTab_->setObjectName(QStringLiteral("NotesPage"));
    settingsTab_ = new QWidget;
    settingsTab_->setObjectName(QStringLiteral("SettingsTab"));
    tabs_->addTab(notesTab_, tr("Заметки"));
    tabs_->addTab(settingsTab_, tr("Настройки"));
    // The designed front tab is the settings tab; the show handler brings the notes forward.
    tabs_->setCurrentWidget(settingsTab_);

    optionsPage_ = new OptionsPage(context_, settingsTab_);
    optionsPage_->setMainTabs(tabs_);
    notesPage_ = new NotesPage(context_, notesModel_, notesTab_);
    triggers_ = new Triggers(context_, *dock_);
    // The floating panels lie over the tab control; the look panel, built at its first opening,
    // comes over the name panel then.
    namePanel_ = new NamePanel(context_, notesModel_, *notesPage_, body_);
    lookPanel_ = new LookPanel(context_, notesModel_, *notesPage_, body_);
    namePanel_->raise();

    notesPage_->lockWith(navigation_, tabs_);

    OptionsPage& o = *optionsPage_;
    dock_->setHooks(DockHooks{
        // A note that cannot take its text never keeps the window shown: told, and it hides.
        [this] { errors_.guard([this] { notesModel_.saveInBackground(); }); },
        [this] { lookPanel_->hidePanel(); },
        [this] { navigation_.UnlockNavigation(); },
        [this] { return selectedNoteName(); },
        [this] { FocusAfterShow(); },
        [this] { tabs_->setCurrentWidget(notesTab_); },
        [&o](QSize size) { o.setSizeMaximum(size); },
        [&o](QSize size) { o.setSizeMinimum(size); },
        [&o] { o.showMonitors(); },
    });
    connect(triggers_, &Triggers::hotkeyStateChanged, optionsPage_, &OptionsPage::showHotkeyState);
    // The strip is mapped during the start, but the window shows only once it is over: the
    // remembered note opened then takes no focus.
    context_.windowShowing = [this] { return started_ && isVisible(); };
    connect(dock_, &Dock::shownChanged, this, [this](bool shown) {
        if (shown && strip_) renewAsShownWindow();
    });
    context_.bringNotesTabToFront = [this] { tabs_->setCurrentWidget(notesTab_); };
    context_.FocusAfterShow = [this] { FocusAfterShow(); };
    bindHandlers();
    layoutBody();
    // Built under a window already on screen (the strip first), the tabs must be shown; the
    // notes tab in front first, as the settings tab builds its controls when first shown.
    if (isVisible()) FormShow();
    tabs_->setVisible(true);
}

void MainWindow::bindHandlers() {
    connectGuarded(errors_, optionsPage_, &OptionsPage::exitClicked, this,
                   [this] { bQuitClick(); });
    followCommit(errors_, options_, option::DataDir, this,
                 [this] { notesPage_->ApplyDataFolder(options_.value(option::DataDir)); });
}

// ---- start-up ------------------------------------------------------------------------------

void MainWindow::start(StartOptions options) {
    auto over = [this] {
        started_ = true;
        // Only now is the start-up over: an end asked for during it (a signal's, the
        // session's, the second copy's) is carried out from here.
        end_.mainLoopStarted();
    };
    // The strip first, on screen as fast as any window; the pages, the note and the tray icon
    // once it is drawn.
    if (showStripFirst(options.showAtStart)) {
        // Shown at once, the strip would only be replaced: the window maps once, shown.
        if (showAtOnce_) {
            startAfterStrip(options);
            QTimer::singleShot(0, this, over);
            return;
        }
        afterFirstPaint(dock_->grip(), [this, options = std::move(options), over] {
            startAfterStrip(options);
            over();
        });
        return;
    }
    // A second copy maps nothing before its warning.
    startAfterStrip(options);
    QTimer::singleShot(0, this, over);
}

void MainWindow::startAfterStrip(const StartOptions& options) {
    if (!tabs_) buildPages();
    if (options.beforeSequence) options.beforeSequence();
    FormCreate();
    offerRemoteCommands();
    if (std::exchange(showAtOnce_, false) && ownsInstance_ && !quitRequested() &&
        !options_.value(option::AnimatedShow)) {
        // The toggle without a slide puts the window at its shown place before it maps. The
        // user's call: the window takes the keys once mapped (asked for before, an unmapped
        // window's request only costs a round of the X server).
        errors_.guard([&] { dock_->toggleAndWatch(); });
        if (dock_->PanelShown) {
            // The show handler's tab in front before the map shows the tabs, not after.
            FormShow();
            mapAsShownWindow(true, 0);
            return;
        }
    }
    // A second copy that is ending shows no window.
    if (!isVisible() && !quitRequested()) show();
    if (std::exchange(earlyClick_, false)) giveEarlyClick();
    // The very first start slides the window in once: a user who started it from a menu sees
    // where it lives, also where there is no tray.
    if ((options.showAtStart || firstStart_) && ownsInstance_)
        QTimer::singleShot(0, this, [this] {
            runCommand(RemoteCommand::Show);
            // Started for the first time, from a menu as a rule: the window is the one the user
            // wants and takes the keys, and working elsewhere slides it out.
            if (firstStart_ && dock_->PanelShown) platform_.foreground->request(this);
        });
}

bool MainWindow::showStripFirst(bool showAtStart) {
    const QString exeDir = platform_.location->exeDir();
    const QString baseName = platform_.location->baseName();
    if (platform_.instanceLock->acquire(exeDir, baseName) != InstanceLock::Result::Acquired)
        return false;
    lockedEarly_ = true;
    firstStart_ = !QFileInfo::exists(settingsFilePath(exeDir, arguments_.value(0), baseName));
    // The edge and size that the sequence will give the window, read alone. A value that the
    // sequence refuses with a box is left to it: here it only keeps its default.
    int w = option::Width.fallback, h = option::Height.fallback,
        placement = option::Placement.fallback;
    try {
        const ProgramSettings settings(settingsFilePath(exeDir, arguments_.value(0), baseName));
        platform_.screen->choose(readOption(settings, option::Screen));
        auto read = [&](const Option<int>& option, int& value) {
            try {
                value = readOption(settings, option);
            } catch (const std::exception&) {
            }
        };
        read(option::Width, w);
        read(option::Height, h);
        read(option::Placement, placement);
        // Shown at the start without a slide: no strip comes before the shown window.
        showAtOnce_ = showAtStart && !readOption(settings, option::AnimatedShow);
    } catch (const std::exception&) {
    }
    // The size sliders' range: from the designed size up to the monitor.
    const QSize screen = platform_.screen->rect().size();
    setWindowSize(std::clamp(w, DesignedWidth, std::max(DesignedWidth, screen.width())),
                  std::clamp(h, DesignedHeight, std::max(DesignedHeight, screen.height())));
    dock_->placeHiddenAt(placement);
    if (!showAtOnce_) show();
    return true;
}

void MainWindow::FormCreate() {
    // A refused settings write ends the sequence where it stands; the window runs as far as it
    // was set up.
    errors_.guard([&] { startupSequence(); });
}

void MainWindow::startupSequence() {
    // Its order is the program's: a box set from a setting runs its handler, which may write,
    // and a refused write ends the sequence where it stands.
    namePanel_->moveTo(QPoint(184, 54));
    notesModel_.NoteModified = false;
    context_.ExeDir = platform_.location->exeDir();
    context_.ProgramBaseName = platform_.location->baseName();
    keepOutOfTaskbar(this, [this] { return deviceGeometry(); });
    openSettingsFile();
    singleInstanceGuard();
    dock_->readScreen();
    dock_->setSliderRanges();
    readOpacity();
    readDataFolder();
    dock_->readSizesAndPlacement();
    readSlideOptions();
    // The icon first, from its setting; its box follows the icon's state further down.
    platform_.tray->setOn(options_.read(option::TrayIcon));
    notesModel_.CurrentNote.name = options_.read(option::CurrentNoteName);
    readTriggerAndFocusOptions();
    if (options_.value(option::EnableHotkey)) triggers_->registerHotkey();
    // A note that fails to open (a bad colour in its look file, a file held by another program)
    // is reported, but the window is still sized and docked by the steps after it.
    errors_.showAndContinue([&] { notesPage_->OpenNoteAtStart(); });
    setFromStart(option::TrayIcon, platform_.tray->isOn());
    options_.setValue(option::ViewType, options_.read(option::ViewType));
    dock_->clampWidthToScreen();
    optionsPage_->applyViewStyleAtStart();
    dock_->applySizeFromSliders();
    dock_->PlaceAtStart();
    errors_.propagate([&] { optionsPage_->showAutostart(autostartClaim(platform_).ticked); });
}

void MainWindow::openSettingsFile() {
    // Nothing is read or written yet.
    context_.settings = std::make_unique<ProgramSettings>(
        settingsFilePath(context_.ExeDir, arguments_.value(0), context_.ProgramBaseName));
    options_.setFile(context_.settings.get());
    // With the notes beside the program, a note named like it would have its settings as its look.
    notesModel_.setProgramFiles(
        {context_.settings->path(),
         settingsFilePath(context_.ExeDir, QString(), context_.ProgramBaseName)});
}

void MainWindow::setFromStart(const Option<bool>& option, bool value) {
    // The handler that the change runs may fail: the sequence ends there too.
    errors_.propagate([&] { options_.setValue(option, value); });
}

void MainWindow::readOpacity() {
    errors_.propagate([&] { options_.setValue(option::Opacity, options_.read(option::Opacity)); });
    // Also when the slider kept its designed position and ran nothing.
    setWindowOpacity(options_.value(option::Opacity) / 255.0);
}

void MainWindow::readDataFolder() {
    options_.setValue(option::DataDir, options_.read(option::DataDir));
    notesModel_.setDataPath(context_.ExeDir, options_.value(option::DataDir));
}

void MainWindow::readSlideOptions() {
    options_.setValue(option::DelayShow, options_.read(option::DelayShow));
    options_.setValue(option::DelayHide, options_.read(option::DelayHide));
    setFromStart(option::AnimatedShow, options_.read(option::AnimatedShow));
    setFromStart(option::AnimatedHide, options_.read(option::AnimatedHide));
}

void MainWindow::readTriggerAndFocusOptions() {
    for (const Option<bool>* option :
         {&option::DoubleClick, &option::EnableHotkey, &option::FocusOnHotkey,
          &option::FocusOnTrayClick, &option::FocusNoteOnSelect})
        setFromStart(*option, options_.read(*option));
}

void MainWindow::singleInstanceGuard() {
    const auto lock =
        std::exchange(lockedEarly_, false)
            ? InstanceLock::Result::Acquired
            : platform_.instanceLock->acquire(context_.ExeDir, context_.ProgramBaseName);
    if (lock == InstanceLock::Result::Acquired) {
        ownsInstance_ = true;
        return;
    }
    if (lock == InstanceLock::Result::Failed) {
        // No other copy is known to run: say what went wrong and run on, unguarded.
        errors_.show(platform_.instanceLock->failure());
        return;
    }
    // The sentence for an edge the list does not hold stays away, the first text's blank kept.
    QString text = tr("Программа уже запущена! ");
    if (const auto edge = edgeFromIndex(options_.read(option::Placement))) {
        switch (*edge) {
            case Edge::Left:
                text += tr(
                    "Щелкните в левой части экрана посередине (координата 0x<середина экрана>).");
                break;
            case Edge::Top:
                text +=
                    tr("Щелкните в вверхней части экрана посередине (координата <середина "
                       "экрана>x0).");
                break;
            case Edge::Right:
                text +=
                    tr("Щелкните в правой части экрана посередине (координата <правая граница "
                       "экрана>x<середина экрана>).");
                break;
            case Edge::Bottom:
                text +=
                    tr("Щелкните в нижней части экрана посередине (координата <середина "
                       "экрана>x<нижняя граница экрана>).");
                break;
        }
    }
    const auto answer =
        platform_.messages->warning(nullptr, tr("Memlet 2: повторный запуск "), text);
    if (answer == MessageBoxes::Answer::Ok) {
        secondCopy_ = true;
        Exit(EndReason::SecondCopy);
    }
}

// ---- show, Exit, destruction -----------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event) {
    // The native window exists and is not mapped yet.
    prepareNativeWindow();
    QWidget::showEvent(event);
    if (!renewing_) errors_.guard([&] { FormShow(); });
}

void MainWindow::FormShow() {
    // Qt has no visible application window to hide again; the notes tab comes to the front.
    if (tabs_) tabs_->setCurrentWidget(notesTab_);
}

void MainWindow::bQuitClick() { Exit(EndReason::ExitButton); }

void MainWindow::runCommand(RemoteCommand command) {
    if (destroyed_) return;
    dock_->whenToggleIsOver([this, command] {
        if (destroyed_) return;
        if (command == RemoteCommand::Show && dock_->PanelShown) return;
        if (command == RemoteCommand::Hide && !dock_->PanelShown) return;
        // The user's call, by a key bound to the command as a rule: the window takes the keys.
        errors_.guard([&] { dock_->toggleForUserAndWatch(); });
    });
}

void MainWindow::offerRemoteCommands() {
    if (!ownsInstance_) return;
    RemoteCommands& remote = *platform_.remote;
    remote.onCommand = [this](RemoteCommand command) { runCommand(command); };
    // The program works without; only `memlet --toggle` cannot reach it.
    if (!remote.serve())
        std::fprintf(stderr, "memlet: memlet --toggle cannot reach this copy: %s\n",
                     qPrintable(remote.lastFailure()));
}

void MainWindow::saveForSessionEnd() {
    // Nobody is there to answer a box while the session ends: the failure goes to the log and
    // the program still ends.
    try {
        notesModel_.saveAtEnd(false);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "memlet: the note could not be saved at the end of the session: %s\n",
                     e.what());
    }
}

void MainWindow::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    try {
        if (triggers_) platform_.hotkey->unregisterHotkey(triggers_->hotkeyId);
    } catch (...) {
    }
    options_.setFile(nullptr);
    context_.settings.reset();
}

// ---- geometry --------------------------------------------------------------------------------

void MainWindow::setLeft(int left) {
    left_ = left;
    applyGeometry();
}

void MainWindow::setTop(int top) {
    top_ = top;
    applyGeometry();
}

void MainWindow::setWindowSize(int width, int height) {
    width_ = width;
    height_ = height;
    applyGeometry();
}

void MainWindow::applyGeometry() {
    const QRect logical(left_, top_, width_, height_);
    // Only the monitor in use shows the window: what lies beyond its edges, also where another
    // monitor is, is cut off.
    const QRect screen = platform_.screen->rect();
    QRect real = logical & screen;
    if (real.isEmpty()) {
        // Nothing of it on the screen: keep one pixel at the nearest screen point.
        real = QRect(std::clamp(left_, screen.left(), screen.right()),
                     std::clamp(top_, screen.top(), screen.bottom()), 1, 1);
    }
    requestedGeometry_ = real;
    setGeometry(real);
    // Qt rounds its pixels to the display's: the exact place is asked for in the display's own.
    placeNative(this, deviceGeometry());
    body_->setGeometry(logical.x() - real.x(), logical.y() - real.y(), width_, height_);
    layoutBody();
}

QRect MainWindow::deviceGeometry() const {
    const ScreenInfo& screen = *platform_.screen;
    const Monitor m = screen.current();
    const QRect logical = m.geometry, device = m.deviceGeometry;
    // Each monitor's own pixels count from its origin.
    const QRect r = requestedGeometry_.translated(-logical.topLeft());
    const Span x = deviceSpan({r.x(), r.width()}, logical.width(), device.width(), screen.scale());
    const Span y =
        deviceSpan({r.y(), r.height()}, logical.height(), device.height(), screen.scale());
    return QRect(device.x() + x.start, device.y() + y.start, x.length, y.length);
}

void MainWindow::prepareNativeWindow() {
    // Hidden, only a line of the window is on the screen: that line is a dock window, which
    // window managers leave exactly where it asks and which takes no focus.
    const bool line = requestedGeometry_.width() == 1 || requestedGeometry_.height() == 1;
    strip_ = line && markAsStrip(this);
    keepOutOfTaskbar(this, [this] { return deviceGeometry(); });
    placeNative(this, deviceGeometry());
}

void MainWindow::renewAsShownWindow() {
    // The shown window takes the focus and keeps its place as a normal window of the window
    // manager: a new native window replaces the strip (the type of a mapped window stays). It
    // carries on the focus the user gave (a click on the strip, a call by key), and leaves it
    // where the user went since, which Qt may not know yet.
    const bool takesFocus = dock_->showingTakesFocus();
    const unsigned long userStaysAt = takesFocus ? 0 : activeOtherWindow(this);
    renewing_ = true;
    hide();
    destroy(true, false);
    mapAsShownWindow(takesFocus, userStaysAt);
    renewing_ = false;
}

void MainWindow::mapAsShownWindow(bool takesFocus, unsigned long userStaysAt) {
    if (!takesFocus) {
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        mapWithoutFocus(this, userStaysAt);
    }
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    // The window manager follows the request once it has mapped the window, which it does first.
    if (takesFocus) platform_.foreground->requestForUser(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A click gives a window the focus; a dock window is not given it by the window manager,
    // so the strip asks for it.
    if (watched == dock_->grip() && event->type() == QEvent::MouseButtonPress && strip_)
        activateWindow();
    // The strip is up before the pages and the triggers: a click on it then is kept for the
    // end of the start.
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (watched == dock_->grip() && !triggers_ &&
        (press || event->type() == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return QWidget::eventFilter(watched, event);
        if (press)
            earlyPress_ = true;
        else if (std::exchange(earlyPress_, false))
            earlyClick_ = dock_->grip()->rect().contains(mouse->position().toPoint());
    }
    // Pressed while the strip was alone and released once the triggers are there (a slow
    // first start): the triggers never saw the press, and the click is the start's to give.
    if (watched == dock_->grip() && triggers_ && event->type() == QEvent::MouseButtonRelease &&
        std::exchange(earlyPress_, false)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            dock_->grip()->rect().contains(mouse->position().toPoint()))
            giveEarlyClick();
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::giveEarlyClick() {
    if (!ownsInstance_) return;
    QTimer::singleShot(0, this, [this] {
        if (!quitRequested()) errors_.guard([&] { triggers_->gripClick(); });
    });
}

void MainWindow::relayout() { layoutBody(); }

std::optional<QString> MainWindow::selectedNoteName() const {
    if (!notesPage_) return std::nullopt;
    return notesPage_->selectedName();
}

void MainWindow::FocusAfterShow() {
    notesPage_->focusEditorOrList(!notesModel_.CurrentNote.NotePath.isEmpty() && isEnabled());
}

void MainWindow::layoutBody() {
    const int w = width_, h = height_;
    constexpr int grip = 16;
    QRect gripRect, rest;
    switch (dock_->gripSide()) {
        case GripSide::Left:
            gripRect = QRect(0, 0, grip, h);
            rest = QRect(grip, 0, w - grip, h);
            break;
        case GripSide::Top:
            gripRect = QRect(0, 0, w, grip);
            rest = QRect(0, grip, w, h - grip);
            break;
        case GripSide::Right:
            gripRect = QRect(w - grip, 0, grip, h);
            rest = QRect(0, 0, w - grip, h);
            break;
        case GripSide::Bottom:
            gripRect = QRect(0, h - grip, w, grip);
            rest = QRect(0, 0, w, h - grip);
            break;
    }
    dock_->grip()->setGeometry(gripRect);
    if (tabs_) tabs_->setGeometry(rest);
}

bool MainWindow::isActiveWindow() const {
    // Our own popups, menus and message boxes over the window do not count as leaving it.
    if (QApplication::activePopupWidget()) return true;
    for (QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget())
        if (w == this) return true;
    return false;
}

void MainWindow::hideAndShowAgain() {
    const unsigned long userWentTo = activeOtherWindow(this);
    // From here until the new strip window is mapped, no window is at the strip's place.
    holdClicksForStrip(this);
    hide();
    // A window manager treats a window mapped again differently from a new one (xfwm4 keeps it
    // 29 pixels inside the right and bottom edges): show a new native window each time.
    destroy(true, false);
    // The hidden strip must not take the focus back from the window the user went to.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    mapWithoutFocus(this, userWentTo);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void MainWindow::processPendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace memlet
