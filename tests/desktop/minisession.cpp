// SPDX-License-Identifier: GPL-3.0-or-later
/* A session manager just big enough to end a session: it listens for XSMP clients, prints the
 * value of SESSION_MANAGER on its first line, and on SIGUSR1 asks every client to save for a
 * shutdown (SaveYourself, no interaction) and then tells each one that has answered to die, as a
 * desktop's log-out does. Prints one line per event, for the test to follow. Ends on SIGTERM. */
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Bounds both the session clients and the accepted ICE connections, and sizes the poll array.
constexpr int MAX_CLIENTS = 16;

// The first client_count slots are in use, without gaps and in no fixed order.
static SmsConn clients[MAX_CLIENTS];
static int client_count;
// The handlers only set these flags; printing and libSM calls are left to the main loop, since
// they may not run inside a signal handler.
static volatile sig_atomic_t shutdown_asked;
static volatile sig_atomic_t stop_asked;

static void on_usr1(int sig) {
    (void)sig;
    shutdown_asked = 1;
}
static void on_term(int sig) {
    (void)sig;
    stop_asked = 1;
}

// Fills the gap with the last entry, so the order changes. A connection that is not in the list is
// ignored.
static void forget(SmsConn conn) {
    for (int i = 0; i < client_count; ++i) {
        if (clients[i] == conn) {
            clients[i] = clients[--client_count];
            return;
        }
    }
}

// The callback owns previous_id and must free it. A client that offers an earlier ID still gets a
// new one; returning 1 accepts the registration.
static Status register_client(SmsConn conn, SmPointer data, char* previous_id) {
    (void)data;
    free(previous_id);
    char* id = SmsGenerateClientID(conn);
    if (!id) id = strdup("1memlet-test-client");
    SmsRegisterClientReply(conn, id);
    printf("registered\n");
    // Output to a pipe is buffered in blocks, so each event line is flushed at once for the reader
    // to see it.
    fflush(stdout);
    return 1;
}

// Each client is told to die as soon as it answers, without waiting for the others, and also when
// its save failed.
static void save_yourself_done(SmsConn conn, SmPointer data, Bool success) {
    (void)data;
    printf("saved %s\n", success ? "ok" : "failed");
    fflush(stdout);
    SmsDie(conn);
    printf("die\n");
    fflush(stdout);
}

// Takes the client off the session list only; its ICE connection stays in main's conns until
// processing it gives an I/O error.
static void close_connection(SmsConn conn, SmPointer data, int count, char** reasons) {
    (void)data;
    SmFreeReasons(count, reasons);
    forget(conn);
    printf("client closed\n");
    fflush(stdout);
}

// Granted at once, with no queue between clients that ask together.
static void interact_request(SmsConn conn, SmPointer data, int type) {
    (void)type;
    (void)data;
    SmsInteract(conn);
}
static void interact_done(SmsConn conn, SmPointer data, Bool cancel) {
    (void)conn;
    (void)data;
    (void)cancel;
}
// A client's own request for a save starts nothing: saves come only from SIGUSR1.
static void save_request(SmsConn conn, SmPointer data, int type, Bool shutdown, int style,
                         Bool fast, Bool global) {
    (void)conn;
    (void)data;
    (void)type;
    (void)shutdown;
    (void)style;
    (void)fast;
    (void)global;
}
// Granted at once, without waiting for the other clients to finish their first phase.
static void phase2_request(SmsConn conn, SmPointer data) {
    (void)data;
    SmsSaveYourselfPhase2(conn);
}
// The callback owns the array and each property in it. Nothing is stored, which is why
// get_properties answers with an empty list.
static void set_properties(SmsConn conn, SmPointer data, int count, SmProp** props) {
    (void)conn;
    (void)data;
    for (int i = 0; i < count; ++i) SmFreeProperty(props[i]);
    free(props);
}
static void delete_properties(SmsConn conn, SmPointer data, int count, char** names) {
    (void)conn;
    (void)data;
    for (int i = 0; i < count; ++i) free(names[i]);
    free(names);
}
static void get_properties(SmsConn conn, SmPointer data) {
    (void)data;
    SmsReturnProperties(conn, 0, nullptr);
}

static Status new_client(SmsConn conn, SmPointer data, unsigned long* mask, SmsCallbacks* cb,
                         char** failure) {
    (void)data;
    (void)failure;
    // Returning 0 refuses the client before the array could overflow.
    if (client_count == MAX_CLIENTS) return 0;
    clients[client_count++] = conn;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    cb->register_client.callback = register_client;
    cb->interact_request.callback = interact_request;
    cb->interact_done.callback = interact_done;
    cb->save_yourself_request.callback = save_request;
    cb->save_yourself_phase2_request.callback = phase2_request;
    cb->save_yourself_done.callback = save_yourself_done;
    cb->close_connection.callback = close_connection;
    cb->set_properties.callback = set_properties;
    cb->delete_properties.callback = delete_properties;
    cb->get_properties.callback = get_properties;
    return 1;
}

