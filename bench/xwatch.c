// SPDX-License-Identifier: GPL-3.0-or-later
// Watches the X display for the benchmarks, from its events or polling every half millisecond, so
// that a figure is not rounded to the sleep of a shell loop.
//   xwatch launch NAME PROGRAM [ARGS...]
//       starts PROGRAM and waits for a viewable top-level window of that process (by
//       _NET_WM_PID; titled NAME unless NAME is "-"); prints "PID NANOSECONDS" from the fork to
//       the MapNotify that made it viewable, and leaves the program running, its output appended to
//       $XWATCH_LOG (or dropped).
//   xwatch geometry PID NAME "X Y W H" [TIMEOUT_MS]
//       waits until that process's window NAME has exactly this absolute geometry; prints the
//       CLOCK_REALTIME nanoseconds when it does. Under openbox a strip in the last column or row
//       of the screen may be up to 3 pixels wide, reaching the screen's edge: that matches too.
//   xwatch frames PID NAME "X Y W H" [TIMEOUT_MS]
//       prints "ready" once it watches that process's window NAME, then counts the window's
//       geometry changes (from its ConfigureNotify events) until it has this geometry or is
//       unmapped (a hide ends on a new window); prints
//       "CHANGES FIRST_NS LAST_NS", the CLOCK_REALTIME times of the first and the last change.
//   xwatch pings PID NAME DURATION_MS [INTERVAL_MS]
//       prints "ready" once it watches that process's window NAME, then for DURATION_MS sends it
//       a _NET_WM_PING every INTERVAL_MS (5) and times each reply, which the program's event
//       loop gives; prints "SENT REPLIED LONGEST_MS": the longest wait for a reply is the longest
//       time the window could not take an event (to within the interval).
//   xwatch usable NAME "W H" SETTLE_MS PROGRAM [ARGS...]
//       starts PROGRAM like launch and waits until it is usable: its window NAME viewable at
//       W x H and answering a _NET_WM_PING sent once it is (its event loop free). A window that
//       goes away first (a strip replaced by the shown window) is looked for again. Then pings
//       it every 5 ms for SETTLE_MS; prints "PID USABLE_NS FULL_NS SENT REPLIED LONGEST_MS":
//       nanoseconds from the fork to the reply and to the window at its size, and the pings
//       after that with the longest wait for a reply (work put off just past the first reply
//       shows there).
//   xwatch click PID NAME "X Y W H" [TIMEOUT_MS]
//       waits like geometry, then at once clicks the first button where the pointer is (XTest,
//       a request of its own: no process to start); prints the CLOCK_REALTIME nanoseconds of the
//       click.
//   xwatch clickon PID NAME MOMENT WIDTH "X Y" [TIMEOUT_MS]
//       prints "ready" once it watches that process's window NAME, then moves the pointer to X Y
//       and clicks the first button there (XTest) at a moment of the window's hide, from the
//       window's own events: "size" when it reaches the width WIDTH (the slide's last step),
//       "unmap" when it is unmapped or destroyed (withdrawn or replaced). Prints the moment.
// Exit status 1 on a timeout (30 s for launch and usable).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

static xcb_connection_t* conn;
static xcb_screen_t* screen;
static xcb_atom_t pid_atom, netname_atom;

static int64_t now_ns(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

static xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, strlen(name), name), NULL);
    xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

static int window_pid(xcb_window_t w) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        conn, xcb_get_property(conn, 0, w, pid_atom, XCB_ATOM_CARDINAL, 0, 1), NULL);
    int pid = -1;
    if (r && xcb_get_property_value_length(r) == 4) pid = *(uint32_t*)xcb_get_property_value(r);
    free(r);
    return pid;
}

static int title_is(xcb_window_t w, const char* name) {
    if (strcmp(name, "-") == 0) return 1;
    int match = 0;
    xcb_atom_t props[2] = {netname_atom, XCB_ATOM_WM_NAME};
    for (int i = 0; i < 2 && !match; ++i) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            conn, xcb_get_property(conn, 0, w, props[i], XCB_GET_PROPERTY_TYPE_ANY, 0, 256), NULL);
        if (r) {
            int n = xcb_get_property_value_length(r);
            match = n == (int)strlen(name) && memcmp(xcb_get_property_value(r), name, n) == 0;
        }
        free(r);
    }
    return match;
}

