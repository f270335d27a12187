#pragma once

#include <QString>
#include <cstdint>

namespace kavix {

class TSkin;

// The delay choice of the macro manager and its insert panel: the DELAY check box (delays on or
// off) and the RECORDED, IGNORE and FIXED choices under it, over a macro's delay flags.

// The flags after a click on one of the delay elements (`down`: the element's state after it).
// Unchecking DELAY ignores delays; checking it records them.
uint8_t DelayFlagsAfter(uint8_t flags, const QString& element, bool down);
// Shows the flags on the check box and the choices.
void ShowDelayMode(TSkin& skin, uint8_t flags);

} // namespace kavix
