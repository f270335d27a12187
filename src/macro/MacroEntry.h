#pragma once

#include "macro/ButtonRecords.h"

#include <QByteArray>

namespace kavix {

// Defaults of a new macro: the macro template block, repeat count 1, delays recorded with new
// recordings going after the selection, a fixed delay of 20 ms, repeat as many times as the
// count says.
void InitAssignmentEntry(TButtonEntry& entry);

// A macro file (".macro") is one entry followed by this checksum: 0x9999 plus the entry's 295
// bytes, kept to 16 bits.
constexpr int MACRO_FILE_SIZE = 297;
constexpr uint16_t MACRO_FILE_CHECKSUM_SEED = 0x9999;
uint16_t MacroFileChecksum(const TButtonEntry& entry);
QByteArray EncodeMacroFile(const TButtonEntry& entry);
// A macro as the macro window keeps one: kind 8 (bit 7 may ask to repeat until a key is
// pressed), the "Assign Macro" function code, at most 125 events, and exactly one of the three
// repeat flags set to 1.
bool IsMacroEntry(const TButtonEntry& entry);
// False (entry unchanged) unless the data is exactly one entry with a matching checksum whose
// block is a macro (IsMacroEntry): a sealed file of any other assignment is damaged as a macro.
bool DecodeMacroFile(const QByteArray& data, TButtonEntry& entry);

// Rebuilds the shortcut flags of a single-key entry (kind 3) from its first four events: flag
// 1 + i is set when the low 12 bits of event word i are not zero; flag 0 ("None") is cleared.
// Entries with fewer than four events are left alone.
void RestoreShortcutFlags(TButtonEntry& entry);

} // namespace kavix
