#include "macro/window/DelayMode.h"

#include "macro/ButtonRecords.h"
#include "macro/window/MacroWindowNames.h"
#include "skin/Skin.h"

namespace kavix {

namespace E = MacroElement;

uint8_t DelayFlagsAfter(uint8_t flags, const QString& element, bool down) {
    flags &= static_cast<uint8_t>(~(TButtonEntry::DELAY_RECORDED | TButtonEntry::DELAY_FIXED));
    if (element == E::DELAY_ON_OFF) {
        return down ? static_cast<uint8_t>(flags | TButtonEntry::DELAY_RECORDED) : flags;
    }
    if (element != E::DELAY_OFF) {
        flags |= TButtonEntry::DELAY_RECORDED;
    }
    if (element == E::DELAY_FIXED) {
        flags |= TButtonEntry::DELAY_FIXED;
    }
    return flags;
}

void ShowDelayMode(TSkin& skin, uint8_t flags) {
    const bool recorded = (flags & TButtonEntry::DELAY_RECORDED) != 0;
    const bool fixed = (flags & TButtonEntry::DELAY_FIXED) != 0;
    skin.SetDown(E::DELAY_ON_OFF, recorded || fixed);
    skin.SetDown(E::DELAY_ON, recorded && !fixed);
    skin.SetDown(E::DELAY_OFF, !recorded && !fixed);
    skin.SetDown(E::DELAY_FIXED, fixed);
}

} // namespace kavix
