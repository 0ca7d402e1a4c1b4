// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/platform.h"

class QEventLoop;

namespace memlet::testing {

class FixedScreen final : public ScreenInfo {
  public:
    // The primary monitor.
    QString primaryName = QStringLiteral("screen");
    QPoint primaryOrigin{0, 0};
    QSize size{1920, 1080};
    // What the primary's panels leave free; empty: no panel.
    QRect primaryWorkArea;
    // Further monitors, in the order the system lists them.
    std::vector<Monitor> others;
    std::vector<Monitor> monitors() const override;
    double scale() const override { return 1.0; }
    // The primary takes a new size, as after a change of resolution.
    void resize(QSize newSize) {
        size = newSize;
        notify();
    }
    // A panel appears, moves or goes on the primary.
    void setWorkArea(QRect free) {
        primaryWorkArea = free;
        notify();
    }
    void plug(const QString& name, QRect geometry) {
        others.push_back({name, geometry, geometry});
        notify();
    }
    void unplug(const QString& name);
    // Another monitor becomes the primary; the old primary stays where it was.
    void makePrimary(const QString& name);
    void notify() {
        if (changed) changed();
    }
};

class FolderLocation final : public ProgramLocation {
  public:
    QString file;
    QString dir;
    QString programFile() const override { return file; }
    QString exeDir() const override { return dir; }
};

// Locks live in one process-wide set, so two windows in one test exclude each other.
class MemoryInstanceLock final : public InstanceLock {
  public:
    // When set, the lock cannot be made and says this.
    QString refusal;

    ~MemoryInstanceLock() override;
    Result acquire(const QString& folder, const QString& name) override;
    QString failure() const override { return refusal; }
    QString path() const override { return path_; }
    static void releaseAll();

  private:
    QString held_;
    QString path_;
};

class RecordingMessageBoxes final : public MessageBoxes {
  public:
    struct Shown {
        enum Kind { Warning, Error, Notice } kind;
        QString title;
        QString text;
        bool closedByProgram = false;  // closeAll() closed it while it was up
        bool unshown = false;          // asked for after closeAll(): never shown
    };
    std::vector<Shown> shown;
    Answer answer = Answer::Ok;
    // A box that blocks as a real one does: it runs its own event loop, in which `whileShown`
    // runs, until the user answers after `answerAfterMs` or the program closes it.
    bool blocking = false;
    int answerAfterMs = 50;
    std::function<void()> whileShown;
    bool closed = false;

    Answer warning(QWidget*, const QString& title, const QString& text) override {
        return present(Shown::Warning, title, text);
    }
    void error(QWidget*, const QString& title, const QString& text) override {
        present(Shown::Error, title, text);
    }
    // A notice never blocks: it is recorded and the call returns.
    void notice(QWidget*, const QString& title, const QString& text) override {
        shown.push_back({Shown::Notice, title, text, false, closed});
    }
    void closeAll() override;
    QStringList errors() const;
    QStringList notices() const;

  private:
    Answer present(Shown::Kind kind, const QString& title, const QString& text);
    QEventLoop* loop_ = nullptr;
};

// The entry in memory; whether the program it names is there is asked of the real files, so a
// test makes its copies' program files in its folder.
class MemoryAutostart final : public Autostart {
  public:
    bool present = false;
    QString path;
    int writes = 0;
    bool exists() const override { return entry().present; }
    QString program() const override { return entry().present ? entry().path : QString(); }
    void registerProgram(const QString& p) override {
        MemoryAutostart& e = entry();
        e.present = true;
        e.path = p;
        ++e.writes;
    }
    void remove() override {
        entry().present = false;
        entry().path.clear();
    }
    // Another copy's view of this same entry, as two copies of one user share one autostart
    // folder. This object must outlive it.
    void shareWith(MemoryAutostart& other) { other.shared_ = this; }

  private:
    MemoryAutostart& entry() { return shared_ ? *shared_ : *this; }
    const MemoryAutostart& entry() const { return shared_ ? *shared_ : *this; }
    MemoryAutostart* shared_ = nullptr;
};

class RecordingHotkey final : public GlobalHotkey {
  public:
    struct Registration {
        int id;
        unsigned modifiers;
        unsigned key;
    };
    std::vector<Registration> active;
    int registerCalls = 0;
    int unregisterCalls = 0;
    bool refuse = false;

    int idFor(const QString&) override { return 0xC000; }
    bool registerHotkey(int id, unsigned modifiers, unsigned key) override;
    void unregisterHotkey(int id) override;
    // As the X11 backend says it when another client holds the grab.
    QString lastFailure() const override {
        return refuse ? QStringLiteral("сочетание занято другой программой") : QString();
    }
    // A key press as the system would report it; only registered combinations arrive.
    bool press(unsigned modifiers, unsigned key);
};

class RecordingForeground final : public Foreground {
  public:
    int requests = 0;
    int userRequests = 0;
    void request(QWidget*) override { ++requests; }
    void requestForUser(QWidget*) override { ++userRequests; }
};

class FakeTray final : public TrayIcon {
  public:
    bool on = true;
    bool refuse = false;
    void setOn(bool value) override {
        if (!refuse) on = value;
    }
    bool isOn() const override { return on; }
    void click() {
        if (onClick) onClick();
    }
    void doubleClick() {
        if (onDoubleClick) onDoubleClick();
    }
};

// The session bus in one process: the double that serves is found by every other one, so a
// second window in the same test reaches the first. Commands arrive queued, as on the bus.
class MemoryRemoteCommands final : public RemoteCommands {
  public:
    ~MemoryRemoteCommands() override;
    bool noBus = false;
    bool serving() const;
    bool serve() override;
    Delivery send(RemoteCommand command) override;
    QString lastFailure() const override { return failure_; }
    std::vector<RemoteCommand> sent;

  private:
    QString failure_;
};

// Every double, with views kept for the test to drive and inspect.
struct TestPlatform {
    FixedScreen* screen;
    FolderLocation* location;
    MemoryInstanceLock* instanceLock;
    RecordingMessageBoxes* messages;
    MemoryAutostart* autostart;
    RecordingHotkey* hotkey;
    RecordingForeground* foreground;
    FakeTray* tray;
    MemoryRemoteCommands* remote;
    Platform platform;
};

// Doubles for a program at <dir>/memlet.
TestPlatform makeTestPlatform(const QString& dir);

}  // namespace memlet::testing
