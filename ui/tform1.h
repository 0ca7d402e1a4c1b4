// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

#include "dock/dockwindow.h"
#include "form/errorreporter.h"
#include "form/formcontext.h"
#include "form/navigation.h"
#include "notes/model/notesmodel.h"
#include "ui/programend.h"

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

// The main window. It composes the rooms, owns the start-up sequence, the show handler, Exit
// and the destruction steps. Its geometry is logical: hidden, it lies almost wholly off
// screen; the real window is the part of it on the screen, with the content shifted inside.
class TForm1 final : public QWidget, public DockWindow {
    Q_OBJECT
  public:
    // When the pages (every control but the grip) are built: with the window, or only by
    // FormCreate, so that showStripFirst maps the strip before any of them.
    enum class Pages { WithTheWindow, AtFormCreate };
    // `arguments` are the command-line arguments after the program name.
    TForm1(Platform& platform, QStringList arguments, Pages pages = Pages::WithTheWindow);
    ~TForm1() override;

    // Maps the hidden strip at once, at the edge and size the settings file holds, and builds
    // nothing else: the first thing a user can see appears as fast as any window can. Takes the
    // single-instance lock first and maps nothing when another copy holds it (its warning comes
    // before any window, as ever); reads files and writes none. Returns whether it mapped the
    // strip. FormCreate then builds the rest and runs the start-up sequence.
    bool showStripFirst();
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void bQuitClick();

    // The one way the program ends, whatever asks for it (the Exit button, the window manager,
    // a signal, the session, a lost display, the single-instance guard): Exit's steps that fit
    // the reason, then the end of the main loop. Asked for before the main loop runs or while a
    // box is up, it is kept and carried out as soon as control is back in the main loop. The
    // attended ends throw their errors (the program then goes on); the others log them.
    void Exit(EndReason why);
    // Called from within the main loop once it runs.
    void mainLoopStarted() { end_.mainLoopStarted(); }
    // Whether the end of the program was asked for (and not refused by an error).
    bool quitRequested() const { return end_.requested(); }
    // Whether Exit's steps ran to their end.
    bool ended() const { return end_.done(); }
    // Whether this copy holds the single-instance lock: it alone serves other processes.
    bool ownsInstance() const { return ownsInstance_; }
    // A command from another process (`memlet --toggle`): the hot key's toggle; Show and Hide
    // toggle only from the other state.
    void runCommand(RemoteCommand command);
    // After start-up: the copy that holds the lock takes commands from other processes.
    void offerRemoteCommands();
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
    QTabWidget* PageControl1 = nullptr;
    QWidget* NotesPageTab = nullptr;
    QWidget* SettingsTab = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildPages();
    void bindHandlers();
    void startupSequence();
    void singleInstanceGuard();
    void exitSteps(EndReason why);
    void closeBoxes();
    void applyGeometry();
    void layoutBody();
    QRect deviceGeometry() const;
    void prepareNativeWindow();
    void renewAsShownWindow();

    Platform& platform_;
    QStringList arguments_;
    ErrorReporter errors_;
    Navigation navigation_;
    FormContext context_;
    NotesModel notesModel_;
    ProgramEnd end_;

    QWidget* body_ = nullptr;
    NotesPage* notesPage_ = nullptr;
    NamePanel* namePanel_ = nullptr;
    LookPanel* lookPanel_ = nullptr;
    Dock* dock_ = nullptr;
    Triggers* triggers_ = nullptr;
    OptionsPage* optionsPage_ = nullptr;

    int left_ = 291;
    int top_ = 65;
    int width_ = 621;
    int height_ = 441;
    QRect requestedGeometry_;
    // The guard sent this copy away: it holds nothing of the user's and writes nothing at its end.
    bool secondCopy_ = false;
    bool ownsInstance_ = false;
    // The native window is the hidden strip (a dock window), not the shown window.
    bool strip_ = false;
    bool renewing_ = false;
    // The lock taken before the strip was mapped; the sequence's guard then takes it from here.
    bool lockedEarly_ = false;
    bool destroyed_ = false;
};

}  // namespace memlet
