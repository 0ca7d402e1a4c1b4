// SPDX-License-Identifier: GPL-3.0-or-later
// memlet_xsettle WINDOW [ROUNDS] [TIMEOUT_MS]
// Waits until the program owning WINDOW has handled every event sent to it before: a
// _NET_WM_PING is answered by the program's event loop in turn with the input before it, so the
// answer means the clicks and keys a test sent are done with. A second round (the default)
// lets what those events posted run as well. Exit 0 on the answers, 1 when none came within
// TIMEOUT_MS (10000), 2 without a display, 3 when WINDOW is no more.
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

xcb_atom_t atom(xcb_connection_t* conn, const char* name) {
    auto cookie = xcb_intern_atom(conn, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(conn, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: memlet_xsettle WINDOW [ROUNDS] [TIMEOUT_MS]\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 2;
    const long timeoutMs = argc > 3 ? std::atol(argv[3]) : 10000;

    xcb_connection_t* conn = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(conn)) {
        std::fprintf(stderr, "memlet_xsettle: no display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
    const xcb_atom_t protocols = atom(conn, "WM_PROTOCOLS");
    const xcb_atom_t ping = atom(conn, "_NET_WM_PING");
    // The answer goes to the root window, to whoever watches its structure.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &mask);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (uint32_t round = 1; round <= static_cast<uint32_t>(rounds); ++round) {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = window;
        e.type = protocols;
        e.data.data32[0] = ping;
        e.data.data32[1] = round;  // where a timestamp would be: sent back as it came
        e.data.data32[2] = window;
        const auto sent = xcb_send_event_checked(conn, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                 reinterpret_cast<const char*>(&e));
        if (xcb_generic_error_t* error = xcb_request_check(conn, sent)) {
            std::free(error);
            return 3;  // the window is gone (the program replaced it)
        }
        bool answered = false;
        while (!answered) {
            xcb_generic_event_t* ev = xcb_poll_for_event(conn);
            if (!ev) {
                if (xcb_connection_has_error(conn)) return 1;
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      deadline - std::chrono::steady_clock::now())
                                      .count();
                if (left <= 0) {
                    std::fprintf(stderr, "memlet_xsettle: window 0x%x gave no answer in %ld ms\n",
                                 window, timeoutMs);
                    return 1;
                }
                pollfd fd{xcb_get_file_descriptor(conn), POLLIN, 0};
                poll(&fd, 1, static_cast<int>(left));
                continue;
            }
            if ((ev->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                auto* m = reinterpret_cast<xcb_client_message_event_t*>(ev);
                answered = m->type == protocols && m->data.data32[0] == ping &&
                           m->data.data32[1] == round && m->data.data32[2] == window;
            }
            std::free(ev);
        }
    }
    xcb_disconnect(conn);
    return 0;
}
