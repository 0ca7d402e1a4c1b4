// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sessionbusprobe.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>

namespace memlet {

bool sessionBusAnswers(int timeoutMs) {
    // Without an address libdbus decides alone (and may start a bus): nothing to wait for here.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    int ends[2];
    if (pipe(ends) != 0) return true;
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return true;  // cannot tell: go on as before
    }
    if (child == 0) {
        // The pipe's write end closes when the child ends, however it ends.
        close(ends[0]);
        int argc = 1;
        char name[] = "memlet";
        char* argv[] = {name, nullptr};
        QCoreApplication probe(argc, argv);
        _exit(QDBusConnection::sessionBus().isConnected() ? 0 : 1);
    }
    close(ends[1]);
    pollfd end{ends[0], POLLIN, 0};
    int ready;
    do {
        ready = poll(&end, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    close(ends[0]);
    if (ready <= 0) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return ready > 0;
}

}  // namespace memlet
