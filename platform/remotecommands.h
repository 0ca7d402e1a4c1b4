// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

namespace memlet {

// What another process may ask of the running copy: what a desktop shortcut binds.
enum class RemoteCommand { Toggle, Show, Hide };

// The session's way to reach the running copy (the session bus on Linux). Its name and object
// follow the AppStream id, so desktop tools find it under the name they know.
class RemoteCommands {
  public:
    static constexpr const char* ServiceName = "io.github.memlet.Memlet";
    static constexpr const char* ObjectPath = "/io/github/memlet/Memlet";
    static constexpr const char* Interface = "io.github.memlet.Memlet";

    enum class Delivery {
        Delivered,  // the running copy took the command
        NoCopy,     // no copy offers the commands
        NoBus,      // no session bus: whether a copy runs cannot be known
        Failed,     // a copy is there but did not take it (see lastFailure)
    };

    virtual ~RemoteCommands() = default;
    // The running copy starts offering the commands; each arrives through onCommand on the UI
    // thread after the caller has had its answer. False (with lastFailure) when they cannot be
    // offered.
    virtual bool serve() = 0;
    // From another process: hands one command to the copy that serves.
    virtual Delivery send(RemoteCommand command) = 0;
    virtual QString lastFailure() const = 0;

    std::function<void(RemoteCommand)> onCommand;
};

}  // namespace memlet
