/*
 * Turns a key's scan code into the character it types under the current keyboard layout, using
 * xkbcommon. A names object is built from an X connection or from a named layout, and either way
 * gives null when a step fails. A lookup goes from scan code to evdev code to XKB keycode, finds
 * the layout in effect for that key and names its first-level keysym. An empty string means that
 * the key has no name here.
 */
#include "app/startup/XkbKeyNames.h"

#include "macro/EvdevKeys.h"

#include <QGuiApplication>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace kavix {
namespace {

// Keypad keysyms convert to characters too: without this range, keypad 1 would get the same name
// as the 1 of the digit row.
constexpr uint32_t FIRST_KEYPAD_KEYSYM = XKB_KEY_KP_Space;
constexpr uint32_t LAST_KEYPAD_KEYSYM = XKB_KEY_KP_Equal;

} // namespace

// The unref calls accept null, which half-built objects rely on, as do those from FromX11, where
// state stays null.
TXkbKeyNames::~TXkbKeyNames() {
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    if (ownsConnection && connection != nullptr) {
        xcb_disconnect(connection);
    }
}

std::unique_ptr<TXkbKeyNames> TXkbKeyNames::FromX11(xcb_connection_t* connection, bool owned) {
    std::unique_ptr<TXkbKeyNames> names(new TXkbKeyNames);
    // Stored before the first check, so that each early return also closes an owned connection,
    // even one that failed to connect.
    names->connection = connection;
    names->ownsConnection = owned;
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
        return nullptr;
    }
    if (xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) == 0) {
        return nullptr;
    }
    names->deviceId = xkb_x11_get_core_keyboard_device_id(connection);
    names->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (names->deviceId < 0 || names->context == nullptr) {
        return nullptr;
    }
    names->keymap = xkb_x11_keymap_new_from_device(names->context, connection, names->deviceId,
                                                   XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (names->keymap == nullptr) {
        return nullptr;
    }
    return names;
}

std::unique_ptr<TXkbKeyNames> TXkbKeyNames::FromLayout(const char* layout, const char* variant) {
    std::unique_ptr<TXkbKeyNames> names(new TXkbKeyNames);
    // Keeps the XKB_DEFAULT_* environment variables from filling in the names left null below.
    names->context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (names->context == nullptr) {
        return nullptr;
    }
    const xkb_rule_names rules{nullptr, nullptr, layout, variant, nullptr};
    names->keymap = xkb_keymap_new_from_names(names->context, &rules, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (names->keymap == nullptr) {
        return nullptr;
    }
    names->state = xkb_state_new(names->keymap);
    return names->state != nullptr ? std::move(names) : nullptr;
}

uint32_t TXkbKeyNames::ActiveLayout(uint32_t keycode) const {
    // The state made by FromLayout gets no key or group updates, so its layout stays the initial
    // one.
    if (connection == nullptr) {
        return xkb_state_key_get_layout(state, keycode);
    }
    // The user may switch layouts at any time: the server reports the group it is in now.
    xkb_state* now = xkb_x11_state_new_from_device(keymap, connection, deviceId);
    if (now == nullptr) {
        return XKB_LAYOUT_INVALID;
    }
    const uint32_t layout = xkb_state_key_get_layout(now, keycode);
    xkb_state_unref(now);
    return layout;
}

QString TXkbKeyNames::KeyName(int scanCode, bool extended) const {
    const uint32_t evdev = EvdevOfHookScan(static_cast<uint32_t>(scanCode), extended);
    if (evdev == 0) {
        return {};
    }
    // XKB keycodes lie 8 above evdev codes: the A key is 30 in evdev and 38 here.
    const uint32_t keycode = evdev + XKB_EVDEV_OFFSET;
    const uint32_t layout = ActiveLayout(keycode);
    if (layout == XKB_LAYOUT_INVALID) {
        return {};
    }
    // The key's first level: what it types without Shift, as the key is labelled.
    const xkb_keysym_t* syms = nullptr;
    // A key with no symbol at this level, or with several at once, has no single character to be
    // named by.
    if (xkb_keymap_key_get_syms_by_level(keymap, keycode, layout, 0, &syms) != 1) {
        return {};
    }
    return KeyNameOfKeysym(syms[0]);
}

QString KeyNameOfKeysym(uint32_t keysym) {
    if (keysym >= FIRST_KEYPAD_KEYSYM && keysym <= LAST_KEYPAD_KEYSYM) {
        return {};
    }
    const char32_t character = xkb_keysym_to_utf32(keysym);
    if (character == 0) {
        return {};
    }
    const QString text = QString::fromUcs4(&character, 1);
    // Return and Escape convert to control characters and are dropped here. So is a character
    // beyond the 16-bit range, whose first unit is a surrogate.
    if (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace()) {
        return {};
    }
    // Upper case can be longer than the character: "ß" becomes "SS".
    return text.toUpper();
}

std::unique_ptr<TSystemKeyNames> CreateDesktopKeyNames() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 != nullptr) {
            // Qt owns this connection, so the names must not close it.
            return TXkbKeyNames::FromX11(x11->connection(), false);
        }
        return nullptr;
    }
    if (platform.startsWith(QLatin1String("wayland")) && qEnvironmentVariableIsSet("DISPLAY")) {
        // Opened here from DISPLAY, so the names own it. A failed connect still yields an object,
        // which FromX11 checks and releases.
        return TXkbKeyNames::FromX11(xcb_connect(nullptr, nullptr), true);
    }
    return nullptr;
}

} // namespace kavix
