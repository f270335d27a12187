#include "macro/EvdevKeys.h"

#include "macro/KeyNames.h"

namespace kavix {
namespace {

constexpr uint32_t E0 = HookFlag::EXTENDED;
constexpr uint32_t MEDIA = HookFlag::EXTENDED | HookFlag::INJECTED;
constexpr uint32_t LAST_SET1_CODE = 88; // F12
constexpr uint32_t LAST_EVDEV_CODE = 255;

struct TEvdevKey {
    uint16_t evdev;
    uint8_t scanCode;
    uint8_t flags;
};

// Keys whose evdev code is not their set-1 make code, or that the hook reports as extended.
constexpr TEvdevKey EVDEV_KEYS[] = {
    {54, 0x36, E0},     // right Shift
    {69, 0x45, E0},     // Num Lock
    {96, 0x1C, E0},     // keypad Enter
    {97, 0x1D, E0},     // right Ctrl
    {98, 0x35, E0},     // keypad /
    {99, 0x37, E0},     // Print Screen
    {100, 0x38, E0},    // right Alt
    {102, 0x47, E0},    // Home
    {103, 0x48, E0},    // Up
    {104, 0x49, E0},    // Page Up
    {105, 0x4B, E0},    // Left
    {106, 0x4D, E0},    // Right
    {107, 0x4F, E0},    // End
    {108, 0x50, E0},    // Down
    {109, 0x51, E0},    // Page Down
    {110, 0x52, E0},    // Insert
    {111, 0x53, E0},    // Delete
    {113, 0x20, MEDIA}, // Mute
    {114, 0x2E, MEDIA}, // Volume down
    {115, 0x30, MEDIA}, // Volume up
    {119, 0x45, 0},     // Pause
    {122, 0xF2, E0},    // Hangul
    {123, 0xF1, E0},    // Hanja
    {125, 0x5B, E0},    // left Windows key
    {126, 0x5C, E0},    // right Windows key
    {127, 0x5D, E0},    // menu key
    {128, 0x68, MEDIA}, // browser stop
    {140, 0x21, MEDIA}, // calculator
    {155, 0x6C, MEDIA}, // e-mail
    {156, 0x66, MEDIA}, // browser favourites
    {157, 0x6B, MEDIA}, // my computer
    {158, 0x6A, MEDIA}, // browser back
    {159, 0x69, MEDIA}, // browser forward
    {163, 0x19, MEDIA}, // next track
    {164, 0x22, MEDIA}, // play / pause
    {165, 0x10, MEDIA}, // previous track
    {166, 0x24, MEDIA}, // stop
    {172, 0x32, MEDIA}, // browser home
    {173, 0x67, MEDIA}, // browser refresh
    {183, 0x64, 0},     // F13 … F23
    {184, 0x65, 0},     {185, 0x66, 0}, {186, 0x67, 0}, {187, 0x68, 0},
    {188, 0x69, 0},     {189, 0x6A, 0}, {190, 0x6B, 0}, {191, 0x6C, 0},
    {192, 0x6D, 0},     {193, 0x6E, 0}, {194, 0x76, 0}, // F24
    {217, 0x65, MEDIA},                                 // browser search
    {226, 0x6D, MEDIA},                                 // media select
};

} // namespace

THookScan HookScanOfEvdev(uint32_t evdevCode) {
    for (const TEvdevKey& key : EVDEV_KEYS) {
        if (key.evdev == evdevCode) {
            return {key.scanCode, key.flags};
        }
    }
    if (evdevCode >= 1 && evdevCode <= LAST_SET1_CODE) {
        return {evdevCode, 0};
    }
    return {};
}

uint32_t EvdevOfHookScan(uint32_t scanCode, bool extended) {
    const uint32_t flags = extended ? E0 : 0;
    for (uint32_t evdev = 1; evdev <= LAST_EVDEV_CODE; ++evdev) {
        const THookScan scan = HookScanOfEvdev(evdev);
        if (scan.scanCode == scanCode && scan.hookFlags == flags) {
            return evdev;
        }
    }
    return 0;
}

} // namespace kavix
