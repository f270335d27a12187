#pragma once

#include <cstdint>

namespace kavix {

// The mouse's command set and memory map. Every command is an output report with id 4 and is
// answered by an input report that echoes the command code.
namespace MouseCommand {
constexpr uint8_t STATUS = 1;         // the reply is the status report
constexpr uint8_t BEGIN_WRITE = 2;    // begin a write sequence
constexpr uint8_t READ = 3;           // read memory: parameter address, length = bytes wanted
constexpr uint8_t WRITE_BUTTONS = 4;  // write into the button image
constexpr uint8_t WRITE_SETTINGS = 5; // write into the settings image
constexpr uint8_t ERASE_BLOCK = 6;    // erase the 512-byte button block at the address
constexpr uint8_t END_WRITE = 7;      // end the write sequence
constexpr int MAX_CHUNK = 59;         // bytes per read or write command
} // namespace MouseCommand

namespace MouseReport {
constexpr uint8_t LIVE_SETTINGS_ID = 0x20; // feature: settings shown without a write
constexpr uint16_t LIVE_PREVIEW_MARKER = 0x3232;
constexpr uint16_t LIVE_END_MARKER = 0;
constexpr int LIVE_SETTINGS_SIZE = 50; // settings block and marker

// Input report data (the bytes behind the report id).
constexpr int CODE = 0;
constexpr int ADDRESS = 1; // 16 bits, read replies
constexpr int LENGTH = 3;  // read replies
constexpr int PAYLOAD = 4; // read replies
// Status report.
constexpr int STATUS_POLLING = 1;
constexpr int STATUS_DPI_LEVEL = 2;
constexpr int STATUS_LIGHTING_VALID = 16;
constexpr int STATUS_LIGHTING = 17;
constexpr int STATUS_DPI_VALUES = 19; // nine 16-bit values, sensor steps 0-8
constexpr int DPI_STEP_COUNT = 9;
} // namespace MouseReport

namespace MouseMemory {
constexpr uint16_t SETTINGS_ADDRESS = 0xBE00;
constexpr int SETTINGS_IMAGE_SIZE = 50; // settings block and checksum
constexpr uint16_t BUTTONS_ADDRESS = 0xC000;
constexpr int BUTTONS_IMAGE_SIZE = 4096;
constexpr int BUTTON_COUNT = 8;
constexpr int BLOCK_SIZE = 512;
constexpr int BLOCK_PRIMARY = 0;   // function block of the primary layer
constexpr int BLOCK_SHIFT = 254;   // function block of the shift layer
constexpr int BLOCK_CHECKED = 510; // bytes covered by the block checksum
constexpr int BLOCK_CHECKSUM = 510;
constexpr uint16_t IMAGE_CHECKSUM_SEED = 0x8032;
} // namespace MouseMemory

// The 48-byte settings block.
namespace MouseSettings {
constexpr int SIZE = 48;
constexpr int CHECKSUM = 48; // in the 50-byte settings image
constexpr int POLLING = 0;   // 8 = 125 Hz, 4 = 250 Hz, 2 = 500 Hz, 1 = 1000 Hz
constexpr int DPI_LEVEL = 1; // 0-5
constexpr int LIGHTING = 2;  // bits 0-6 effect, bit 7 RGB colour mode
constexpr int SPEED = 3;     // 1 fast, 2 middle, 3 slow
constexpr int BRIGHTNESS = 4;
constexpr int LEVELS = 5; // six levels of five bytes: enabled, step, red, green, blue
constexpr int LEVEL_SIZE = 5;
constexpr int LEVEL_COUNT = 6;
constexpr int LEVEL_ENABLED = 0;
constexpr int LEVEL_STEP = 1;
constexpr int LEVEL_COLOUR = 2;
constexpr int SHIFT_MASK = 38;
constexpr int SMART_KEY_MASK = 39;
constexpr int SMART_KEY_SHIFT_MASK = 40;
constexpr int SMART_KEY_DELAY = 41;
constexpr int LOGO_COLOUR = 42;
constexpr int WHEEL_COLOUR = 45;

constexpr uint8_t LIGHTING_EFFECT_MASK = 0x7F;
constexpr uint8_t LIGHTING_RGB = 0x80;
constexpr uint8_t EFFECT_BREATHING = 0;
constexpr uint8_t EFFECT_BLINK = 1;
constexpr uint8_t EFFECT_STEADY = 2;
// The mouse has no brightness 3; the live report sends 4 for it.
constexpr uint8_t BRIGHTNESS_NOT_SHOWN = 3;
constexpr uint8_t BRIGHTNESS_SHOWN_INSTEAD = 4;

inline bool IsPollingCode(uint8_t code) {
    return code == 1 || code == 2 || code == 4 || code == 8;
}
} // namespace MouseSettings

} // namespace kavix