static int viewable(xcb_window_t w) {
    xcb_get_window_attributes_reply_t* r =
        xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, w), NULL);
    int v = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    free(r);
    return v;
}

// Client windows are children of the root or, under a reparenting window manager, of a frame.
static xcb_window_t find_in(xcb_window_t parent, int pid, const char* name, int depth) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(conn, xcb_query_tree(conn, parent), NULL);
    if (!tree) return XCB_WINDOW_NONE;
    xcb_window_t* kids = xcb_query_tree_children(tree);
    int n = xcb_query_tree_children_length(tree);
    xcb_window_t found = XCB_WINDOW_NONE;
    for (int i = n - 1; i >= 0 && !found; --i) {
        if (window_pid(kids[i]) == pid && title_is(kids[i], name) && viewable(kids[i]))
            found = kids[i];
        else if (depth > 0)
            found = find_in(kids[i], pid, name, depth - 1);
    }
    free(tree);
    return found;
}

static xcb_window_t find_window(int pid, const char* name) {
    return find_in(screen->root, pid, name, 2);
}

static void pause_half_ms(void) {
    struct timespec t = {0, 500000};
    nanosleep(&t, NULL);
}

// The viewable window of that process titled NAME: W itself or one within W (a frame and its
// client).
static xcb_window_t window_in(xcb_window_t w, int pid, const char* name) {
    if (window_pid(w) == pid && title_is(w, name) && viewable(w)) return w;
    return find_in(w, pid, name, 1);
}

static pid_t spawn(char** argv) {
    pid_t pid = fork();
    if (pid == 0) {
        close(xcb_get_file_descriptor(conn));
        // The program's output goes to a file, never to whoever reads ours.
        const char* log = getenv("XWATCH_LOG");
        int fd = open(log ? log : "/dev/null", O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        execvp(argv[0], argv);
        _exit(127);
    }
    return pid;
}

// The map is taken from the root's MapNotify events, timed as they arrive: a tree walk asks the
// server for replies about every window each time, and a program that keeps the server busy
// after its map (building its other windows) would be found late. A walk every 20 ms stays as
// a fallback for a window whose name or pid comes after its map.
static int launch(const char* name, char** argv) {
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, screen->root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), NULL));  // in effect now
    int64_t start = now_ns(CLOCK_MONOTONIC);
    pid_t pid = spawn(argv);
    struct pollfd fd = {xcb_get_file_descriptor(conn), POLLIN, 0};
    int64_t last_walk = start;
    while (now_ns(CLOCK_MONOTONIC) - start < 30000000000LL) {
        poll(&fd, 1, 1);
        xcb_generic_event_t* ev;
        while ((ev = xcb_poll_for_event(conn))) {
            const int64_t at = now_ns(CLOCK_MONOTONIC);
            int found =
                (ev->response_type & ~0x80) == XCB_MAP_NOTIFY &&
                window_in(((xcb_map_notify_event_t*)ev)->window, pid, name) != XCB_WINDOW_NONE;
            free(ev);
            if (found) {
                printf("%d %lld\n", pid, (long long)(at - start));
                return 0;
            }
        }
        if (xcb_connection_has_error(conn)) break;
        if (now_ns(CLOCK_MONOTONIC) - last_walk > 20000000) {
            last_walk = now_ns(CLOCK_MONOTONIC);
            if (find_window(pid, name)) {
                printf("%d %lld\n", pid, (long long)(now_ns(CLOCK_MONOTONIC) - start));
                return 0;
            }
        }
    }
    kill(pid, SIGTERM);
    fprintf(stderr, "xwatch: no window of %s\n", argv[0]);
    return 1;
}

static int has_size(xcb_window_t w, int width, int height) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(conn, xcb_get_geometry(conn, w), NULL);
    int ok = g && g->width == width && g->height == height;
    free(g);
    return ok && viewable(w);
}

