// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "dock/dockwindow.h"
#include "dock/geometry.h"
#include "notes/model/notesmodel.h"
#include "settings/options.h"
#include "ui/programend.h"
#include "uikit/errorreporter.h"
#include "uikit/formcontext.h"
#include "uikit/navigation.h"

class QTabWidget;

namespace memlet {

class Dock;
class LookPanel;
class NamePanel;
class NotesPage;
class OptionsPage;
class Triggers;
struct Platform;
enum class RemoteCommand;

// How the main window starts.
struct StartOptions {
    // Shown once started (`memlet --show` with no copy running).
    bool showAtStart = false;
    // Runs once the pages exist, before the start-up sequence (the program's icon).
    std::function<void()> beforeSequence;
};

// The main window. It composes the rooms, owns the start-up sequence, the show handler, Exit
// and the destruction steps. Its geometry is logical: hidden, it lies almost wholly off
// screen; the real window is the part of it on the screen, with the content shifted inside.
class MainWindow final : public QWidget, public DockWindow {
    Q_OBJECT
  public:
    // `arguments` are the command-line arguments after the program name. Builds the grip only:
    // start() builds the rest.
    MainWindow(Platform& platform, QStringList arguments);
    ~MainWindow() override;

    // The one way the window starts, for the program and its tests alike. The copy that takes
    // the single-instance lock maps its hidden strip at once and builds the pages, runs the
    // start-up sequence and offers its commands once the strip is drawn, from within the event
    // loop; a second copy maps nothing and runs the sequence (its warning) at once. Either way
    // the start is over, and an end asked for during it is carried out, in the event loop.
    void start(StartOptions options = {});
    // Whether the start has run to its end.
    bool started() const { return started_; }

    void FormShow();
    void FormDestroy();
    void bQuitClick();

    // The one way the program ends, whatever asks for it (the Exit button, the window manager,
    // a signal, the session, a lost display, the single-instance guard): Exit's steps that fit
    // the reason, then the end of the main loop. Asked for before the main loop runs or while a
    // box is up, it is kept and carried out as soon as control is back in the main loop. The
    // attended ends throw their errors (the program then goes on); the others log them.
    void Exit(EndReason why);
    // Whether the end of the program was asked for (and not refused by an error).
    bool quitRequested() const { return end_.requested(); }
    // Whether Exit's steps ran to their end.
    bool ended() const { return end_.done(); }
    // Whether this copy holds the single-instance lock: it alone serves other processes.
    bool ownsInstance() const { return ownsInstance_; }
    // A command from another process (`memlet --toggle`): the hot key's toggle; Show and Hide
    // toggle only from the other state.
    void runCommand(RemoteCommand command);
    // The save point for an end of the session (log out, SIGTERM): the text is not lost.
    void saveForSessionEnd();

    // DockWindow: the logical geometry.
    int Left() const override { return left_; }
    int Top() const override { return top_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void setLeft(int left) override;
    void setTop(int top) override;
    void setWindowSize(int width, int height) override;
    bool isActiveWindow() const override;
    void hideAndShowAgain() override;
    void processPendingEvents() override;
    QWidget* widget() override { return this; }
    void relayout() override;

    // Gives the focus to the editor when a note is current, to the notes list otherwise.
    void FocusAfterShow();
    std::optional<QString> selectedNoteName() const;

    FormContext& context() { return context_; }
    NotesModel& notesModel() { return notesModel_; }
    NotesPage& notesPage() { return *notesPage_; }
    NamePanel& namePanel() { return *namePanel_; }
    LookPanel& lookPanel() { return *lookPanel_; }
    Dock& dock() { return *dock_; }
    Triggers& triggers() { return *triggers_; }
    OptionsPage& optionsPage() { return *optionsPage_; }

    QWidget* body() const { return body_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Takes the lock and maps the hidden strip, unless the window is to be shown at once.
    bool showStripFirst(bool showAtStart);
    void startAfterStrip(const StartOptions& options);
    void FormCreate();
    void offerRemoteCommands();
    void buildPages();
    void bindHandlers();
    void startupSequence();
    // The start-up sequence's steps that take more than a line, in its order.
    void openSettingsFile();
    void singleInstanceGuard();
    void readOpacity();
    void readDataFolder();
    void readSlideOptions();
    void readTriggerAndFocusOptions();
    // A box's setting set by the sequence: the handler it runs ends the sequence on an error.
    void setFromStart(const Option<bool>& option, bool value);
    void exitSteps(EndReason why);
    void closeBoxes();
    void applyGeometry();
    void layoutBody();
    QRect deviceGeometry() const;
    void prepareNativeWindow();
    void renewAsShownWindow();
    // A click on the strip that came before the triggers, given to them from the event loop.
    void giveEarlyClick();
    // Maps the window at its shown place, taking the focus or leaving it at `userStaysAt`.
    void mapAsShownWindow(bool takesFocus, unsigned long userStaysAt);

    Platform& platform_;
    QStringList arguments_;
    ErrorReporter errors_;
    Navigation navigation_;
    Options options_;
    FormContext context_;
    NotesModel notesModel_;
    ProgramEnd end_;

    QWidget* body_ = nullptr;
    // The two main tabs, "Заметки" and "Настройки", and their tab control.
    QTabWidget* tabs_ = nullptr;
    QWidget* notesTab_ = nullptr;
    QWidget* settingsTab_ = nullptr;
    NotesPage* notesPage_ = nullptr;
    NamePanel* namePanel_ = nullptr;
    LookPanel* lookPanel_ = nullptr;
    Dock* dock_ = nullptr;
    Triggers* triggers_ = nullptr;
    OptionsPage* optionsPage_ = nullptr;

    int left_ = 291;
    int top_ = 65;
    int width_ = DesignedWidth;
    int height_ = DesignedHeight;
    QRect requestedGeometry_;
    // The guard sent this copy away: it holds nothing of the user's and writes nothing at its end.
    bool secondCopy_ = false;
    bool ownsInstance_ = false;
    // The native window is the hidden strip (a dock window), not the shown window.
    bool strip_ = false;
    bool renewing_ = false;
    // The lock taken before the strip was mapped; the sequence's guard then takes it from here.
    bool lockedEarly_ = false;
    // A press and a click on the strip before the triggers were built.
    bool earlyPress_ = false;
    bool earlyClick_ = false;
    bool destroyed_ = false;
    bool started_ = false;
    // No settings file was there before this start.
    bool firstStart_ = false;
    // Shown at the start without a slide (`memlet --show` with the slide in turned off): the
    // window maps once, at its shown place, with no strip before it.
    bool showAtOnce_ = false;
};

}  // namespace memlet
