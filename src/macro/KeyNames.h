#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace kavix {

// Keys are stored as HID usages: 0x01-0xFF on the keyboard page, or 0x8000 or'ed with a
// consumer-page usage below 0x400. The keyboard hook reports set-1 scan codes with an extended
// (E0) and an injected flag; each scan code has up to three variants chosen by those flags.
constexpr uint16_t CONSUMER_USAGE = 0x8000;
constexpr int CONSUMER_USAGE_LIMIT = 0x400;
constexpr int KEYBOARD_USAGE_LIMIT = 0x100;

// Hook flags as the keyboard hook reports them.
namespace HookFlag {
constexpr uint32_t EXTENDED = 0x01;
constexpr uint32_t INJECTED = 0x10;
constexpr uint32_t UP = 0x80;
} // namespace HookFlag

// Variant flags: the hook flags shifted left by 8 bits, masked with VARIANT_MASK.
namespace KeyVariant {
constexpr uint16_t PLAIN = 0x0000;
constexpr uint16_t EXTENDED = 0x0100;
constexpr uint16_t INJECTED = 0x1000; // injected but not extended: no such key
constexpr uint16_t EXTENDED_INJECTED = 0x1100;
constexpr uint16_t VARIANT_MASK = 0x1100;
} // namespace KeyVariant

// One variant of a scan code: its English name and usage (0: the variant does not exist).
struct TKeyVariant {
    const char* name = "";
    uint16_t usage = 0;
};

// A row of the key table, indexed by scan code.
struct TKeyRow {
    TKeyVariant plain;
    TKeyVariant extended;
    TKeyVariant extendedInjected;
};

constexpr int KEY_TABLE_ROWS = 119; // scan codes 0x00-0x76

// The row of a scan code; an empty row outside the table.
const TKeyRow& KeyRow(int scanCode);
// The row's variant for the variant flags; an empty variant for INJECTED.
const TKeyVariant& KeyRowVariant(const TKeyRow& row, uint16_t variantFlags);
// The scan code a multimedia key's virtual-key code maps to; 0 for other keys.
int ScanCodeOfMediaKey(uint32_t virtualKey);

// A usage's key: its name, the scan code and the variant flags of the variant that carries it.
// An unknown usage has an empty name and scan code 0.
struct TUsageKey {
    QString name;
    int scanCode = 0;
    uint16_t variantFlags = 0;
};

// The desktop's own names of keys under its active keyboard layout, by set-1 scan code and the
// extended flag; an empty name where it has none.
class TSystemKeyNames {
public:
    virtual ~TSystemKeyNames() = default;
    virtual QString KeyName(int scanCode, bool extended) const = 0;
};

// Installs the desktop's key names for the run (null: the key table's English names only).
void SetSystemKeyNames(std::unique_ptr<TSystemKeyNames> source);
// The desktop's name of a key, or empty when there is no source or it has no name.
QString SystemKeyName(int scanCode, bool extended);

// The rows of the window's language, for the keys whose names are words ("Enter", "Spacebar",
// "Mute") and the mouse buttons of the event list; key caps that are letters, digits or signs
// keep the key table's name. Without a source (an empty function) the names are English.
using TKeyWordText = std::function<QString(int row)>;
void SetKeyWordText(TKeyWordText text);
// The shown name of a key table name: its row's text in the window's language where the name is
// a word, else the name itself.
QString KeyWordName(const char* tableName);
// The shown name of a row that the event list takes from the tables (a mouse button), or
// english without a source.
QString KeyWordRow(int row, const char* english);

// The key of a 16-bit code: bit 15 set, a consumer usage in bits 14-0; clear, a keyboard usage.
// A keyboard key takes the desktop's name where it has one; otherwise, and for every consumer
// key, the key table's English name.
TUsageKey KeyNameOfUsage(uint16_t code);

// The code to name a key word by, press or release: consumer words (bits 13-12 = 01) become
// CONSUMER_USAGE or'ed with bits 11-0; keyboard words their usage in bits 11-0.
uint16_t KeyCodeOfKeyWord(uint16_t word);

// What a keyboard hook event is: its display name and usage (0: not a key that can be recorded).
struct THookKey {
    QString name;
    uint16_t usage = 0;
};

// Translates a hook event; the name as KeyNameOfUsage gives it. A multimedia key injected
// without a scan code is found by its virtual-key code.
THookKey KeyFromHookEvent(uint32_t virtualKey, uint32_t scanCode, uint32_t hookFlags);

} // namespace kavix