static void send_ping(xcb_window_t w, xcb_atom_t protocols, xcb_atom_t ping, uint32_t serial) {
    xcb_client_message_event_t e;
    memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = protocols;
    e.data.data32[0] = ping;
    e.data.data32[1] = serial;
    e.data.data32[2] = w;
    xcb_send_event(conn, 0, w, XCB_EVENT_MASK_NO_EVENT, (const char*)&e);
    xcb_flush(conn);
}

static int ping_every(xcb_window_t w, uint32_t base, long duration_ms, long interval_ms, FILE* out);

// What usable watches: the program's window and its state.
struct watched {
    int pid, width, height;
    const char* name;
    xcb_window_t w;
    uint32_t serial;
    int64_t full_at;
};

// FOUND (or none) is the program's window now: watched for its size and its end, and pinged
// once it has its full size.
static void consider(struct watched* s, xcb_window_t found) {
    if (found && found != s->w) {
        s->w = found;
        const uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn, s->w, XCB_CW_EVENT_MASK, &structure);
    }
    if (s->w && !s->full_at && has_size(s->w, s->width, s->height)) {
        s->full_at = now_ns(CLOCK_MONOTONIC);
        send_ping(s->w, atom("WM_PROTOCOLS"), atom("_NET_WM_PING"), ++s->serial);
    }
}

static int usable(const char* name, const char* size, long settle_ms, char** argv) {
    struct watched s = {0, 0, 0, name, XCB_WINDOW_NONE, 0, 0};
    if (sscanf(size, "%d %d", &s.width, &s.height) != 2) return 2;
    xcb_atom_t protocols = atom("WM_PROTOCOLS"), ping = atom("_NET_WM_PING");
    // The maps of new windows and the ping replies both come to the root.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, screen->root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), NULL));
    int64_t start = now_ns(CLOCK_MONOTONIC), last_walk = start, usable_at = 0;
    s.pid = spawn(argv);
    struct pollfd fd = {xcb_get_file_descriptor(conn), POLLIN, 0};
    while (!usable_at && now_ns(CLOCK_MONOTONIC) - start < 30000000000LL) {
        poll(&fd, 1, 1);
        xcb_generic_event_t* ev;
        while (!usable_at && (ev = xcb_poll_for_event(conn))) {
            const int64_t at = now_ns(CLOCK_MONOTONIC);
            const int type = ev->response_type & 0x7f;
            // The window of the event, for the events that carry it in the same place.
            const xcb_window_t of = ((xcb_map_notify_event_t*)ev)->window;
            const xcb_client_message_event_t* m = (xcb_client_message_event_t*)ev;
            if (type == XCB_MAP_NOTIFY && !s.w) {
                consider(&s, window_in(of, s.pid, name));
            } else if (type == XCB_CONFIGURE_NOTIFY && s.w && of == s.w) {
                consider(&s, s.w);
            } else if ((type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY) && of == s.w) {
                // Gone before it answered (a strip replaced by the shown window): the next one.
                s.w = XCB_WINDOW_NONE;
                s.full_at = 0;
            } else if (type == XCB_CLIENT_MESSAGE && s.full_at && m->type == protocols &&
                       m->data.data32[0] == ping && m->data.data32[2] == s.w &&
                       m->data.data32[1] == s.serial) {
                usable_at = at;
            }
            free(ev);
        }
        if (usable_at || xcb_connection_has_error(conn)) break;
        if (!s.full_at && now_ns(CLOCK_MONOTONIC) - last_walk > 20000000) {
            last_walk = now_ns(CLOCK_MONOTONIC);
            consider(&s, find_window(s.pid, name));
        }
    }
    if (!usable_at) {
        kill(s.pid, SIGTERM);
        fprintf(stderr, "xwatch: %s never became usable\n", argv[0]);
        return 1;
    }
    // What the window does just after: every 5 ms a ping, the longest wait for its reply.
    printf("%d %lld %lld ", s.pid, (long long)(usable_at - start), (long long)(s.full_at - start));
    int status = ping_every(s.w, s.serial, settle_ms, 5, stdout);
    printf("\n");
    return status;
}

