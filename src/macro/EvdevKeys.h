#pragma once

#include <cstdint>

namespace kavix {

// A key as the keyboard hook reports it: its set-1 make code and the hook's extended (E0) and
// injected flags.
struct THookScan {
    uint32_t scanCode = 0;
    uint32_t hookFlags = 0;
};

// The platform reports keys by their evdev code (the X11 and Wayland native scan code minus 8).
// Codes 1-88 are mostly the set-1 make codes themselves; the E0 keys and the multimedia keys
// have codes of their own. Answers scan code 0 for a key the hook would not report.
THookScan HookScanOfEvdev(uint32_t evdevCode);

// The evdev code of a key the hook reports by set-1 scan code and extended flag; 0 for none.
uint32_t EvdevOfHookScan(uint32_t scanCode, bool extended);

// The offset between an XKB key code (what Qt reports as the native scan code) and evdev.
constexpr uint32_t XKB_EVDEV_OFFSET = 8;

} // namespace kavix
