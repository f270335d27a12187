#pragma once

#include <array>
#include <cstdlib>

namespace kavix {

// The program's scales for the desktop's settings and what each desktop stores for them. Every
// table has one entry per value of the program's scale; reading a desktop's value back takes
// the nearest entry, so a value set by the program reads back as itself and one set by the
// desktop's own panel reads as the closest step.

// Pointer speed 1-20 -> libinput's speed, -1..1 (GNOME "speed", Plasma's acceleration): the
// program's middle speed 10 is the desktop's default 0.
constexpr std::array<double, 20> kLibinputSpeeds = {
    -0.9, -0.8, -0.7, -0.6, -0.5, -0.4, -0.3, -0.2, -0.1, 0.0,
    0.1,  0.2,  0.3,  0.4,  0.5,  0.6,  0.7,  0.8,  0.9,  1.0,
};

// Pointer speed 1-20 -> the X server's core pointer multiplier in tenths (0.2 to 4.0): the
// middle speed 10 is the server's default of 2.
constexpr std::array<int, 20> kX11AccelTenths = {
    2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40,
};

// Repeat delay 0-3 -> milliseconds before a held key repeats.
constexpr std::array<int, 4> kRepeatDelaysMs = {250, 500, 750, 1000};

// Repeat rate 0-31 (2.5 to 30 repeats a second, in even steps) -> milliseconds between
// repeats.
constexpr std::array<int, 32> kRepeatIntervalsMs = {
    400, 295, 234, 194, 165, 144, 128, 115, 104, 95, 88, 82, 76, 71, 67, 63,
    60,  57,  54,  52,  49,  47,  45,  44,  42,  41, 39, 38, 37, 35, 34, 33,
};

// Index of the entry nearest to value; the first of two equally near.
template <typename T, std::size_t N> int NearestStep(const std::array<T, N>& table, T value) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(N); ++i) {
        const auto distance = [&](int k) {
            const T d = table[static_cast<std::size_t>(k)] - value;
            return d < 0 ? -d : d;
        };
        if (distance(i) < distance(best)) {
            best = i;
        }
    }
    return best;
}

// Pointer speed 1-20, repeat delay 0-3 and rate 0-31 are in range.
constexpr bool IsPointerSpeed(int speed) {
    return speed >= 1 && speed <= 20;
}
constexpr bool IsRepeatDelay(int delay) {
    return delay >= 0 && delay <= 3;
}
constexpr bool IsRepeatRate(int rate) {
    return rate >= 0 && rate <= 31;
}

} // namespace kavix
