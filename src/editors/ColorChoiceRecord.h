#pragma once

#include "macro/ButtonRecords.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kavix {

// The request a page hands the colour choice window: zero-filled, then
//   byte 0     in use (1)
//   bytes 1-4  the colour value 0x00BBGGRR, little-endian
//   byte 5     zero
//   byte 6     1 when the page passes an option byte, byte 7 that byte
//   bytes 8-11 a 32-bit mode (0 from every caller)
// and zeros to the end. A confirmed choice gives back bytes 0-5 and the option byte.
struct TColorChoiceRecord {
    static constexpr size_t SIZE = 55;
    static constexpr size_t IN_USE = 0;
    static constexpr size_t COLOR = 1;
    static constexpr size_t HAS_OPTION = 6;
    static constexpr size_t OPTION = 7;
    static constexpr size_t MODE = 8;
    static constexpr size_t RESULT_BYTES = 6; // in use, colour, zero

    std::array<uint8_t, SIZE> bytes{};

    static TColorChoiceRecord Make(uint32_t color, int32_t mode, const uint8_t* option) {
        TColorChoiceRecord r;
        r.bytes[IN_USE] = 1;
        r.SetColor(color);
        if (option != nullptr) {
            r.bytes[HAS_OPTION] = 1;
            r.bytes[OPTION] = *option;
        }
        WriteLe32(&r.bytes[MODE], static_cast<uint32_t>(mode));
        return r;
    }

    uint32_t Color() const { return ReadLe32(&bytes[COLOR]); }
    void SetColor(uint32_t color) { WriteLe32(&bytes[COLOR], color); }
    bool HasOption() const { return bytes[HAS_OPTION] != 0; }
    uint8_t Option() const { return bytes[OPTION]; }
    int32_t Mode() const { return static_cast<int32_t>(ReadLe32(&bytes[MODE])); }

    // What a confirmed choice hands back to the requester.
    void TakeResult(const TColorChoiceRecord& chosen) {
        std::copy_n(chosen.bytes.begin(), RESULT_BYTES, bytes.begin());
        bytes[OPTION] = chosen.bytes[OPTION];
    }
};
static_assert(sizeof(TColorChoiceRecord) == TColorChoiceRecord::SIZE);

} // namespace kavix