static int geometry_matches(const int want[4], const int got[4]) {
    if (memcmp(want, got, sizeof(int) * 4) == 0) return 1;
    int sw = screen->width_in_pixels, sh = screen->height_in_pixels;
    if (want[2] == 1 && want[0] == sw - 1)
        return got[1] == want[1] && got[3] == want[3] && got[0] + got[2] == sw && got[2] <= 3;
    if (want[3] == 1 && want[1] == sh - 1)
        return got[0] == want[0] && got[2] == want[2] && got[1] + got[3] == sh && got[3] <= 3;
    return 0;
}

static int window_geometry(xcb_window_t w, int out[4]) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(conn, xcb_get_geometry(conn, w), NULL);
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
        conn, xcb_translate_coordinates(conn, w, screen->root, 0, 0), NULL);
    int ok = g && t;
    if (ok) {
        out[0] = t->dst_x;
        out[1] = t->dst_y;
        out[2] = g->width;
        out[3] = g->height;
    }
    free(g);
    free(t);
    return ok;
}

static int wait_geometry(int pid, const char* name, const char* spec, long timeout_ms) {
    int want[4];
    if (sscanf(spec, "%d %d %d %d", &want[0], &want[1], &want[2], &want[3]) != 4) return 2;
    int64_t start = now_ns(CLOCK_MONOTONIC);
    xcb_window_t w = XCB_WINDOW_NONE;
    int got[4] = {0, 0, 0, 0};
    while (now_ns(CLOCK_MONOTONIC) - start < timeout_ms * 1000000LL) {
        // The program may give its window a new X id when it hides it: look again on any error.
        if (!w || !window_geometry(w, got)) {
            w = find_window(pid, name);
        } else if (geometry_matches(want, got)) {
            printf("%lld\n", (long long)now_ns(CLOCK_REALTIME));
            return 0;
        }
        pause_half_ms();
    }
    fprintf(stderr, "xwatch: window at %d %d %d %d, expected %s\n", got[0], got[1], got[2], got[3],
            spec);
    return 1;
}

// XTest's FakeInput, sent as it is: the headers of its client library are not needed.
static xcb_extension_t xtest_ext = {"XTEST", 0};
static void fake_button(int press) {
    uint8_t req[36] = {0};
    req[4] = press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
    req[5] = 1;  // the first button; time 0: now; root and place: where the pointer is
    struct iovec parts[3];
    parts[2].iov_base = req;
    parts[2].iov_len = sizeof req;
    xcb_protocol_request_t r = {1, &xtest_ext, 2 /* FakeInput */, 1};
    xcb_send_request(conn, 0, parts + 2, &r);
}

// The pointer to X Y on the screen, the same way.
static void fake_motion(int x, int y) {
    uint8_t req[36] = {0};
    req[4] = XCB_MOTION_NOTIFY;
    const uint32_t root = screen->root;
    const int16_t at[2] = {(int16_t)x, (int16_t)y};
    memcpy(req + 12, &root, 4);
    memcpy(req + 24, at, 4);
    struct iovec parts[3];
    parts[2].iov_base = req;
    parts[2].iov_len = sizeof req;
    xcb_protocol_request_t r = {1, &xtest_ext, 2 /* FakeInput */, 1};
    xcb_send_request(conn, 0, parts + 2, &r);
}

static int click_when(int pid, const char* name, const char* spec, long timeout_ms) {
    int status = wait_geometry(pid, name, spec, timeout_ms);
    if (status != 0) return status;
    fake_button(1);
    fake_button(0);
    xcb_flush(conn);
    xcb_get_input_focus_reply_t* sync =
        xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), NULL);
    free(sync);
    printf("%lld\n", (long long)now_ns(CLOCK_REALTIME));
    return 0;
}

