#pragma once

#include <cstdint>

namespace kavix {

// The main window's messages, between two copies of the program and within it. The close codes
// and the guard travel with every message that could come from elsewhere; a receiver ignores a
// message whose codes do not match.
namespace WindowMessage {
constexpr uint32_t CLOSE_REQUEST = 1135;
constexpr uint32_t PROFILE_SWITCH = 1136; // posted inside the process only
constexpr uint32_t SHOW_REQUEST = 1137;
constexpr uint32_t WINDOW_MOVED = 1224;

constexpr uint16_t CLOSE_CODE = 0x4B58;
constexpr uint16_t CLOSE_DELETE_CODE = 0x4B59;
constexpr uint32_t GUARD = 0x6B617678;
} // namespace WindowMessage

} // namespace kavix
