// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sessionbusprobe.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <algorithm>

namespace memlet {

SessionBusProbe::SessionBusProbe() {
    // Without an address libdbus decides alone (and may start a bus): nothing to wait for here.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    int ends[2];
    if (pipe(ends) != 0) return;
    child_ = fork();
    if (child_ < 0) {
        close(ends[0]);
        close(ends[1]);
        return;  // cannot tell: go on as before
    }
    if (child_ == 0) {
        // The pipe's write end closes when the child ends, however it ends.
        close(ends[0]);
        int argc = 1;
        char name[] = "memlet";
        char* argv[] = {name, nullptr};
        QCoreApplication probe(argc, argv);
        _exit(QDBusConnection::sessionBus().isConnected() ? 0 : 1);
    }
    close(ends[1]);
    end_ = ends[0];
}

SessionBusProbe::~SessionBusProbe() { answers(0); }

bool SessionBusProbe::answers(int timeoutMs) {
    if (child_ <= 0) return answered_;
    using namespace std::chrono;
    const auto waited = duration_cast<milliseconds>(steady_clock::now() - started_).count();
    pollfd end{end_, POLLIN, 0};
    int ready;
    do {
        ready = poll(&end, 1, static_cast<int>(std::max<long long>(0, timeoutMs - waited)));
    } while (ready < 0 && errno == EINTR);
    close(end_);
    if (ready <= 0) kill(child_, SIGKILL);
    int status = 0;
    while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
    answered_ = ready > 0;
    return answered_;
}

}  // namespace memlet