static int click_on(int pid, const char* name, const char* moment, int width, int x, int y,
                    long timeout_ms) {
    const int on_size = strcmp(moment, "size") == 0;
    if (!on_size && strcmp(moment, "unmap") != 0) return 2;
    xcb_window_t w = XCB_WINDOW_NONE;
    int64_t start = now_ns(CLOCK_MONOTONIC);
    while (!(w = find_window(pid, name))) {
        if (now_ns(CLOCK_MONOTONIC) - start > timeout_ms * 1000000LL) return 1;
        pause_half_ms();
    }
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, w, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), NULL));
    printf("ready\n");
    fflush(stdout);
    struct pollfd fd = {xcb_get_file_descriptor(conn), POLLIN, 0};
    while (now_ns(CLOCK_MONOTONIC) - start < timeout_ms * 1000000LL) {
        poll(&fd, 1, 1);
        xcb_generic_event_t* ev;
        while ((ev = xcb_poll_for_event(conn))) {
            const int type = ev->response_type & 0x7f;
            int hit = 0;
            if (on_size && type == XCB_CONFIGURE_NOTIFY)
                hit = ((xcb_configure_notify_event_t*)ev)->width == width;
            else if (!on_size && (type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY))
                hit = 1;
            free(ev);
            if (!hit) continue;
            fake_motion(x, y);
            fake_button(1);
            fake_button(0);
            free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), NULL));
            printf("%s\n", moment);
            return 0;
        }
        if (xcb_connection_has_error(conn)) return 1;
    }
    return 1;
}

static int count_frames(int pid, const char* name, const char* spec, long timeout_ms) {
    int want[4];
    if (sscanf(spec, "%d %d %d %d", &want[0], &want[1], &want[2], &want[3]) != 4) return 2;
    int64_t start = now_ns(CLOCK_MONOTONIC), deadline = start + timeout_ms * 1000000LL;
    xcb_window_t w = XCB_WINDOW_NONE;
    while (!(w = find_window(pid, name))) {
        if (now_ns(CLOCK_MONOTONIC) > deadline) return 1;
        pause_half_ms();
    }
    uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, w, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(conn);
    int last[4] = {0, 0, 0, 0}, got[4];
    window_geometry(w, last);
    printf("ready\n");
    fflush(stdout);
    int changes = 0;
    int64_t first_ns = 0, last_ns = 0;
    while (now_ns(CLOCK_MONOTONIC) < deadline) {
        xcb_generic_event_t* e = xcb_poll_for_event(conn);
        if (!e) {
            if (xcb_connection_has_error(conn)) return 1;
            pause_half_ms();
            continue;
        }
        int type = e->response_type & 0x7f;
        free(e);
        // A hide ends by giving the strip a new window: the slide is over when this one goes.
        if (type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY) {
            printf("%d %lld %lld\n", changes, (long long)first_ns, (long long)last_ns);
            return 0;
        }
        int configure = type == XCB_CONFIGURE_NOTIFY;
        // A move and a resize may come as two events, one from the server and one from the
        // window manager: what counts is each new geometry.
        if (!configure || !window_geometry(w, got) || memcmp(got, last, sizeof got) == 0) continue;
        memcpy(last, got, sizeof got);
        last_ns = now_ns(CLOCK_REALTIME);
        if (!changes++) first_ns = last_ns;
        if (geometry_matches(want, got)) {
            printf("%d %lld %lld\n", changes, (long long)first_ns, (long long)last_ns);
            return 0;
        }
    }
    fprintf(stderr, "xwatch: window at %d %d %d %d after %d changes, expected %s\n", last[0],
            last[1], last[2], last[3], changes, spec);
    return 1;
}

