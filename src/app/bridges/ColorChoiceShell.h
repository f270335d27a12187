#pragma once

#include <cstdint>

namespace kavix {

class TMainWindow;
class THostServices;

// The shell's side of a colour choice: the window for the current device with the user colours
// of the data folder. Answers true when the user confirmed and the colour or the option byte
// changed; then they hold the choice.
bool RunColorChoice(THostServices& services, TMainWindow& main, uint32_t& color, int mode,
                    uint8_t* option);

} // namespace kavix
