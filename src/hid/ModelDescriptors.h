#pragma once

#include <cstdint>

namespace kavix {

// The report descriptors of the two supported models' configuration interfaces. The emulated
// devices declare exactly these, so the descriptor parser sees the same shapes as with the
// hardware.

// Mouse: vendor collection 0xFF32/0xFF32. Commands and replies are 64-byte reports with id 4
// (63 data bytes); feature 0x20 carries the 50-byte live settings, feature 0x3F the 4-byte
// keep-alive tick.
inline constexpr uint8_t kMouseReportDescriptor[] = {
    0x06, 0x32, 0xFF, // Usage Page (0xFF32)
    0x0A, 0x32, 0xFF, // Usage (0xFF32)
    0xA1, 0x01,       // Collection (Application)
    0x15, 0x00,       //   Logical Minimum (0)
    0x26, 0xFF, 0x00, //   Logical Maximum (255)
    0x75, 0x08,       //   Report Size (8)
    0x85, 0x04,       //   Report ID (4)
    0x95, 0x3F,       //   Report Count (63)
    0x09, 0x01,       //   Usage (1)
    0x81, 0x02,       //   Input (Data, Variable, Absolute)
    0x95, 0x3F,       //   Report Count (63)
    0x09, 0x02,       //   Usage (2)
    0x91, 0x02,       //   Output (Data, Variable, Absolute)
    0x85, 0x20,       //   Report ID (0x20)
    0x95, 0x32,       //   Report Count (50)
    0x09, 0x03,       //   Usage (3)
    0xB1, 0x02,       //   Feature (Data, Variable, Absolute)
    0x85, 0x3F,       //   Report ID (0x3F)
    0x95, 0x04,       //   Report Count (4)
    0x09, 0x04,       //   Usage (4)
    0xB1, 0x02,       //   Feature (Data, Variable, Absolute)
    0xC0,             // End Collection
};

// Keyboard: vendor collection 0xFF19/0xFF19. Commands and replies are 64-byte reports with id 9;
// feature 0x3F carries the 4-byte keep-alive tick.
inline constexpr uint8_t kKeyboardReportDescriptor[] = {
    0x06, 0x19, 0xFF, // Usage Page (0xFF19)
    0x0A, 0x19, 0xFF, // Usage (0xFF19)
    0xA1, 0x01,       // Collection (Application)
    0x15, 0x00,       //   Logical Minimum (0)
    0x26, 0xFF, 0x00, //   Logical Maximum (255)
    0x75, 0x08,       //   Report Size (8)
    0x85, 0x09,       //   Report ID (9)
    0x95, 0x3F,       //   Report Count (63)
    0x09, 0x01,       //   Usage (1)
    0x81, 0x02,       //   Input (Data, Variable, Absolute)
    0x95, 0x3F,       //   Report Count (63)
    0x09, 0x02,       //   Usage (2)
    0x91, 0x02,       //   Output (Data, Variable, Absolute)
    0x85, 0x3F,       //   Report ID (0x3F)
    0x95, 0x04,       //   Report Count (4)
    0x09, 0x03,       //   Usage (3)
    0xB1, 0x02,       //   Feature (Data, Variable, Absolute)
    0xC0,             // End Collection
};

// The keyboard's bootloader interface: collection 0x01FF/1, 64-byte reports with id 5 both ways
// and the 8-byte entry and unlock feature reports with the same id.
inline constexpr uint8_t kBootloaderReportDescriptor[] = {
    0x06, 0xFF, 0x01, // Usage Page (0x01FF)
    0x09, 0x01,       // Usage (1)
    0xA1, 0x01,       // Collection (Application)
    0x15, 0x00,       //   Logical Minimum (0)
    0x26, 0xFF, 0x00, //   Logical Maximum (255)
    0x75, 0x08,       //   Report Size (8)
    0x85, 0x05,       //   Report ID (5)
    0x95, 0x3F,       //   Report Count (63)
    0x09, 0x01,       //   Usage (1)
    0x81, 0x02,       //   Input (Data, Variable, Absolute)
    0x95, 0x3F,       //   Report Count (63)
    0x09, 0x02,       //   Usage (2)
    0x91, 0x02,       //   Output (Data, Variable, Absolute)
    0x95, 0x07,       //   Report Count (7)
    0x09, 0x03,       //   Usage (3)
    0xB1, 0x02,       //   Feature (Data, Variable, Absolute)
    0xC0,             // End Collection
};

// The mouse controller's programming interface: collection 0xFF32/0, unnumbered 36-byte input
// and output reports.
inline constexpr uint8_t kIspReportDescriptor[] = {
    0x06, 0x32, 0xFF, // Usage Page (0xFF32)
    0x09, 0x00,       // Usage (0)
    0xA1, 0x01,       // Collection (Application)
    0x15, 0x00,       //   Logical Minimum (0)
    0x26, 0xFF, 0x00, //   Logical Maximum (255)
    0x75, 0x08,       //   Report Size (8)
    0x95, 0x24,       //   Report Count (36)
    0x09, 0x01,       //   Usage (1)
    0x81, 0x02,       //   Input (Data, Variable, Absolute)
    0x95, 0x24,       //   Report Count (36)
    0x09, 0x02,       //   Usage (2)
    0x91, 0x02,       //   Output (Data, Variable, Absolute)
    0xC0,             // End Collection
};

} // namespace kavix
