// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>

namespace memlet {

// Whether a connection to the session bus comes to an end, connected or refused, in time. A bus
// that takes connections and never answers holds whoever connects (Qt's accessibility bridge,
// inside a window's first show()) for minutes. Tried in a child process, so that nothing of this
// one waits on it: made before the application is built (no threads yet), it asks while the
// application is being built, and answers() then waits for what is left.
class SessionBusProbe final {
  public:
    SessionBusProbe();
    ~SessionBusProbe();
    SessionBusProbe(const SessionBusProbe&) = delete;
    SessionBusProbe& operator=(const SessionBusProbe&) = delete;

    // Whether the connection came to an end within timeoutMs of the probe's making. Asks once;
    // later calls give the same answer.
    bool answers(int timeoutMs);

  private:
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    pid_t child_ = -1;
    int end_ = -1;
    bool answered_ = true;
};

}  // namespace memlet