// Pings W every INTERVAL_MS for DURATION_MS, numbering the pings from BASE + 1, and waits up to
// 5 s more for the last replies; prints "SENT REPLIED LONGEST_MS" to OUT. Returns 0 when every
// ping was answered.
static int ping_every(xcb_window_t w, uint32_t base, long duration_ms, long interval_ms,
                      FILE* out) {
    xcb_atom_t protocols = atom("WM_PROTOCOLS"), ping = atom("_NET_WM_PING");
    // Each ping carries its number where a timestamp would be; the program sends it back.
    enum { kMax = 100000 };
    static int64_t sent_at[kMax];
    uint32_t sent = 0, replied = 0, answered_up_to = 0;
    int64_t longest = 0, begin = now_ns(CLOCK_MONOTONIC), next = begin;
    int64_t end = begin + duration_ms * 1000000LL;
    while (now_ns(CLOCK_MONOTONIC) < end ||
           (replied < sent && now_ns(CLOCK_MONOTONIC) < end + 5000000000LL)) {
        int64_t now = now_ns(CLOCK_MONOTONIC);
        if (now >= next && now < end && sent < kMax) {
            sent_at[sent++] = now;
            send_ping(w, protocols, ping, base + sent);
            next += interval_ms * 1000000LL;
        }
        // A ping still unanswered counts as it waits: a window that never answers again is
        // blocked for all that time.
        if (answered_up_to < sent && now - sent_at[answered_up_to] > longest)
            longest = now - sent_at[answered_up_to];
        xcb_generic_event_t* ev = xcb_poll_for_event(conn);
        if (!ev) {
            if (xcb_connection_has_error(conn)) return 1;
            pause_half_ms();
            continue;
        }
        if ((ev->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            xcb_client_message_event_t* m = (xcb_client_message_event_t*)ev;
            uint32_t n = m->data.data32[1] - base;
            if (m->type == protocols && m->data.data32[0] == ping && m->data.data32[2] == w &&
                m->data.data32[1] > base && n <= sent) {
                ++replied;
                if (n > answered_up_to) answered_up_to = n;
                int64_t wait = now_ns(CLOCK_MONOTONIC) - sent_at[n - 1];
                if (wait > longest) longest = wait;
            }
        }
        free(ev);
    }
    fprintf(out, "%u %u %.1f", sent, replied, longest / 1e6);
    return replied == sent ? 0 : 1;
}

static int pings(int pid, const char* name, long duration_ms, long interval_ms) {
    int64_t start = now_ns(CLOCK_MONOTONIC);
    xcb_window_t w = XCB_WINDOW_NONE;
    while (!(w = find_window(pid, name))) {
        if (now_ns(CLOCK_MONOTONIC) - start > 10000000000LL) return 1;
        pause_half_ms();
    }
    // The reply goes to the root window, to whoever watches its structure.
    uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(conn);
    printf("ready\n");
    fflush(stdout);
    int status = ping_every(w, 0, duration_ms, interval_ms, stdout);
    printf("\n");
    return status;
}

int main(int argc, char** argv) {
    conn = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(conn)) {
        fprintf(stderr, "xwatch: no display\n");
        return 2;
    }
    screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    pid_atom = atom("_NET_WM_PID");
    netname_atom = atom("_NET_WM_NAME");
    if (argc >= 4 && strcmp(argv[1], "launch") == 0) return launch(argv[2], argv + 3);
    if (argc >= 6 && strcmp(argv[1], "usable") == 0)
        return usable(argv[2], argv[3], atol(argv[4]), argv + 5);
    if (argc >= 5 && strcmp(argv[1], "geometry") == 0)
        return wait_geometry(atoi(argv[2]), argv[3], argv[4], argc > 5 ? atol(argv[5]) : 10000);
    if (argc >= 5 && strcmp(argv[1], "click") == 0)
        return click_when(atoi(argv[2]), argv[3], argv[4], argc > 5 ? atol(argv[5]) : 10000);
    if (argc >= 7 && strcmp(argv[1], "clickon") == 0) {
        int x = 0, y = 0;
        if (sscanf(argv[6], "%d %d", &x, &y) != 2) return 2;
        return click_on(atoi(argv[2]), argv[3], argv[4], atoi(argv[5]), x, y,
                        argc > 7 ? atol(argv[7]) : 10000);
    }
    if (argc >= 5 && strcmp(argv[1], "frames") == 0)
        return count_frames(atoi(argv[2]), argv[3], argv[4], argc > 5 ? atol(argv[5]) : 10000);
    if (argc >= 5 && strcmp(argv[1], "pings") == 0)
        return pings(atoi(argv[2]), argv[3], atol(argv[4]), argc > 5 ? atol(argv[5]) : 5);
    fprintf(stderr,
            "usage: xwatch launch NAME PROGRAM [ARGS...] | usable NAME \"W H\" SETTLE_MS PROGRAM "
            "[ARGS...] | geometry|frames PID NAME "
            "\"X Y W H\" [TIMEOUT_MS] | pings PID NAME DURATION_MS [INTERVAL_MS]\n");
    return 2;
}