// Accepts host-based authentication from every host; it serves both SmsInitialize and each
// listening socket.
static Bool any_host(char* host) {
    (void)host;
    return True;
}
// libICE's default handler exits the process. Returning instead lets IceProcessMessages report the
// error, so one lost client does not end the session manager.
static void no_exit_on_io_error(IceConn conn) { (void)conn; }

int main() {
    char error[256];
    IceSetIOErrorHandler(no_exit_on_io_error);
    if (!SmsInitialize("memlet-test", "1", new_client, nullptr, any_host, sizeof error, error)) {
        fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int listen_count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&listen_count, &listeners, sizeof error, error)) {
        fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    for (int i = 0; i < listen_count; ++i) IceSetHostBasedAuthProc(listeners[i], any_host);
    char* ids = IceComposeNetworkIdList(listen_count, listeners);
    printf("%s\n", ids);
    fflush(stdout);
    free(ids);

    struct sigaction action {};
    action.sa_handler = on_usr1;
    sigaction(SIGUSR1, &action, nullptr);
    action.sa_handler = on_term;
    sigaction(SIGTERM, &action, nullptr);

    // Kept apart from clients because a connection is accepted, and must be polled, before its
    // client opens the session protocol.
    IceConn conns[MAX_CLIENTS];  // every accepted connection, registered or not yet
    int conn_count = 0;
    while (!stop_asked) {
        if (shutdown_asked) {
            // Cleared before the requests go out, so a signal that arrives meanwhile is kept for
            // the next round.
            shutdown_asked = 0;
            // This only sends the requests; the answers reach save_yourself_done later, from
            // IceProcessMessages below.
            for (int i = 0; i < client_count; ++i)
                SmsSaveYourself(clients[i], SmSaveBoth, True, SmInteractStyleNone, False);
            printf("save-yourself %d\n", client_count);
            fflush(stdout);
        }
        struct pollfd fds[2 * MAX_CLIENTS];
        int n = 0;
        for (int i = 0; i < listen_count && n < 2 * MAX_CLIENTS; ++i)
            fds[n++] = pollfd{IceGetListenConnectionNumber(listeners[i]), POLLIN, 0};
        // Listeners fill the slots before this index, and conns[i] is polled at first_conn + i.
        const int first_conn = n;
        for (int i = 0; i < conn_count; ++i)
            fds[n++] = pollfd{IceConnectionNumber(conns[i]), POLLIN, 0};
        // A signal that lands between the flag tests and poll does not interrupt the wait; the 100
        // ms limit makes sure its flag is still seen soon.
        if (poll(fds, n, 100) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Backwards, because a removal moves the last connection into slot i. With three
        // connections and slot 1 closing, conns[2] moves to 1: it was already handled, and slot 0
        // still matches its poll entry.
        for (int i = conn_count - 1; i >= 0; --i) {
            if (!(fds[first_conn + i].revents & (POLLIN | POLLHUP))) continue;
            IceConn ice = conns[i];
            // The session callbacks above run inside this call. A connection without an I/O error
            // is left open.
            if (IceProcessMessages(ice, nullptr, nullptr) != IceProcessMessagesIOError &&
                IceConnectionStatus(ice) != IceConnectIOError)
                continue;
            // No match is normal: the client may never have registered its session, or
            // close_connection already removed it.
            for (int c = 0; c < client_count; ++c) {
                if (SmsGetIceConnection(clients[c]) != ice) continue;
                // Must come before IceCloseConnection, as it ends the session protocol on that ICE
                // connection.
                SmsCleanUp(clients[c]);
                forget(clients[c]);
                break;
            }
            // The peer is gone, so the connection is closed without asking it to agree.
            IceSetShutdownNegotiation(ice, False);
            IceCloseConnection(ice);
            conns[i] = conns[--conn_count];
            printf("closed\n");
            fflush(stdout);
        }
        // Runs after the connections were handled, so a new one, which has no poll entry yet,
        // waits for the next round. When conns is full, callers stay pending on the listener.
        for (int i = 0; i < first_conn; ++i) {
            if (!(fds[i].revents & POLLIN) || conn_count == MAX_CLIENTS) continue;
            IceAcceptStatus status;
            IceConn conn = IceAcceptConnection(listeners[i], &status);
            (void)status;
            // Null when accepting failed. The ICE handshake is not awaited here; it goes on in
            // later IceProcessMessages calls.
            if (conn) conns[conn_count++] = conn;
        }
    }
    return 0;
}
