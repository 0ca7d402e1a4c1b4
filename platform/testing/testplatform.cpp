// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/testplatform.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace memlet::testing {
namespace {
// Implements in-memory doubles of the platform interfaces, which a test drives and then inspects.
// Locks and the serving remote copy live in function-local statics, so separate instances in one
// process see each other, and what one test leaves there reaches the next unless it is released.
// Other doubles keep their state in public members. Message boxes and remote commands depend on a
// Qt event loop: a blocking box runs a nested one, and a sent command arrives on a later turn.
// makeTestPlatform() wires one double of each kind together.
QSet<QString>& heldLocks() {
    static QSet<QString> held;
    return held;
}
MemoryRemoteCommands*& server() {
    static MemoryRemoteCommands* serving = nullptr;
    return serving;
}
}  // namespace

// Gives the name up only if this object holds it, so destroying a refused copy leaves the serving
// one in place.
MemoryRemoteCommands::~MemoryRemoteCommands() {
    if (server() == this) server() = nullptr;
}

bool MemoryRemoteCommands::serving() const { return server() == this; }

bool MemoryRemoteCommands::serve() {
    if (noBus) {
        failure_ = QStringLiteral("no session bus");
        return false;
    }
    // Serving again from the copy that already serves passes this check and succeeds.
    if (server() && server() != this) {
        failure_ = QStringLiteral("the name is held by another copy");
        return false;
    }
    server() = this;
    return true;
}

// The attempt is recorded before any check, so `sent` also holds commands that were not delivered.
// Delivered means queued: `onCommand` has not run yet when this returns.
RemoteCommands::Delivery MemoryRemoteCommands::send(RemoteCommand command) {
    sent.push_back(command);
    if (noBus) return Delivery::NoBus;
    if (!server()) return Delivery::NoCopy;
    // Queued and checked again on arrival: the serving copy may be gone by then.
    QTimer::singleShot(0, [command] {
        // The lambda captures no sender, which may be destroyed meanwhile; the command goes to
        // whichever copy serves at that moment.
        if (server() && server()->onCommand) server()->onCommand(command);
    });
    return Delivery::Delivered;
}

MemoryInstanceLock::~MemoryInstanceLock() {
    // `held_` is empty unless acquire() succeeded, so a refused lock does not free the holder's
    // path.
    if (!held_.isEmpty()) heldLocks().remove(held_);
}

InstanceLock::Result MemoryInstanceLock::acquire(const QString& folder, const QString& name) {
    // Set before either refusal, so path() names the lock file even after a failure: folder
    // "/tmp/a" and name "memlet" give "/tmp/a/.memlet.lock".
    path_ = folder + QStringLiteral("/.") + name + QStringLiteral(".lock");
    if (!refusal.isEmpty()) return Result::Failed;
    if (heldLocks().contains(path_)) return Result::HeldElsewhere;
    heldLocks().insert(path_);
    held_ = path_;
    return Result::Acquired;
}

void MemoryInstanceLock::releaseAll() { heldLocks().clear(); }

MessageBoxes::Answer RecordingMessageBoxes::present(Shown::Kind kind, const QString& title,
                                                    const QString& text) {
    shown.push_back({kind, title, text});
    // An index rather than a reference: `whileShown` may open further boxes, and the vector may
    // then reallocate.
    const std::size_t index = shown.size() - 1;
    if (closed) {
        shown[index].unshown = true;
        return Answer::NotShown;
    }
    if (blocking) {
        QEventLoop loop;
        // Boxes can nest, so `loop_` points to the innermost loop and the outer one is put back
        // after exec().
        QEventLoop* outer = std::exchange(loop_, &loop);
        // Queued so that it runs inside the loop, when closeAll() already has a loop to quit. With
        // `loop` as context, a timer still pending dies with it.
        QTimer::singleShot(0, &loop, [this] {
            if (whileShown) whileShown();
        });
        QTimer::singleShot(answerAfterMs, &loop, &QEventLoop::quit);
        loop.exec();
        loop_ = outer;
        // The timer and closeAll() both end the loop by quit(); this flag tells them apart.
        if (closed) {
            shown[index].closedByProgram = true;
            return Answer::NotShown;
        }
    }
    return answer;
}

void RecordingMessageBoxes::closeAll() {
    // Set before quitting, because present() reads it once its loop returns. It stays set, so
    // later boxes come back as NotShown.
    closed = true;
    if (loop_) loop_->quit();
}

