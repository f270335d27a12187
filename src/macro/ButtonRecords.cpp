/*
 * Compares function blocks by what they play, and converts entry names between UTF-16 strings and
 * the little-endian units in the header.
 */
#include "macro/ButtonRecords.h"

#include "macro/NameText.h"

#include <algorithm>

namespace kavix {

bool TFunctionBlock::SameFunction(const TFunctionBlock& other) const {
    if (Kind() != other.Kind() || RepeatCount() != other.RepeatCount() ||
        EventCount() != other.EventCount()) {
        return false;
    }
    // The count byte can say up to 255, but only 125 event words fit in the block.
    const int count = std::min<int>(EventCount(), MAX_EVENTS);
    for (int i = 0; i < count; ++i) {
        if (Event(i) != other.Event(i)) {
            return false;
        }
    }
    return true;
}

std::u16string TButtonEntry::Name() const {
    std::u16string name;
    for (int i = 0; i < MAX_NAME_CHARS; ++i) {
        const char16_t unit = static_cast<char16_t>(ReadLe16(header + 2 * i));
        if (unit == 0) {
            break;
        }
        name.push_back(unit);
    }
    return name;
}

void TButtonEntry::SetName(const std::u16string& name) {
    // Clearing all 32 bytes first leaves a 0 behind the kept units, which is where Name() stops.
    std::memset(header, 0, NAME_UNITS * 2);
    const std::u16string kept = CutName(name, MAX_NAME_CHARS);
    for (size_t i = 0; i < kept.size(); ++i) {
        WriteLe16(header + 2 * i, kept[i]);
    }
}

} // namespace kavix
