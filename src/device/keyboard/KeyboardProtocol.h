#pragma once

#include <cstdint>

namespace kavix {

// The keyboard's command set and memory map. Every command is an output report with id 9 and is
// answered by an input report that echoes the command code.
namespace KeyboardCommand {
constexpr uint8_t STATUS = 1;              // the reply carries the keyboard's settings block
constexpr uint8_t BEGIN_WRITE = 2;         // begin a write sequence
constexpr uint8_t READ = 3;                // read memory: parameter address, length = bytes wanted
constexpr uint8_t WRITE_BUTTONS = 4;       // write into the button image
constexpr uint8_t WRITE_SETTINGS = 5;      // write into the settings image
constexpr uint8_t END_WRITE = 7;           // end the write sequence
constexpr uint8_t BEGIN_PREVIEW = 0x21;    // settings written now are shown, not stored
constexpr uint8_t END_PREVIEW_DATA = 0x22; // data: 0, then 1 when another profile is shown
constexpr uint8_t LEAVE_PREVIEW = 0x23;    // back to what the memory holds
constexpr uint8_t FACTORY_RESET = 0x71;    // before re-reading after a reset to factory settings
constexpr uint8_t MEMORY_CHANGED = 0x72;   // input only: the keyboard changed its memory itself
constexpr int MAX_CHUNK = 59;              // bytes per read or write command
constexpr int END_PREVIEW_DATA_SIZE = 2;
} // namespace KeyboardCommand

namespace KeyboardReport {
// Input report data (the bytes behind the report id).
constexpr int CODE = 0;
constexpr int ADDRESS = 1;         // 16 bits, read replies
constexpr int LENGTH = 3;          // read replies
constexpr int PAYLOAD = 4;         // read replies
constexpr int STATUS_SETTINGS = 1; // the 19-byte settings block in a status reply
} // namespace KeyboardReport

namespace KeyboardMemory {
constexpr uint16_t SETTINGS_ADDRESS = 0x0000;
constexpr int SETTINGS_IMAGE_SIZE = 21; // settings block and checksum
constexpr uint16_t BUTTONS_ADDRESS = 0x0300;
constexpr int BUTTONS_IMAGE_SIZE = 3840;
constexpr uint32_t BUTTONS_END = BUTTONS_ADDRESS + BUTTONS_IMAGE_SIZE; // 0x1200
constexpr int LAYER_COUNT = 3;                                         // M1-M3
constexpr int G_KEY_COUNT = 5;                                         // G1-G5
constexpr int KEY_COUNT = LAYER_COUNT * G_KEY_COUNT;                   // key k = 5·layer + g
constexpr int BLOCK_SIZE = 256;
constexpr int BLOCK_CHECKED = 254; // the function block, covered by the block checksum
constexpr int BLOCK_CHECKSUM = 254;
constexpr uint16_t IMAGE_CHECKSUM_SEED = 0x8032;
} // namespace KeyboardMemory

// The 19-byte settings block.
namespace KeyboardSettings {
constexpr int SIZE = 19;
constexpr int CHECKSUM = 19;  // in the 21-byte settings image
constexpr int EFFECT = 2;     // 0 breathing, 1 blink, 2 steady
constexpr int COLOUR_SET = 3; // selected colour set 0-2
constexpr int BRIGHTNESS = 4; // 0-3
constexpr int COLOURS = 5;    // three colour sets of red, green, blue
constexpr int COLOUR_SET_COUNT = 3;
constexpr int MACRO_LAYER = 15; // M1-M3 as 0-2, as the keyboard reports it
constexpr int POLLING = 16;     // step 0-3
constexpr int RGB = 17;         // 1: the colour cycles, the colour sets are not used
constexpr int SPEED = 18;       // 0 fast, 1 middle, 2 slow

constexpr uint8_t EFFECT_BREATHING = 0;
constexpr uint8_t EFFECT_BLINK = 1;
constexpr uint8_t EFFECT_STEADY = 2;
constexpr uint8_t BRIGHTNESS_MAX = 3;
constexpr uint8_t SPEED_MAX = 2;
constexpr uint8_t POLLING_STEP_MAX = 3;
} // namespace KeyboardSettings

// The desktop's keyboard repeat settings a profile carries.
namespace KeyboardRepeat {
constexpr int DELAY_MAX = 3; // delay = 250 ms × (value + 1)
constexpr int RATE_MAX = 31;
constexpr int DELAY_STEP_MS = 250;
} // namespace KeyboardRepeat

} // namespace kavix