QStringList RecordingMessageBoxes::notices() const {
    QStringList out;
    for (const auto& s : shown)
        if (s.kind == Shown::Notice) out << s.text;
    return out;
}

QStringList RecordingMessageBoxes::errors() const {
    QStringList out;
    for (const auto& s : shown)
        if (s.kind == Shown::Error) out << s.text;
    return out;
}

// Calls are counted even when refused or repeated. An identical registration is not added twice,
// but one id may hold several combinations.
bool RecordingHotkey::registerHotkey(int id, unsigned modifiers, unsigned key) {
    ++registerCalls;
    if (refuse) return false;
    for (const auto& r : active)
        if (r.id == id && r.modifiers == modifiers && r.key == key) return true;
    active.push_back({id, modifiers, key});
    return true;
}

void RecordingHotkey::unregisterHotkey(int id) {
    ++unregisterCalls;
    // Drops each combination registered under the id; an unknown id changes nothing.
    active.erase(std::remove_if(active.begin(), active.end(),
                                [id](const Registration& r) { return r.id == id; }),
                 active.end());
}

bool RecordingHotkey::press(unsigned modifiers, unsigned key) {
    for (const auto& r : active) {
        if (r.modifiers == modifiers && r.key == key) {
            if (onHotkey) onHotkey(r.id, modifiers, key);
            // Returning at once matters: the callback may register or unregister, which would
            // invalidate the loop's iterators.
            return true;
        }
    }
    return false;
}

std::vector<Monitor> FixedScreen::monitors() const {
    const QRect primary(primaryOrigin, size);
    // The same rectangle serves as both geometries, since scale() is 1.0.
    std::vector<Monitor> all{{primaryName, primary, primary, primaryWorkArea}};
    all.insert(all.end(), others.begin(), others.end());
    return all;
}

void FixedScreen::unplug(const QString& name) {
    // Searches `others` alone, so the primary cannot be unplugged; `changed` is called even when
    // no name matched.
    std::erase_if(others, [&](const Monitor& m) { return m.name == name; });
    notify();
}

void FixedScreen::makePrimary(const QString& name) {
    for (Monitor& m : others) {
        if (m.name != name) continue;
        // Copied before the fields are overwritten, then stored in the new primary's slot. With
        // "screen" at 0,0 and another monitor at 1920,0, the primary origin becomes 1920,0 and
        // "screen" stays listed at 0,0, with an empty work area.
        const Monitor old{primaryName, QRect(primaryOrigin, size), QRect(primaryOrigin, size)};
        primaryName = m.name;
        primaryWorkArea = m.workArea;
        primaryOrigin = m.geometry.topLeft();
        size = m.geometry.size();
        m = old;
        break;
    }
    notify();
}

TestPlatform makeTestPlatform(const QString& dir) {
    TestPlatform t{};
    auto screen = std::make_unique<FixedScreen>();
    auto location = std::make_unique<FolderLocation>();
    location->dir = dir;
    location->file = dir + QStringLiteral("/memlet");
    auto messages = std::make_unique<RecordingMessageBoxes>();
    auto autostart = std::make_unique<MemoryAutostart>();
    auto hotkey = std::make_unique<RecordingHotkey>();
    auto foreground = std::make_unique<RecordingForeground>();
    auto tray = std::make_unique<FakeTray>();
    auto remote = std::make_unique<MemoryRemoteCommands>();
    // The plain pointers are taken before the moves below empty the unique_ptrs. Moving ownership
    // does not move the objects, so they stay valid as long as `platform` keeps its doubles.
    t.screen = screen.get();
    t.location = location.get();
    t.messages = messages.get();
    t.autostart = autostart.get();
    t.hotkey = hotkey.get();
    t.foreground = foreground.get();
    t.tray = tray.get();
    t.remote = remote.get();
    t.platform.screen = std::move(screen);
    t.platform.location = std::move(location);
    auto instanceLock = std::make_unique<MemoryInstanceLock>();
    t.instanceLock = instanceLock.get();
    t.platform.instanceLock = std::move(instanceLock);
    t.platform.messages = std::move(messages);
    t.platform.autostart = std::move(autostart);
    t.platform.hotkey = std::move(hotkey);
    t.platform.foreground = std::move(foreground);
    t.platform.tray = std::move(tray);
    t.platform.remote = std::move(remote);
    return t;
}

}  // namespace memlet::testing
