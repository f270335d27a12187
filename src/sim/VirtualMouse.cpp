/*
 * Answers the mouse's commands from the inherited settings and button images and builds their
 * factory contents. AnswerCommand sends status and reads their own reply; other commands are
 * carried out and then echoed. Writes and erases mark the memory dirty and leave storing it to the
 * end-write command, while the test hooks that change a value store it at once. A feature report
 * can put a live copy of the settings beside the memory, which a begin-write command, a settings
 * write or a zero marker drops again.
 */
#include "sim/VirtualMouse.h"

#include "hid/ModelDescriptors.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace kavix {
namespace {

// Commands, as the mouse's firmware numbers them.
enum : uint8_t {
    CMD_STATUS = 1,
    CMD_BEGIN_WRITE = 2,
    CMD_READ = 3,
    CMD_WRITE_BUTTONS = 4,
    CMD_WRITE_SETTINGS = 5,
    CMD_ERASE = 6,
    CMD_END_WRITE = 7,
};

constexpr uint8_t FEATURE_LIVE = 0x20;
constexpr uint8_t FEATURE_KEEP_ALIVE = 0x3F;
constexpr int LIVE_BLOCK = 48;
constexpr uint16_t LIVE_END = 0;

constexpr uint8_t REPORT_ID = 4;
constexpr size_t REPORT_LENGTH = 64;
constexpr int SETTINGS_BLOCK = 48;
// The checksum covers both 254-byte functions (0-507) and the two bytes after them, and fills
// 510-511, the end of the 512-byte block.
constexpr int BLOCK_CHECKED = 510;

// Settings block offsets the firmware reports in its status.
constexpr int SET_POLLING = 0;
constexpr int SET_DPI_LEVEL = 1;
constexpr int SET_LIGHTING = 2;
constexpr int DPI_LEVELS = 6;

// Status report offsets, counted in the report (id at 0).
constexpr int STATUS_POLLING = 2;
constexpr int STATUS_DPI_LEVEL = 3;
constexpr int STATUS_LIGHTING_VALID = 17;
constexpr int STATUS_LIGHTING = 18;
// Nine 16-bit values fill report bytes 20-37.
constexpr int STATUS_DPI_VALUES = 20;
// The sensor's resolution at steps 0-8.
constexpr uint16_t SENSOR_DPI[9] = {400, 800, 1200, 1600, 2000, 2400, 3200, 4000, 5000};

// The factory settings block.
constexpr uint8_t FACTORY_SETTINGS[SETTINGS_BLOCK] = {
    1,    3,    2,    3,    4,    // 1000 Hz, level 3, steady single colours, slow, brightness 4
    1,    1,    0xFF, 0x00, 0x00, // level 0: step 1, red
    1,    2,    0xFF, 0x7F, 0x00, // level 1: step 2, orange
    1,    4,    0xFF, 0xFF, 0x00, // level 2: step 4, yellow
    1,    5,    0x00, 0xFF, 0x00, // level 3: step 5, green
    1,    6,    0x00, 0x00, 0xFF, // level 4: step 6, blue
    1,    8,    0xFF, 0x00, 0xFF, // level 5: step 8, magenta
    0,    10,   10,               // reserved
    0,    0,    0,    20,         // SHIFT and smart-key masks, smart-key delay
    0x00, 0xFF, 0x00,             // logo LED
    0x00, 0xFF, 0x00,             // wheel LED
};

// One 254-byte function: kind, code, repeat count, events.
void PutFunction(uint8_t* at, uint8_t kind, uint8_t code, uint8_t repeat,
                 std::initializer_list<uint16_t> events) {
    // Clearing first leaves unused event slots at zero. Events start at offset 4 with two bytes
    // each, so at most 125 fit into the 254 bytes.
    std::memset(at, 0, 254);
    at[0] = kind;
    at[1] = code;
    at[2] = repeat;
    at[3] = static_cast<uint8_t>(events.size());
    int i = 0;
    // Words are stored low byte first: {0x2001} gives a count of 1 followed by 01 20.
    for (uint16_t word : events) {
        at[4 + 2 * i] = static_cast<uint8_t>(word & 0xFF);
        at[5 + 2 * i] = static_cast<uint8_t>(word >> 8);
        ++i;
    }
}

void PutButtonOff(uint8_t* at) {
    PutFunction(at, 7, 77, 1, {});
}

TVirtualIdentity MouseIdentity() {
    return {
        .name = QStringLiteral("PV21HK5"),
        .productName = QStringLiteral("Kavix PV21HK5 Gaming Mouse"),
        .attributes = {SimIds::MOUSE_VENDOR, SimIds::MOUSE_PRODUCT, SimIds::MOUSE_VERSION},
        .commandReportId = REPORT_ID,
        .reportLength = REPORT_LENGTH,
        .featureReportIds = {FEATURE_LIVE, FEATURE_KEEP_ALIVE},
    };
}

} // namespace

