/*
 * Translates between keyboard hook reports, usage codes and the key names shown to the user. The
 * key table is ordered by scan code, so TUsageIndex inverts it once for KeyNameOfUsage, while
 * KeyFromHookEvent reads the table rows directly. Names come from the desktop's source when one is
 * set, then from the translated key words, then from the table itself. Both sources are shared by
 * the whole program and asked on each lookup, so replacing one takes effect at the next name.
 */
#include "macro/KeyNames.h"

#include "util/StringIndex.h"

#include <array>
#include <cstring>

namespace kavix {
namespace {

// The Hanja and Hangul keys of Korean keyboards are reported as extended scan codes 0xF1 and
// 0xF2; their table rows are 0x71 and 0x72.
constexpr int HANJA_SCAN = 0xF1;
constexpr int HANGUL_SCAN = 0xF2;
constexpr uint16_t USAGE_HANJA = 0x91;
constexpr uint16_t USAGE_HANGUL = 0x90;
constexpr uint16_t USAGE_BACKSLASH = 0x31;
constexpr uint16_t USAGE_NON_US_HASH = 0x32;

struct TIndexEntry {
    const char* name = "";
    // 0 marks an empty slot, which KeyNameOfUsage reports as no key.
    int scanCode = 0;
    uint16_t variantFlags = 0;
};

// Lookup by usage, built from the key table once.
struct TUsageIndex {
    std::array<TIndexEntry, KEYBOARD_USAGE_LIMIT> keyboard{};
    std::array<TIndexEntry, CONSUMER_USAGE_LIMIT> consumer{};

    TUsageIndex() {
        for (int scan = 0; scan < KEY_TABLE_ROWS; ++scan) {
            // When a usage occurs more than once, the last one added wins: a higher scan code over
            // a lower one, and within a row the extended-injected variant over the extended and
            // the plain one.
            for (uint16_t flags :
                 {KeyVariant::PLAIN, KeyVariant::EXTENDED, KeyVariant::EXTENDED_INJECTED}) {
                Add(KeyRowVariant(KeyRow(scan), flags), scan, flags);
            }
        }
        // The non-US hash key has no row of its own: it is named like the backslash key.
        if (keyboard[USAGE_NON_US_HASH].scanCode == 0) {
            // Copies the whole entry, so usage 0x32 also answers with the backslash key's scan
            // code. It has to follow the loop that fills that entry.
            keyboard[USAGE_NON_US_HASH] = keyboard[USAGE_BACKSLASH];
        }
        Relocate(USAGE_HANJA, HANJA_SCAN);
        Relocate(USAGE_HANGUL, HANGUL_SCAN);
    }

    void Add(const TKeyVariant& variant, int scan, uint16_t flags) {
        const uint16_t usage = variant.usage;
        // Usage 0 means the row has no key in this variant.
        if (usage == 0) {
            return;
        }
        if ((usage & CONSUMER_USAGE) != 0) {
            // The flag bit selects the array and is removed to get the index; usages beyond an
            // array's limit are left out.
            const int consumerUsage = usage & ~CONSUMER_USAGE;
            if (consumerUsage < CONSUMER_USAGE_LIMIT) {
                consumer[static_cast<size_t>(consumerUsage)] = {variant.name, scan, flags};
            }
        } else if (usage < KEYBOARD_USAGE_LIMIT) {
            keyboard[usage] = {variant.name, scan, flags};
        }
    }

