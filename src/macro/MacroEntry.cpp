#include "macro/MacroEntry.h"

#include "macro/FunctionCatalogue.h"

namespace kavix {
namespace {

constexpr uint8_t DEFAULT_REPEAT = 1;
constexpr uint32_t DEFAULT_FIXED_DELAY_MS = 20;
constexpr int SHORTCUT_MODIFIER_WORDS = 4;
constexpr uint16_t EVENT_CODE_MASK = 0x0FFF;

} // namespace

void InitAssignmentEntry(TButtonEntry& entry) {
    entry = TButtonEntry();
    entry.block = MacroTemplateBlock();
    entry.SetRepeatCount(DEFAULT_REPEAT);
    entry.SetDelayFlags(TButtonEntry::DELAY_RECORDED | TButtonEntry::INSERT_AFTER);
    entry.SetFixedDelay(DEFAULT_FIXED_DELAY_MS);
    entry.SetRepeatTimesFlag(1);
}

uint16_t MacroFileChecksum(const TButtonEntry& entry) {
    uint32_t sum = MACRO_FILE_CHECKSUM_SEED;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&entry);
    for (size_t i = 0; i < sizeof entry; ++i) {
        // The sum cannot overflow 32 bits: at most 39321 + 295 * 255 = 114546, which the final
        // cast cuts to 49010.
        sum += bytes[i];
    }
    return static_cast<uint16_t>(sum);
}

QByteArray EncodeMacroFile(const TButtonEntry& entry) {
    QByteArray data(reinterpret_cast<const char*>(&entry), sizeof entry);
    uint8_t sum[2];
    WriteLe16(sum, MacroFileChecksum(entry));
    data.append(reinterpret_cast<const char*>(sum), 2);
    return data;
}

bool IsMacroEntry(const TButtonEntry& entry) {
    const TFunctionBlock& block = entry.block;
    if ((block.KindByte() & ~TFunctionBlock::REPEAT_UNTIL_KEY) != FK_MACRO ||
        block.FunctionCode() != FunctionCode::ASSIGN_MACRO ||
        block.EventCount() > TFunctionBlock::MAX_EVENTS) {
        return false;
    }
    const uint8_t flags[] = {entry.RepeatTimesFlag(), entry.RepeatUntilPressedFlag(),
                             entry.RepeatUntilReleasedFlag()};
    int set = 0;
    for (const uint8_t flag : flags) {
        if (flag > 1) {
            return false;
        }
        set += flag;
    }
    return set == 1;
}

bool DecodeMacroFile(const QByteArray& data, TButtonEntry& entry) {
    if (data.size() != MACRO_FILE_SIZE) {
        return false;
    }
    TButtonEntry read;
    std::memcpy(&read, data.constData(), sizeof read);
    const auto* sum = reinterpret_cast<const uint8_t*>(data.constData()) + sizeof read;
    if (ReadLe16(sum) != MacroFileChecksum(read) || !IsMacroEntry(read)) {
        return false;
    }
    entry = read;
    return true;
}

void RestoreShortcutFlags(TButtonEntry& entry) {
    if (entry.block.EventCount() < SHORTCUT_MODIFIER_WORDS) {
        return;
    }
    // The flags occupy the first five name bytes, so this overwrites the start of the name field.
    uint8_t* flags = entry.NameBytes();
    flags[0] = 0;
    for (int i = 0; i < SHORTCUT_MODIFIER_WORDS; ++i) {
        // The top four bits do not count: 0x80E0 sets the flag, 0x8000 clears it.
        flags[1 + i] = (entry.block.Event(i) & EVENT_CODE_MASK) != 0 ? 1 : 0;
    }
}

} // namespace kavix