TVirtualMouse::TVirtualMouse()
    : TVirtualMemoryDevice(MouseIdentity(),
                           std::vector<uint8_t>(std::begin(kMouseReportDescriptor),
                                                std::end(kMouseReportDescriptor)),
                           {SETTINGS_ADDRESS, SETTINGS_SIZE, BUTTONS_ADDRESS, BUTTONS_SIZE}),
      firmware(QStringLiteral("PV21HK5"), SimIds::MOUSE_VERSION) {
    FactoryReset();
    // FactoryReset marks the memory dirty; clearing the flag keeps a device that was never changed
    // from writing a file.
    dirty = false;
}

void TVirtualMouse::SealBlock(uint8_t* block) {
    SealChecked(block, BLOCK_CHECKED);
}

void TVirtualMouse::SealSettings(uint8_t* settings) {
    SealChecked(settings, SETTINGS_BLOCK);
}

void TVirtualMouse::FactoryReset() {
    std::memcpy(Settings(), FACTORY_SETTINGS, SETTINGS_BLOCK);
    // The block fills bytes 0-47 of the 50-byte image, and the seal fills 48-49.
    SealSettings(Settings());
    for (int b = 0; b < 8; ++b) {
        uint8_t* block = Buttons() + BLOCK_SIZE * b;
        std::memset(block, 0, BLOCK_SIZE);
        switch (b) {
        case 0:
            PutFunction(block, 0, 13, 0, {0x2001});
            break; // left click
        case 1:
            PutFunction(block, 0, 14, 0, {0x2002});
            break; // right click
        case 2:
            PutFunction(block, 0, 15, 0, {0x2004});
            break; // middle click
        case 3:
            PutFunction(block, 0, 21, 0, {0x2010});
            break; // browser forward
        case 4:
            PutFunction(block, 0, 20, 0, {0x2008});
            break; // browser backward
        case 5:
            PutFunction(block, 9, 30, 1, {0x3004});
            break; // DPI cycle
        default:
            PutButtonOff(block);
            break;
        }
        PutButtonOff(block + 254); // shift layer
        // Sealed last, because the sum covers both the normal and the shift function.
        SealBlock(block);
    }
    dirty = true;
}

void TVirtualMouse::SetStorageFolder(const QString& folder) {
    // The base class goes first: it completes the folder with its slash and loads the memory. The
    // firmware then gets storageFolder, not the raw argument.
    TVirtualMemoryDevice::SetStorageFolder(folder);
    firmware.SetStorageFolder(storageFolder);
    ispMode = !firmware.intact;
    if (ispMode) {
        // A restart leaves the programming interface only when no unit is pending, so all 448
        // units (0x3800 / 32) have to be written.
        unitsPending.set(); // a half-written image is programmed again whole
    }
}

std::array<int, 8> TVirtualMouse::CommandCounts() const {
    std::array<int, 8> counts{};
    for (size_t code = 1; code < counts.size(); ++code) {
        counts[code] = CommandCount(static_cast<uint8_t>(code));
    }
    return counts;
}

void TVirtualMouse::AnswerCommand(uint8_t command, uint16_t parameter, const uint8_t* data,
                                  uint8_t length) {
    // Status and read return early because they have already replied; falling through would answer
    // them twice. Unknown codes are echoed like the rest, and a write is echoed even when its
    // bytes fell outside the image.
    switch (command) {
    case CMD_STATUS:
        SendStatus();
        return;
    case CMD_READ:
        ReplyRead(CMD_READ, parameter, length);
        return;
    case CMD_BEGIN_WRITE:
        live.reset(); // a write ends the live preview
        break;
    case CMD_WRITE_BUTTONS:
    case CMD_WRITE_SETTINGS:
        WriteMemory(parameter, data, length, command == CMD_WRITE_SETTINGS);
        break;
    case CMD_ERASE:
        EraseBlock(parameter);
        break;
    case CMD_END_WRITE:
        Persist();
        break;
    default:
        break;
    }
    ReplyCommand(command, parameter, nullptr, 0);
}

