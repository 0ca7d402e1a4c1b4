// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11hotkey.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <vector>

#include "platform/linux/x11atoms.h"

namespace memlet {
namespace {

// Grabs key combinations on the root window and turns their key presses into onHotkey calls.
// Registration translates the caller's modifier bits and key into an X mask and keycode, grabs
// that pair under each lock state, and records it by id. The event filter then compares incoming
// presses with the records, ignoring the lock bits. The grabs on the server and the entries in
// grabs_ must stay in step, so each removal of an entry goes with an ungrab.
xcb_window_t rootWindow(xcb_connection_t* c) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.data ? it.data->root : XCB_NONE;
}

// The bits differ from X's own: Control and logo come in as 2 + 8 = 10 and leave as 0x04 | 0x40 =
// 0x44. modifiersOf() is the inverse, so both must change together.
std::uint16_t xcbModifiers(unsigned modifiers) {
    std::uint16_t mask = 0;
    if (modifiers & 1) mask |= XCB_MOD_MASK_1;        // Alt
    if (modifiers & 2) mask |= XCB_MOD_MASK_CONTROL;  // Control
    if (modifiers & 4) mask |= XCB_MOD_MASK_SHIFT;    // Shift
    if (modifiers & 8) mask |= XCB_MOD_MASK_4;        // the logo key
    return mask;
}

unsigned modifiersOf(std::uint16_t state) {
    unsigned m = 0;
    if (state & XCB_MOD_MASK_1) m |= 1;
    if (state & XCB_MOD_MASK_CONTROL) m |= 2;
    if (state & XCB_MOD_MASK_SHIFT) m |= 4;
    if (state & XCB_MOD_MASK_4) m |= 8;
    return m;
}

// Letters and digits: a key is the upper-case ASCII code, its keysym the lower-case one.
std::uint32_t keysymFor(unsigned key) {
    if (key >= 'A' && key <= 'Z') return key - 'A' + 'a';
    if (key >= '0' && key <= '9') return key;
    return 0;
}

// Reads the whole keyboard map and returns the first keycode that carries the keysym in any
// column, so a Latin letter is found even when another layout comes first. 0 means not found, as X
// keycodes start at 8.
std::uint8_t keycodeFor(xcb_connection_t* c, std::uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto cookie = xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count));
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(c, cookie, nullptr);
    if (!reply) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    std::uint8_t found = 0;
    for (int i = 0; i < count && !found; ++i) {
        for (int j = 0; j < perCode; ++j) {
            // The map is flat, perCode entries for each key: with first = 8, a match in row i = 30
            // gives keycode 38.
            if (syms[i * perCode + j] == keysym) {
                found = static_cast<std::uint8_t>(first + i);
                break;
            }
        }
    }
    std::free(reply);
    return found;
}

// The grab must hold whatever the state of CapsLock and NumLock (Mod2 on every common layout).
const std::uint16_t lockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                      XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Lock and Mod2 are left out, to match lockVariants. Mod3 and Mod5 stay in, so a press with one of
// them held equals no stored mask.
constexpr std::uint16_t relevantMods = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 |
                                       XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;

}  // namespace

X11Hotkey::X11Hotkey() = default;

// The filter goes first, so no event reaches an object that is being torn down.
X11Hotkey::~X11Hotkey() {
    if (filterInstalled_ && qGuiApp) qGuiApp->removeNativeEventFilter(this);
    for (const Grab& g : grabs_) ungrab(g);
}

int X11Hotkey::idFor(const QString& name) {
    // Our own table of 16-bit identifiers, from 0xC000 up.
    auto it = ids_.find(name);
    if (it != ids_.end()) return *it;
    // Names are never removed from ids_, so its size gives the next free number: 0xC000, then
    // 0xC001.
    const int id = 0xC000 + static_cast<int>(ids_.size());
    ids_.insert(name, id);
    return id;
}

bool X11Hotkey::registerHotkey(int id, unsigned modifiers, unsigned key) {
    if (grabs_.contains(id)) {
        const Grab& g = grabs_.value(id);
        if (g.modifiers == modifiers && g.key == key) return true;
        // The old grab is released before the new one is tried; if that fails, the id is left with
        // none.
        unregisterHotkey(id);
    }
    xcb_connection_t* c = x11Connection();
    if (!c) {
        lastFailure_ = QCoreApplication::translate("memlet", "нет соединения с X11");
        return false;
    }
    const std::uint8_t keycode = keycodeFor(c, keysymFor(key));
    if (!keycode) {
        lastFailure_ = QCoreApplication::translate("memlet", "клавиша не найдена на клавиатуре");
        return false;
    }
    Grab grab{keycode, xcbModifiers(modifiers), modifiers, key};
    const xcb_window_t root = rootWindow(c);
    // All requests are sent before the first check, so the checks need not cost a round trip each.
    std::vector<xcb_void_cookie_t> cookies;
    for (std::uint16_t lock : lockVariants) {
        cookies.push_back(xcb_grab_key_checked(c, 1, root, grab.modMask | lock, keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool ok = true;
    for (auto cookie : cookies) {
        if (xcb_generic_error_t* err = xcb_request_check(c, cookie)) {
            ok = false;
            std::free(err);
        }
    }
    if (!ok) {
        // Some of the variants may have been granted, so all are released; otherwise a failed
        // registration would still hold the key under some lock states.
        ungrab(grab);
        lastFailure_ = QCoreApplication::translate("memlet", "сочетание занято другой программой");
        return false;
    }
    grabs_.insert(id, grab);
    if (!filterInstalled_) {
        qGuiApp->installNativeEventFilter(this);
        filterInstalled_ = true;
    }
    lastFailure_.clear();
    return true;
}

void X11Hotkey::unregisterHotkey(int id) {
    auto it = grabs_.find(id);
    if (it == grabs_.end()) return;
    ungrab(*it);
    grabs_.erase(it);
}

void X11Hotkey::ungrab(const Grab& grab) {
    xcb_connection_t* c = x11Connection();
    if (!c) return;
    const xcb_window_t root = rootWindow(c);
    for (std::uint16_t lock : lockVariants)
        xcb_ungrab_key(c, grab.keycode, root, grab.modMask | lock);
    // Nothing here waits for a reply, so without the flush the requests could linger in the
    // buffer.
    xcb_flush(c);
}

bool X11Hotkey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || grabs_.isEmpty()) return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS) return false;
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
    // With NumLock and CapsLock on, logo + key arrives as state 0x52 and is reduced to 0x40, the
    // stored mask.
    const std::uint16_t mods = press->state & relevantMods;
    for (auto it = grabs_.cbegin(); it != grabs_.cend(); ++it) {
        if (it->keycode == press->detail && it->modMask == mods) {
            // The handler may register or unregister keys and so change grabs_; the loop must end
            // here without using the iterator again.
            if (onHotkey) onHotkey(it.key(), modifiersOf(mods), it->key);
            break;
        }
    }
    // Let Qt see the event too; it belongs to the root window, so no widget receives the key.
    return false;
}

}  // namespace memlet
