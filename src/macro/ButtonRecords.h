#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace kavix {

// Little-endian access to packed records.
inline uint16_t ReadLe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline void WriteLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline uint32_t ReadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void WriteLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// Function kinds carried in bits 0-6 of a function block's first byte.
enum TFunctionKind : uint8_t {
    FK_MOUSE = 0,
    FK_MOUSE_REPEAT = 2,
    FK_SINGLE_KEY = 3,
    FK_KEY_REPEAT = 4,
    FK_MULTIMEDIA = 5,
    FK_EDIT_COMBO = 6,
    FK_WINDOW = 7,
    FK_MACRO = 8,
    FK_DEVICE = 9,
};

// Event words: the top bits say what the low bits mean.
namespace EventWord {
constexpr uint16_t DELAY = 0xC000; // bits 13-0 milliseconds
constexpr uint16_t DELAY_MASK = 0xC000;
constexpr uint16_t RELEASE = 0x4000;   // bit 14 on key, consumer, mouse and device events
constexpr uint16_t KIND_MASK = 0x3000; // bits 13-12
constexpr uint16_t KEYBOARD = 0x0000;
constexpr uint16_t CONSUMER = 0x1000;
constexpr uint16_t MOUSE = 0x2000;
constexpr uint16_t DEVICE = 0x3000;
constexpr uint16_t NO_EVENT_MASK = 0x8000; // 10xx: not an event
constexpr uint16_t MAX_DELAY_MS = 0x3FFF;
} // namespace EventWord

// Device function codes carried by device-function events.
namespace DeviceFunction {
constexpr uint8_t POLLING_CYCLE = 0x01;
constexpr uint8_t POLLING_UP = 0x02;
constexpr uint8_t POLLING_DOWN = 0x03;
constexpr uint8_t DPI_CYCLE = 0x04;
constexpr uint8_t DPI_UP = 0x05;
constexpr uint8_t DPI_DOWN = 0x06;
constexpr uint8_t SHIFT = 0x07;
constexpr uint8_t SMART_KEY = 0x08;
constexpr uint8_t LAUNCH = 0x80;
constexpr uint8_t OPEN_DRIVER = 0xC0;
constexpr uint8_t PROFILE_CYCLE = 0xC1;
constexpr uint8_t PROFILE_UP = 0xC2;
constexpr uint8_t PROFILE_DOWN = 0xC3;
} // namespace DeviceFunction

// What a device plays when a button is pressed: the devices' own 254-byte format, written
// verbatim into their button images.
struct TFunctionBlock {
    static constexpr int MAX_EVENTS = 125;
    static constexpr uint8_t KIND_MASK = 0x7F;
    static constexpr uint8_t REPEAT_UNTIL_KEY = 0x80;

    uint8_t bytes[254];

    TFunctionBlock() { std::memset(bytes, 0, sizeof bytes); }

    uint8_t Kind() const { return bytes[0] & KIND_MASK; }
    uint8_t KindByte() const { return bytes[0]; }
    void SetKindByte(uint8_t v) { bytes[0] = v; }
    uint8_t FunctionCode() const { return bytes[1]; }
    void SetFunctionCode(uint8_t v) { bytes[1] = v; }
    uint8_t RepeatCount() const { return bytes[2]; }
    void SetRepeatCount(uint8_t v) { bytes[2] = v; }
    uint8_t EventCount() const { return bytes[3]; }
    void SetEventCount(uint8_t v) { bytes[3] = v; }
    uint16_t Event(int i) const { return ReadLe16(bytes + 4 + 2 * i); }
    void SetEvent(int i, uint16_t v) { WriteLe16(bytes + 4 + 2 * i, v); }
    // The event words and their count; words beyond MAX_EVENTS are dropped.
    void SetEvents(std::initializer_list<uint16_t> words) {
        int count = 0;
        for (uint16_t word : words) {
            if (count == MAX_EVENTS) {
                break;
            }
            SetEvent(count++, word);
        }
        SetEventCount(static_cast<uint8_t>(count));
    }

    // The same function for menu matching: equal kind bits 0-6, repeat count and events up to
    // the event count; what lies behind the count does not matter.
    bool SameFunction(const TFunctionBlock& other) const;

    bool operator==(const TFunctionBlock& o) const {
        return std::memcmp(bytes, o.bytes, sizeof bytes) == 0;
    }
};
static_assert(sizeof(TFunctionBlock) == 254);

// A function block behind a 41-byte host header: what profiles, the macro store and the
// assignment dialogs hold for a button. The header never reaches a device.
struct TButtonEntry {
    static constexpr int NAME_UNITS = 16;
    static constexpr int MAX_NAME_CHARS = 15;
    static constexpr int HEADER_SIZE = 41;

    enum TDelayFlag : uint8_t {
        DELAY_RECORDED = 0x01,
        DELAY_FIXED = 0x02,
        INSERT_AFTER = 0x04,
    };

    uint8_t header[HEADER_SIZE];
    TFunctionBlock block;

    TButtonEntry() { std::memset(header, 0, sizeof header); }

    // The name as UTF-16 units; unit 15 always stays 0. Longer names are cut to at most 15
    // units at a whole character (CutName).
    std::u16string Name() const;
    void SetName(const std::u16string& name);
    uint8_t* NameBytes() { return header; } // single-key entries keep shortcut flags here
    const uint8_t* NameBytes() const { return header; }

    uint8_t RepeatCount() const { return header[32]; }
    void SetRepeatCount(uint8_t v) { header[32] = v; }
    uint8_t DelayFlags() const { return header[33]; }
    void SetDelayFlags(uint8_t v) { header[33] = v; }
    uint32_t FixedDelay() const { return ReadLe32(header + 34); }
    void SetFixedDelay(uint32_t v) { WriteLe32(header + 34, v); }
    uint8_t RepeatTimesFlag() const { return header[38]; }
    void SetRepeatTimesFlag(uint8_t v) { header[38] = v; }
    uint8_t RepeatUntilPressedFlag() const { return header[39]; }
    void SetRepeatUntilPressedFlag(uint8_t v) { header[39] = v; }
    uint8_t RepeatUntilReleasedFlag() const { return header[40]; }
    void SetRepeatUntilReleasedFlag(uint8_t v) { header[40] = v; }

    bool operator==(const TButtonEntry& o) const {
        return std::memcmp(header, o.header, sizeof header) == 0 && block == o.block;
    }
};
static_assert(sizeof(TButtonEntry) == 295);

} // namespace kavix