    void Relocate(uint16_t usage, int extendedScan) {
        TIndexEntry& entry = keyboard[usage];
        // Moves the entry only if it came from the key's own row: 0xF1 & 0x7F is 0x71. The result
        // then carries the scan code and extended flag under which the hook reports the key.
        if (entry.scanCode == (extendedScan & 0x7F)) {
            entry.scanCode = extendedScan;
            entry.variantFlags = KeyVariant::EXTENDED;
        }
    }
};

const TUsageIndex& UsageIndex() {
    static const TUsageIndex index;
    return index;
}

std::unique_ptr<TSystemKeyNames>& SystemSource() {
    // Empty until SetSystemKeyNames is called; SystemKeyName then answers with an empty string.
    static std::unique_ptr<TSystemKeyNames> source;
    return source;
}

// The key table's names that are words, and their rows.
struct TKeyWordRow {
    const char* name;
    int row;
};
// The spelling must equal the key table's exactly, or the name is shown untranslated.
constexpr TKeyWordRow KEY_WORD_ROWS[] = {
    {"Enter", STR_KEY_ENTER},
    {"NPAD Enter", STR_KEY_NPAD_ENTER},
    {"Spacebar", STR_KEY_SPACE},
    {"Backspace", STR_KEY_BACKSPACE},
    {"CapsLock", STR_KEY_CAPS_LOCK},
    {"Up", STR_KEY_UP},
    {"Down", STR_KEY_DOWN},
    {"Left", STR_KEY_LEFT},
    {"Right", STR_KEY_RIGHT},
    {"Home", STR_KEY_HOME},
    {"End", STR_KEY_END},
    {"PageUp", STR_KEY_PAGE_UP},
    {"PageDown", STR_KEY_PAGE_DOWN},
    {"Insert", STR_KEY_INSERT},
    {"Delete", STR_KEY_DELETE},
    {"PrintScreen", STR_KEY_PRINT_SCREEN},
    {"Mute", STR_KEY_MUTE},
    {"Volume-", STR_KEY_VOLUME_DOWN},
    {"Volume+", STR_KEY_VOLUME_UP},
    {"Play/Pause", STR_KEY_PLAY_PAUSE},
    {"Stop", STR_KEY_STOP},
    {"Prev Track", STR_KEY_PREVIOUS_TRACK},
    {"Next Track", STR_KEY_NEXT_TRACK},
    {"Calculator", STR_KEY_CALCULATOR},
};

TKeyWordText& KeyWordSource() {
    static TKeyWordText text;
    return text;
}

// The desktop's name for a plain or extended variant, else the table's.
QString DisplayName(const char* tableName, int scanCode, uint16_t variantFlags) {
    // Extended-injected variants, the multimedia keys, skip the desktop's names and go straight to
    // the word table.
    if (variantFlags == KeyVariant::PLAIN || variantFlags == KeyVariant::EXTENDED) {
        const QString system = SystemKeyName(scanCode, variantFlags == KeyVariant::EXTENDED);
        if (!system.isEmpty()) {
            return system;
        }
    }
    return KeyWordName(tableName);
}

} // namespace

void SetKeyWordText(TKeyWordText text) {
    // An empty function brings back the English names.
    KeyWordSource() = std::move(text);
}

QString KeyWordRow(int row, const char* english) {
    const TKeyWordText& text = KeyWordSource();
    const QString said = text ? text(row) : QString();
    // An empty translation counts as missing, so a row without text still shows the English word.
    return said.isEmpty() ? QString::fromLatin1(english) : said;
}

QString KeyWordName(const char* tableName) {
    for (const TKeyWordRow& w : KEY_WORD_ROWS) {
        if (std::strcmp(w.name, tableName) == 0) {
            return KeyWordRow(w.row, tableName);
        }
    }
    return QString::fromLatin1(tableName);
}

void SetSystemKeyNames(std::unique_ptr<TSystemKeyNames> source) {
    // The previous source is destroyed here; passing null returns to the table's names.
    SystemSource() = std::move(source);
}

QString SystemKeyName(int scanCode, bool extended) {
    const std::unique_ptr<TSystemKeyNames>& source = SystemSource();
    if (!source || scanCode <= 0 || scanCode >= KEYBOARD_USAGE_LIMIT) {
        return {};
    }
    return source->KeyName(scanCode, extended);
}

TUsageKey KeyNameOfUsage(uint16_t code) {
    const TUsageIndex& index = UsageIndex();
    const TIndexEntry* entry = nullptr;
    if ((code & CONSUMER_USAGE) != 0) {
        const int consumerUsage = code & ~CONSUMER_USAGE;
        // Index 0 is excluded because usage 0 stands for no key.
        if (consumerUsage > 0 && consumerUsage < CONSUMER_USAGE_LIMIT) {
            entry = &index.consumer[static_cast<size_t>(consumerUsage)];
        }
    } else if (code > 0 && code < KEYBOARD_USAGE_LIMIT) {
        entry = &index.keyboard[code];
    }
    if (entry == nullptr || entry->scanCode == 0) {
        return {};
    }
    // Consumer keys never take a desktop name, whichever variant they were found in.
    if ((code & CONSUMER_USAGE) != 0) {
        return {KeyWordName(entry->name), entry->scanCode, entry->variantFlags};
    }
    return {DisplayName(entry->name, entry->scanCode, entry->variantFlags), entry->scanCode,
            entry->variantFlags};
}

uint16_t KeyCodeOfKeyWord(uint16_t word) {
    // The low twelve bits are the usage: 0x10E2 becomes CONSUMER_USAGE | 0x0E2, and the release
    // 0x4004 becomes 0x0004.
    const uint16_t usage = word & 0x0FFF;
    if ((word & 0x3000) == 0x1000) {
        return static_cast<uint16_t>(CONSUMER_USAGE | usage);
    }
    return usage; // a release names the key it releases
}

THookKey KeyFromHookEvent(uint32_t virtualKey, uint32_t scanCode, uint32_t hookFlags) {
    // Shifted up by eight, the hook's extended and injected bits line up with the variant flags;
    // the mask removes the other hook bits.
    const uint16_t variantFlags =
        static_cast<uint16_t>((hookFlags << 8) & KeyVariant::VARIANT_MASK);
    // A multimedia key can arrive without a scan code, so its row is found through the virtual key
    // instead.
    if (scanCode == 0 && variantFlags == KeyVariant::EXTENDED_INJECTED) {
        scanCode = static_cast<uint32_t>(ScanCodeOfMediaKey(virtualKey));
    }
    const TKeyVariant* variant = nullptr;
    uint16_t nameFlags = variantFlags;
    if (scanCode >= 1 && scanCode < KEY_TABLE_ROWS) {
        variant = &KeyRowVariant(KeyRow(static_cast<int>(scanCode)), variantFlags);
    } else if ((scanCode == HANJA_SCAN || scanCode == HANGUL_SCAN) &&
               (hookFlags & HookFlag::EXTENDED) != 0) {
        // Reported extended, but they are the plain variants of their rows.
        variant = &KeyRowVariant(KeyRow(static_cast<int>(scanCode & 0x7F)),
                                 variantFlags & ~KeyVariant::EXTENDED);
        // The name is still looked up as extended with scan code 0xF1 or 0xF2, which matches the
        // entries moved by Relocate, so both directions give the same name.
        nameFlags = KeyVariant::EXTENDED;
    }
    // Covers a scan code outside the table as well as a row that has no key in this variant.
    if (variant == nullptr || variant->usage == 0) {
        return {};
    }
    return {DisplayName(variant->name, static_cast<int>(scanCode), nameFlags), variant->usage};
}

} // namespace kavix
