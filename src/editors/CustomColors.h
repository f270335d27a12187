#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace kavix {

// The user colours of the colour choice window: 16 slots, A to P, of which the window shows
// the first nine. Each holds a colour value 0x00BBGGRR; 0xFFFFFFFF marks a free slot.
constexpr int CUSTOM_COLOR_COUNT = 16;
constexpr int SHOWN_CUSTOM_COLORS = 9;
constexpr uint32_t FREE_CUSTOM_COLOR = 0xFFFFFFFFu;
constexpr char CUSTOM_COLORS_FILE_NAME[] = "customDefineColor.txt";

using TCustomColors = std::array<uint32_t, CUSTOM_COLOR_COUNT>;

// Red, orange, yellow, green, blue, cyan, magenta, white, then black.
TCustomColors DefaultCustomColors();

// The file holds one "Color<letter>=<hex>" line per slot, in slot order. A missing line, or one
// whose name is not "Color" with the letter of its position, or whose value has no hexadecimal
// digits, leaves that slot at its default.
TCustomColors ParseCustomColors(const QByteArray& text);
QByteArray EncodeCustomColors(const TCustomColors& colors);

// A missing or unreadable file gives the defaults (an unreadable one is said).
TCustomColors LoadCustomColors(const QString& path);
// Writes the file atomically, creating its folder when needed; false (and said) when it could not
// be saved or is there but cannot be read, which leaves it as it was.
bool SaveCustomColors(const QString& path, const TCustomColors& colors);

} // namespace kavix
