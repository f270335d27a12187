/*
 * Turns scan codes into key names and usage values. BuildKeyTable spreads a sparse list over rows
 * indexed directly by scan code while compiling, so KeyRow needs only a range check at run time. A
 * caller passes that row to KeyRowVariant with the variant flags to reach one key, and
 * ScanCodeOfMediaKey supplies the scan code when only a multimedia virtual key is known. Lookups
 * without a match answer with constant empty objects or 0, never with a null.
 */
#include "macro/KeyNames.h"

#include <array>

namespace kavix {
namespace {

// One line per scan code that has a key: the plain variant, the extended (E0) variant and the
// extended-and-injected variant (the multimedia keys).
struct TKeyLine {
    uint8_t scanCode;
    TKeyVariant plain;
    TKeyVariant extended = {};
    TKeyVariant extendedInjected = {};
};

// Lines may stand in any order, since each is placed by its scan code. The position inside a line
// matters: {} holds the extended place when only the third variant exists, as for 0x10, where
// "Prev Track" would otherwise become the extended key. Scan code 0x36 has an empty plain place,
// so "R-SHIFT" is found only as extended.
constexpr TKeyLine KEY_LINES[] = {
    {0x01, {"Esc", 0x29}},
    {0x02, {"1", 0x1E}},
    {0x03, {"2", 0x1F}},
    {0x04, {"3", 0x20}},
    {0x05, {"4", 0x21}},
    {0x06, {"5", 0x22}},
    {0x07, {"6", 0x23}},
    {0x08, {"7", 0x24}},
    {0x09, {"8", 0x25}},
    {0x0A, {"9", 0x26}},
    {0x0B, {"0", 0x27}},
    {0x0C, {"-_", 0x2D}},
    {0x0D, {"=+", 0x2E}},
    {0x0E, {"Backspace", 0x2A}},
    {0x0F, {"TAB", 0x2B}},
    {0x10, {"Q", 0x14}, {}, {"Prev Track", 0x80B6}},
    {0x11, {"W", 0x1A}},
    {0x12, {"E", 0x08}},
    {0x13, {"R", 0x15}},
    {0x14, {"T", 0x17}},
    {0x15, {"Y", 0x1C}},
    {0x16, {"U", 0x18}},
    {0x17, {"I", 0x0C}},
    {0x18, {"O", 0x12}},
    {0x19, {"P", 0x13}, {}, {"Next Track", 0x80B5}},
    {0x1A, {"[{", 0x2F}},
    {0x1B, {"]}", 0x30}},
    {0x1C, {"Enter", 0x28}, {"NPAD Enter", 0x58}},
    {0x1D, {"L-CTRL", 0xE0}, {"R-CTRL", 0xE4}},
    {0x1E, {"A", 0x04}},
    {0x1F, {"S", 0x16}},
    {0x20, {"D", 0x07}, {}, {"Mute", 0x80E2}},
    {0x21, {"F", 0x09}, {}, {"Calculator", 0x8192}},
    {0x22, {"G", 0x0A}, {}, {"Play/Pause", 0x80CD}},
    {0x23, {"H", 0x0B}},
    {0x24, {"J", 0x0D}, {}, {"Stop", 0x80B7}},
    {0x25, {"K", 0x0E}},
    {0x26, {"L", 0x0F}},
    {0x27, {";:", 0x33}},
    {0x28, {"'\"", 0x34}},
    {0x29, {"`~", 0x35}},
    {0x2A, {"L-SHIFT", 0xE1}},
    {0x2B, {"\\|", 0x31}},
    {0x2C, {"Z", 0x1D}},
    {0x2D, {"X", 0x1B}},
    {0x2E, {"C", 0x06}, {}, {"Volume-", 0x80EA}},
    {0x2F, {"V", 0x19}},
    {0x30, {"B", 0x05}, {}, {"Volume+", 0x80E9}},
    {0x31, {"N", 0x11}},
    {0x32, {"M", 0x10}, {}, {"WWW Home", 0x8223}},
    {0x33, {",<", 0x36}},
    {0x34, {".>", 0x37}},
    {0x35, {"/?", 0x38}, {"NPAD /", 0x54}},
    {0x36, {}, {"R-SHIFT", 0xE5}},
    {0x37, {"NPAD *", 0x55}, {"PrintScreen", 0x46}},
    {0x38, {"L-ALT", 0xE2}, {"R-ALT", 0xE6}},
    {0x39, {"Spacebar", 0x2C}},
    {0x3A, {"CapsLock", 0x39}},
    {0x3B, {"F1", 0x3A}},
    {0x3C, {"F2", 0x3B}},
    {0x3D, {"F3", 0x3C}},
    {0x3E, {"F4", 0x3D}},
    {0x3F, {"F5", 0x3E}},
    {0x40, {"F6", 0x3F}},
    {0x41, {"F7", 0x40}},
    {0x42, {"F8", 0x41}},
    {0x43, {"F9", 0x42}},
    {0x44, {"F10", 0x43}},
    {0x45, {"Pause", 0x48}, {"NumLock", 0x53}},
    {0x46, {"ScrollLock", 0x47}},
    {0x47, {"NPAD 7", 0x5F}, {"Home", 0x4A}},
    {0x48, {"NPAD 8", 0x60}, {"Up", 0x52}},
    {0x49, {"NPAD 9", 0x61}, {"PageUp", 0x4B}},
    {0x4A, {"NPAD -", 0x56}},
    {0x4B, {"NPAD 4", 0x5C}, {"Left", 0x50}},
    {0x4C, {"NPAD 5", 0x5D}},
    {0x4D, {"NPAD 6", 0x5E}, {"Right", 0x4F}},
    {0x4E, {"NPAD +", 0x57}},
    {0x4F, {"NPAD 1", 0x59}, {"End", 0x4D}},
    {0x50, {"NPAD 2", 0x5A}, {"Down", 0x51}},
    {0x51, {"NPAD 3", 0x5B}, {"PageDown", 0x4E}},
    {0x52, {"NPAD 0", 0x62}, {"Insert", 0x49}},
    {0x53, {"NPAD .", 0x63}, {"Delete", 0x4C}},
    {0x56, {"\\|", 0x64}},
    {0x57, {"F11", 0x44}},
    {0x58, {"F12", 0x45}},
    {0x5B, {}, {"L-WIN", 0xE3}},
    {0x5C, {}, {"R-WIN", 0xE7}},
    {0x5D, {}, {"Menu", 0x65}},
    {0x64, {"F13", 0x68}},
    {0x65, {"F14", 0x69}, {}, {"WWW Search", 0x8221}},
    {0x66, {"F15", 0x6A}, {}, {"WWW Favorites", 0x822A}},
    {0x67, {"F16", 0x6B}, {}, {"WWW Refresh", 0x8227}},
    {0x68, {"F17", 0x6C}, {}, {"WWW Stop", 0x8226}},
    {0x69, {"F18", 0x6D}, {}, {"WWW Forward", 0x8225}},
    {0x6A, {"F19", 0x6E}, {}, {"WWW Back", 0x8224}},
    {0x6B, {"F20", 0x6F}, {}, {"MyComputer", 0x8194}},
    {0x6C, {"F21", 0x70}, {}, {"E-Mail", 0x818A}},
    {0x6D, {"F22", 0x71}, {}, {"MediaSelect", 0x8183}},
    {0x6E, {"F23", 0x72}},
    {0x71, {"HANJA/KANJI", 0x91}},
    {0x72, {"KANA/HANGUL", 0x90}},
    {0x76, {"F24", 0x73}},
};

constexpr std::array<TKeyRow, KEY_TABLE_ROWS> BuildKeyTable() {
    // The braces make rows without a line, such as 0x00 or 0x54, empty.
    std::array<TKeyRow, KEY_TABLE_ROWS> table{};
    for (const TKeyLine& line : KEY_LINES) {
        // Replaces the whole row, so a second line for the same scan code would drop the first
        // one's variants instead of adding to them. A scan code past the table stops the build,
        // because the table is a constant expression.
        table[line.scanCode] = {line.plain, line.extended, line.extendedInjected};
    }
    return table;
}

constexpr std::array<TKeyRow, KEY_TABLE_ROWS> KEY_TABLE = BuildKeyTable();

// Virtual-key codes of the multimedia keys and the scan codes they map to; an injected
// multimedia key may come without a scan code.
struct TMediaKey {
    uint8_t virtualKey;
    uint8_t scanCode;
};

// Each scan code here leads to a row whose third variant is filled. 0xB0 gives 0x19, where "Next
// Track" is the extended-and-injected variant while the plain one is "P", so the variant flags
// must be right as well.
constexpr TMediaKey MEDIA_KEYS[] = {
    {0xA6, 0x6A}, // browser back
    {0xA7, 0x69}, // browser forward
    {0xA8, 0x67}, // browser refresh
    {0xA9, 0x68}, // browser stop
    {0xAA, 0x65}, // browser search
    {0xAB, 0x66}, // browser favourites
    {0xAC, 0x32}, // browser home
    {0xAD, 0x20}, // volume mute
    {0xAE, 0x2E}, // volume down
    {0xAF, 0x30}, // volume up
    {0xB0, 0x19}, // next track
    {0xB1, 0x10}, // previous track
    {0xB2, 0x24}, // stop
    {0xB3, 0x22}, // play/pause
    {0xB4, 0x6C}, // mail
    {0xB5, 0x6D}, // media select
    {0xB6, 0x6B}, // my computer
    {0xB7, 0x21}, // calculator
};

// KeyRow and KeyRowVariant return references, so their empty answers need static storage; a local
// object would be gone on return.
constexpr TKeyRow EMPTY_ROW{};
constexpr TKeyVariant NO_VARIANT{};

} // namespace

const TKeyRow& KeyRow(int scanCode) {
    // Both ends are checked before the cast, as a negative value would become a huge index.
    if (scanCode < 0 || scanCode >= KEY_TABLE_ROWS) {
        return EMPTY_ROW;
    }
    return KEY_TABLE[static_cast<size_t>(scanCode)];
}

const TKeyVariant& KeyRowVariant(const TKeyRow& row, uint16_t variantFlags) {
    // The mask lets callers pass flags that carry other bits too.
    switch (variantFlags & KeyVariant::VARIANT_MASK) {
    case KeyVariant::PLAIN:
        return row.plain;
    case KeyVariant::EXTENDED:
        return row.extended;
    case KeyVariant::EXTENDED_INJECTED:
        return row.extendedInjected;
    default:
        return NO_VARIANT;
    }
}

int ScanCodeOfMediaKey(uint32_t virtualKey) {
    for (const TMediaKey& key : MEDIA_KEYS) {
        if (key.virtualKey == virtualKey) {
            return key.scanCode;
        }
    }
    // 0 can mean "not found" because no multimedia key maps to it, and KeyRow(0) is an empty row.
    return 0;
}

} // namespace kavix
