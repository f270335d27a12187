#pragma once

#include <cstdint>

namespace kavix {

// How the sensitivity controls map to the stored pointer settings and back.
namespace MousePageValues {

constexpr int DOUBLE_CLICK_BAR_MAX = 10;
constexpr int DOUBLE_CLICK_MIN_MS = 200;
constexpr int DOUBLE_CLICK_MAX_MS = 900;
constexpr int DOUBLE_CLICK_STEP_MS = 70;
constexpr int POINTER_BAR_MIN = -5;
constexpr int POINTER_BAR_MAX = 5;
constexpr int POINTER_SPEED_MIN = 1;
constexpr int POINTER_SPEED_MID = 10;
constexpr int POINTER_SPEED_MAX = 20;
constexpr int WHEEL_LINES_MIN = 1;
constexpr int WHEEL_LINES_MAX = 11;
constexpr int DPI_BAR_MAX = 9; // position = step + 1; position 0 also gives step 0
constexpr int DPI_STEPS = 9;
constexpr int SPEED_MIN = 1; // fast
constexpr int SPEED_MAX = 3; // slow
constexpr int BRIGHTNESS_MAX = 4;
constexpr int SMART_KEY_MIN = 1;
constexpr int SMART_KEY_MAX = 255;

constexpr int32_t DoubleClickTimeOfPosition(int position) {
    if (position <= 0) {
        return DOUBLE_CLICK_MIN_MS;
    }
    if (position >= DOUBLE_CLICK_BAR_MAX) {
        return DOUBLE_CLICK_MAX_MS;
    }
    return DOUBLE_CLICK_MIN_MS + DOUBLE_CLICK_STEP_MS * position;
}

constexpr int DoubleClickPosition(int32_t ms) {
    if (ms <= DOUBLE_CLICK_MIN_MS) {
        return 0;
    }
    if (ms < DOUBLE_CLICK_MAX_MS) {
        return (ms - DOUBLE_CLICK_MIN_MS) / DOUBLE_CLICK_STEP_MS;
    }
    return DOUBLE_CLICK_BAR_MAX;
}

constexpr int32_t PointerSpeedOfPosition(int position) {
    if (position <= POINTER_BAR_MIN) {
        return POINTER_SPEED_MIN;
    }
    if (position >= POINTER_BAR_MAX) {
        return POINTER_SPEED_MAX;
    }
    return POINTER_SPEED_MID + 2 * position;
}

// Division truncates toward zero, so speeds 9 and 11 both show position 0.
constexpr int PointerPosition(int32_t speed) {
    if (speed <= POINTER_SPEED_MIN) {
        return POINTER_BAR_MIN;
    }
    if (speed < POINTER_SPEED_MAX) {
        return (speed - POINTER_SPEED_MID) / 2;
    }
    return POINTER_BAR_MAX;
}

constexpr int DpiStepOfPosition(int position) {
    return position <= 0 ? 0 : position - 1;
}

// The smart-key delay typed into its edit (-1 when the text is not a number), kept in 1-255.
constexpr int SmartKeyDelay(int typed) {
    if (typed <= 0) {
        return SMART_KEY_MIN;
    }
    return typed > SMART_KEY_MAX ? SMART_KEY_MAX : typed;
}

} // namespace MousePageValues
} // namespace kavix
