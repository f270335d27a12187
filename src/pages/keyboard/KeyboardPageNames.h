#pragma once

#include "skin/SkinTheme.h"
#include "skin/SkinTypes.h"
#include "util/StringIndex.h"

#include <QString>
#include <array>

namespace kavix {

// The keyboard's page windows: their skin files and the string-table rows they show.
namespace KeyboardPage {
constexpr int BUTTON = 0;
constexpr int LIGHTING = 1;
constexpr int SENSITIVITY = 2;
constexpr int COUNT = 3;
constexpr std::array<const char*, COUNT> FILES = {
    "skin_QK408RB_button.ini", "skin_QK408RB_lighting.ini", "skin_QK408RB_sensitivity.ini"};
} // namespace KeyboardPage

namespace KeyboardText {
// The effect menu and caption: the names of effects 0 (breathing), 1 (blink), 2 (steady).
constexpr std::array<int, 3> EFFECT_NAMES = {STR_BREATHING, STR_BLINK, STR_FULL_LIGHTENED};
} // namespace KeyboardText

// Element names the keyboard pages look up.
namespace KeyboardElement {
// BUTTON
constexpr std::array<const char*, 3> LAYERS = {"BtnM1", "BtnM2", "BtnM3"};
constexpr std::array<const char*, 5> G_KEYS = {"BtnG1", "BtnG2", "BtnG3", "BtnG4", "BtnG5"};
constexpr char MACRO_MANAGER[] = "Macro Manager";
constexpr char RESET[] = "RESET DEFAULT";
constexpr char RESET_STRING[] = "RESET DEFAULT String";
// LIGHTING
constexpr char EFFECT_SELECT[] = "Mode Effect Sel";
constexpr std::array<const char*, 3> EFFECTS = {"QK408RB lighting EFFECT BREATH",
                                                "QK408RB lighting EFFECT BLINK",
                                                "QK408RB lighting EFFECT FULL"};
constexpr std::array<const char*, 3> COLOUR_MODES = {"Color Mode1", "Color Mode2", "Color Mode3"};
constexpr std::array<const char*, 3> COLOUR_SETS = {
    "QK408RB lighting COLOR SET1", "QK408RB lighting COLOR SET2", "QK408RB lighting COLOR SET3"};
constexpr std::array<const char*, 3> COLOUR_BOXES = {
    "QK408RB lighting LED 1 Color", "QK408RB lighting LED 2 Color", "QK408RB lighting LED 3 Color"};
constexpr char SPEED_BAR[] = "Light_Speed_TrackBar";
constexpr char BRIGHT_BAR[] = "Light_Bright_TrackBar";
constexpr char EFFECT_STR[] = "QK408RB lighting Effect str";
constexpr char MODE_CAPTION[] = "Mode Caption";
constexpr char SPEED_CAPTION[] = "Speed Caption";
constexpr char SPEED_SLOW[] = "Speed Slow Caption";
constexpr char SPEED_FAST[] = "Speed Fast Caption";
constexpr char BRIGHTNESS_CAPTION[] = "Brightness Caption";
constexpr char BRIGHTNESS_OFF[] = "Brightness Off Caption";
constexpr char BRIGHTNESS_BRIGHT[] = "Brightness Bright Caption";
// SENSITIVITY
constexpr char POLLING_BAR[] = "POLLING RATE";
constexpr std::array<const char*, 4> REPEAT_DELAYS = {"REPEAT Delay1", "REPEAT Delay2",
                                                      "REPEAT Delay4", "REPEAT Delay8"};
constexpr char REPEAT_DELAY_STR[] = "REPEAT Delay str";
constexpr char REPEAT_RATE_BAR[] = "REPEAT RATE";
constexpr char REPEAT_TEST[] = "REPEAT TEST";
} // namespace KeyboardElement

// Colours of the page captions (the program's theme).
namespace KeyboardPageColor {
constexpr TSkinColor WHITE = theme::kWhite;
constexpr TSkinColor SILVER = theme::kSilver;
constexpr TSkinColor GREY = theme::kGrey;
constexpr TSkinColor ACCENT = theme::kAccent;
constexpr TSkinColor FIELD = SkinRgb(24, 24, 28);
} // namespace KeyboardPageColor

// The polling bar (0-200): the step a position stores and the position a step shows.
namespace KeyboardPageValues {
constexpr int POLLING_BAR_MAX = 200;
constexpr std::array<int, 4> POLLING_POSITIONS = {26, 52, 101, 200};
constexpr std::array<int, 3> POLLING_STEP_ENDS = {39, 75, 150}; // last position of steps 0-2

constexpr uint8_t PollingStepAt(int position) {
    for (size_t step = 0; step < POLLING_STEP_ENDS.size(); ++step) {
        if (position <= POLLING_STEP_ENDS[step]) {
            return static_cast<uint8_t>(step);
        }
    }
    return static_cast<uint8_t>(POLLING_STEP_ENDS.size());
}
constexpr int PollingPositionOf(uint8_t step) {
    return step < POLLING_POSITIONS.size() ? POLLING_POSITIONS[step] : POLLING_POSITIONS[0];
}
} // namespace KeyboardPageValues

constexpr char KEYBOARD_MESSAGE_SKIN[] = "skin_message.ini";

} // namespace kavix
