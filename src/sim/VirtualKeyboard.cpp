/*
 * Emulates the keyboard's command interface on a memory image of settings and key blocks.
 * AnswerCommand dispatches each command; writes mark the image dirty, and ending a write persists
 * it. A preview works on a separate copy of the settings, shown, which status reports prefer while
 * it exists. Code that changes a block or the settings itself must seal them again, so that their
 * checksum fits.
 */
#include "sim/VirtualKeyboard.h"

#include "hid/ModelDescriptors.h"

#include <algorithm>
#include <cstring>

namespace kavix {
namespace {

// Commands, as the keyboard's firmware numbers them.
enum : uint8_t {
    CMD_STATUS = 1,
    CMD_BEGIN_WRITE = 2,
    CMD_READ = 3,
    CMD_WRITE_BUTTONS = 4,
    CMD_WRITE_SETTINGS = 5,
    CMD_END_WRITE = 7,
    CMD_BEGIN_PREVIEW = 0x21,
    CMD_END_PREVIEW_DATA = 0x22,
    CMD_LEAVE_PREVIEW = 0x23,
    CMD_FACTORY = 0x71,
    NOTIFY_MEMORY_CHANGED = 0x72,
};

constexpr uint8_t REPORT_ID = 9;
constexpr size_t REPORT_LENGTH = 64;
constexpr uint8_t FEATURE_KEEP_ALIVE = 0x3F;
// The checksum sits at this offset, directly behind the bytes it covers.
constexpr int BLOCK_CHECKED = 254;
constexpr int STATUS_SETTINGS = 2; // in the report, id at 0 and code at 1

// Steady light in colour set 2 of red, green and blue, full brightness, 1000 Hz, layer M1.
constexpr uint8_t FACTORY_SETTINGS[TVirtualKeyboard::SETTINGS_BLOCK] = {
    0, 0, 2, 1, 3, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 1, 0, 3, 0, 0,
};

// The letters G1-G5 type out of the box on every layer (HID usages of O, K, M, P, L).
constexpr uint8_t FACTORY_LETTERS[5] = {0x12, 0x0E, 0x10, 0x13, 0x0F};
constexpr uint8_t KIND_MACRO = 8;
constexpr uint16_t EVENT_RELEASE = 0x4000;
// The top two bits give the kind of event and the rest the value: a 10 ms delay is 0xC00A.
constexpr uint16_t EVENT_DELAY = 0xC000;
constexpr uint16_t FACTORY_DELAY_MS = 10;

// A macro that types one key: press, pause, release, pause.
void PutLetterMacro(uint8_t* block, uint8_t usage) {
    // Clearing first keeps remnants of an earlier, longer macro out of the block and its checksum.
    std::memset(block, 0, TVirtualKeyboard::BLOCK_SIZE);
    block[0] = KIND_MACRO;
    block[1] = 0; // function code
    block[2] = 1; // repeat count
    // For usage 0x12 the four words are 0x0012, 0xC00A, 0x4012 and 0xC00A, stored at offsets 4, 6,
    // 8 and 10.
    const uint16_t events[4] = {usage, EVENT_DELAY | FACTORY_DELAY_MS,
                                static_cast<uint16_t>(EVENT_RELEASE | usage),
                                EVENT_DELAY | FACTORY_DELAY_MS};
    block[3] = 4;
    for (int i = 0; i < 4; ++i) {
        TVirtualKeyboard::PutLe16(block + 4 + 2 * i, events[i]);
    }
}

TVirtualIdentity KeyboardIdentity() {
    return {
        .name = QStringLiteral("QK408RB"),
        .productName = QStringLiteral("Kavix QK408RB Gaming Keyboard"),
        .attributes = {SimIds::KEYBOARD_VENDOR, SimIds::KEYBOARD_PRODUCT, SimIds::KEYBOARD_VERSION},
        .commandReportId = REPORT_ID,
        .reportLength = REPORT_LENGTH,
        .featureReportIds = {FEATURE_KEEP_ALIVE},
    };
}

} // namespace

TVirtualKeyboard::TVirtualKeyboard()
    : TVirtualMemoryDevice(KeyboardIdentity(),
                           std::vector<uint8_t>(std::begin(kKeyboardReportDescriptor),
                                                std::end(kKeyboardReportDescriptor)),
                           {SETTINGS_ADDRESS, SETTINGS_SIZE, BUTTONS_ADDRESS, BUTTONS_SIZE}) {
    FactoryReset();
    // The reset marks the image dirty, but factory content set at construction is no change worth
    // saving.
    dirty = false;
}

void TVirtualKeyboard::SealBlock(uint8_t* block) {
    SealChecked(block, BLOCK_CHECKED);
}

void TVirtualKeyboard::SealSettings(uint8_t* settings) {
    SealChecked(settings, SETTINGS_BLOCK);
}

// Restores settings and keys in memory and drops any preview; saving is left to the caller. The
// letters repeat every five keys, so key 7 gets entry 2, usage 0x10.
void TVirtualKeyboard::FactoryReset() {
    std::memcpy(Settings(), FACTORY_SETTINGS, SETTINGS_BLOCK);
    SealSettings(Settings());
    for (int k = 0; k < KEY_COUNT; ++k) {
        PutLetterMacro(Block(k), FACTORY_LETTERS[k % 5]);
        SealBlock(Block(k));
    }
    shown.reset();
    previewing = false;
    dirty = true;
}

// Status and read send their own replies and return. The other commands, unknown ones included,
// fall out of the switch to a plain acknowledgement that repeats command and parameter.
void TVirtualKeyboard::AnswerCommand(uint8_t command, uint16_t parameter, const uint8_t* data,
                                     uint8_t length) {
    switch (command) {
    case CMD_STATUS:
        SendStatus();
        return;
    case CMD_READ:
        ReplyRead(CMD_READ, parameter, length);
        return;
    case CMD_BEGIN_WRITE:
        // A write ends the preview: the keyboard shows its memory again.
        shown.reset();
        previewing = false;
        break;
    case CMD_WRITE_BUTTONS:
    case CMD_WRITE_SETTINGS:
        WriteMemory(parameter, data, length, command == CMD_WRITE_SETTINGS);
        break;
    case CMD_END_WRITE:
        Persist();
        break;
    case CMD_BEGIN_PREVIEW:
        previewing = true;
        // An existing preview copy is kept, so a second begin continues from what is shown instead
        // of reloading the stored settings.
        if (!shown) {
            shown.emplace();
            std::memcpy(shown->data(), Settings(), SETTINGS_SIZE);
        }
        break;
    // The copy stays in force after its data has ended: status still reports it, but further
    // settings writes go to memory.
    case CMD_END_PREVIEW_DATA:
        previewing = false;
        break;
    case CMD_LEAVE_PREVIEW:
        shown.reset();
        previewing = false;
        break;
    case CMD_FACTORY:
        FactoryReset();
        Persist();
        break;
    default:
        break;
    }
    ReplyCommand(command, parameter, nullptr, 0);
}

void TVirtualKeyboard::SendStatus() {
    std::vector<uint8_t> report(REPORT_LENGTH, 0);
    report[0] = REPORT_ID;
    report[1] = CMD_STATUS;
    // While a preview is in force the keyboard reports what it shows.
    const uint8_t* settings = shown ? shown->data() : Settings();
    // The settings go out without the checksum that follows them in memory.
    std::memcpy(report.data() + STATUS_SETTINGS, settings, SETTINGS_BLOCK);
    Reply(std::move(report));
}

void TVirtualKeyboard::WriteMemory(uint16_t address, const uint8_t* data, uint8_t length,
                                   bool settings) {
    const int base = settings ? SETTINGS_ADDRESS : BUTTONS_ADDRESS;
    const int size = settings ? SETTINGS_SIZE : BUTTONS_SIZE;
    // Settings written during a preview are shown, not stored.
    const bool toShown = settings && previewing && shown;
    // Button writes go to memory even during a preview, as the copy holds settings alone.
    uint8_t* target = toShown ? shown->data() : (settings ? Settings() : Buttons());
    if (WriteImage(target, base, size, address, data, length) > 0 && !toShown) {
        dirty = true;
    }
}

// Layers 0 to 2 are accepted; another value changes nothing, but the status is still sent. The
// layer is set in memory and in the preview copy, so it survives leaving the preview.
void TVirtualKeyboard::PressMacroLayer(uint8_t layer) {
    if (layer < 3) {
        ChangeSetting(SETTING_MACRO_LAYER, layer);
        if (shown) {
            (*shown)[SETTING_MACRO_LAYER] = layer;
            SealSettings(shown->data());
        }
    }
    SendStatus();
}

void TVirtualKeyboard::ChangeSetting(int offset, uint8_t value) {
    if (offset < 0 || offset >= SETTINGS_BLOCK) {
        return;
    }
    Settings()[offset] = value;
    // Sealing follows the change, or the stored checksum would belong to the old value.
    SealSettings(Settings());
    dirty = true;
    Persist();
}

void TVirtualKeyboard::NotifyMemoryChanged() {
    std::vector<uint8_t> report(REPORT_LENGTH, 0);
    report[0] = REPORT_ID;
    report[1] = NOTIFY_MEMORY_CHANGED;
    Reply(std::move(report));
}

// Spoils one stored checksum: a negative key picks the settings, and a key past the last is
// clamped to the last block.
void TVirtualKeyboard::DamageChecksum(int key) {
    uint8_t* sum = key < 0 ? Settings() + SETTINGS_BLOCK
                           : Block(std::clamp(key, 0, KEY_COUNT - 1)) + BLOCK_CHECKED;
    // Adding one changes the byte for every value, as 255 wraps to 0. The block is deliberately
    // not sealed again.
    sum[0] = static_cast<uint8_t>(sum[0] + 1);
    dirty = true;
    Persist();
}

} // namespace kavix