// Built by hand rather than with ReplyCommand, since the status fields start at offset 2, where a
// command reply carries its parameter. The values come from the memory, not from the live copy.
void TVirtualMouse::SendStatus() {
    std::vector<uint8_t> report(REPORT_LENGTH, 0);
    report[0] = REPORT_ID;
    report[1] = CMD_STATUS;
    report[STATUS_POLLING] = Settings()[SET_POLLING];
    report[STATUS_DPI_LEVEL] = Settings()[SET_DPI_LEVEL];
    report[STATUS_LIGHTING_VALID] = 1;
    report[STATUS_LIGHTING] = Settings()[SET_LIGHTING];
    for (int i = 0; i < 9; ++i) {
        PutLe16(report.data() + STATUS_DPI_VALUES + 2 * i, SENSOR_DPI[i]);
    }
    Reply(std::move(report));
}

void TVirtualMouse::WriteMemory(uint16_t address, const uint8_t* data, uint8_t length,
                                bool settings) {
    // The command picks the image, while the address stays absolute. A settings write to 0xC000
    // lands at offset 512, past the 50 bytes, and is dropped.
    const int base = settings ? SETTINGS_ADDRESS : BUTTONS_ADDRESS;
    const int size = settings ? SETTINGS_SIZE : BUTTONS_SIZE;
    uint8_t* target = settings ? Settings() : Buttons();
    if (WriteImage(target, base, size, address, data, length) > 0) {
        dirty = true;
    }
    // Ends the live preview even when no byte was stored.
    if (settings) {
        live.reset();
    }
}

void TVirtualMouse::EraseBlock(uint16_t address) {
    const int at = address - BUTTONS_ADDRESS;
    // Only the start of a block is accepted: 0xC200 erases block 1, 0xC210 does nothing.
    if (at < 0 || at >= BUTTONS_SIZE || at % BLOCK_SIZE != 0) {
        return;
    }
    // The checksum bytes become FF FF too, while 510 bytes of FF sum to 0x7C34 on the seed, so the
    // block is invalid until it is written again.
    std::memset(Buttons() + at, 0xFF, BLOCK_SIZE);
    dirty = true;
}

bool TVirtualMouse::OnFeatureReport(const uint8_t* report, size_t size) {
    // Testing ispMode first keeps reports refused in the programming interface out of the recorded
    // list.
    if (ispMode || !TVirtualEchoDevice::OnFeatureReport(report, size)) {
        return false;
    }
    // A live report needs 51 bytes: id, 48 settings bytes and the marker. A shorter one is still
    // taken and recorded, but leaves the live copy as it is.
    if (report[0] == FEATURE_LIVE && size >= 1 + LIVE_BLOCK + 2) {
        const uint16_t marker =
            static_cast<uint16_t>(report[1 + LIVE_BLOCK] | (report[2 + LIVE_BLOCK] << 8));
        if (marker == LIVE_END) {
            live.reset(); // back to what the memory holds
        } else {
            std::array<uint8_t, LIVE_BLOCK> shown{};
            std::memcpy(shown.data(), report + 1, LIVE_BLOCK);
            live = shown;
        }
    }
    return true;
}

void TVirtualMouse::DamageChecksum(int block) {
    uint8_t* sum = block < 0 ? Settings() + SETTINGS_BLOCK
                             : Buttons() + BLOCK_SIZE * std::clamp(block, 0, 7) + BLOCK_CHECKED;
    // Adding one changes the low byte even when it wraps from FF to 00, so a checksum that was
    // valid no longer matches.
    sum[0] = static_cast<uint8_t>(sum[0] + 1);
    dirty = true;
    Persist();
}

void TVirtualMouse::SetButtonBlock(int block, const uint8_t* bytes) {
    std::memcpy(Buttons() + BLOCK_SIZE * std::clamp(block, 0, 7), bytes, BLOCK_SIZE);
    dirty = true;
    Persist();
}

void TVirtualMouse::PressDpiLevel(uint8_t level) {
    // A level of 6 or more changes nothing, yet the status report still goes out.
    if (level < DPI_LEVELS) {
        Settings()[SET_DPI_LEVEL] = level;
        SealSettings(Settings());
        dirty = true;
        Persist();
    }
    SendStatus();
}

void TVirtualMouse::PressPollingRate(uint8_t code) {
    Settings()[SET_POLLING] = code;
    // Sealed before Persist so the stored file has a valid checksum, and changed before
    // SendStatus, which reads the new value from the memory.
    SealSettings(Settings());
    dirty = true;
    Persist();
    SendStatus();
}

} // namespace kavix
