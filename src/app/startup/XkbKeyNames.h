#pragma once

#include "macro/KeyNames.h"

#include <cstdint>
#include <memory>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xcb_connection_t;

namespace kavix {

// The desktop's key names: the character a key types under the active keyboard layout, taken
// from the layout through xkbcommon. Qt gives a key's text only for a key event that arrives,
// not for a key named by its code, so it cannot name a stored key; xkbcommon answers for any
// key. Keys that type no character (function, modifier, keypad and editing keys) have no
// localised name there, so they keep the key table's names.
class TXkbKeyNames : public TSystemKeyNames {
public:
    ~TXkbKeyNames() override;

    // The layout of the X server's core keyboard on the connection, whose group the server
    // reports anew for each name; null when the server has no XKB. An owned connection is
    // closed with the names.
    static std::unique_ptr<TXkbKeyNames> FromX11(xcb_connection_t* connection, bool owned);
    // A layout by its XKB name and variant ("fr", ""); null when it cannot be compiled.
    static std::unique_ptr<TXkbKeyNames> FromLayout(const char* layout, const char* variant);

    QString KeyName(int scanCode, bool extended) const override;

private:
    TXkbKeyNames() = default;
    // The layout (group) the key is typed in now.
    uint32_t ActiveLayout(uint32_t keycode) const;

    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
    xcb_connection_t* connection = nullptr;
    bool ownsConnection = false;
    int32_t deviceId = -1;
};

// The name of a keysym as a key name: the character it types, upper case; empty for keysyms
// that type nothing printable, for white space and for keypad keysyms.
QString KeyNameOfKeysym(uint32_t keysym);

// The desktop's key names for the platform Qt runs on: the X server's layout on X11, and on
// Wayland the layout of the desktop's X server (Xwayland, which the compositor keeps on its own
// layout) when there is one. Null elsewhere (the offscreen platform): the key table's names.
std::unique_ptr<TSystemKeyNames> CreateDesktopKeyNames();

} // namespace kavix
