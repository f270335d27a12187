#pragma once

namespace kavix {

// Rows of the string tables that the shell's windows show.
constexpr int STR_LANGUAGE_NAME = 1;
constexpr int STR_CONFIGURATION = 5;
constexpr int STR_EXIT = 6;
constexpr int STR_OK = 80;
constexpr int STR_APPLY = 81;
constexpr int STR_CANCEL = 82;
constexpr int STR_GAME_PROFILE_MANAGEMENT = 125;
constexpr int STR_RESET_TO_FACTORY = 129;
constexpr int STR_WARNING = 173;
constexpr int STR_ARE_YOU_SURE = 178;
constexpr int STR_ALL_SETTINGS_LOST = 179;
constexpr int STR_RESET = 199;
constexpr int STR_SYNCHRONIZE = 223;
constexpr int STR_FIRMWARE_REQUIRED = 224;
constexpr int STR_PROFILE_FOR_GAME = 272; // "%1 for %2": profile name, game

} // namespace kavix
