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
// A device of the model is plugged in that this user may not open: the header's line (%1 the
// node) and its hint (%1 the udev rule's file).
constexpr int STR_NO_ACCESS = 272;
constexpr int STR_NO_ACCESS_HINT = 273;
constexpr int STR_NEEDS_FIRMWARE = 275;
// A write that did not go through (OK and APPLY): a file not saved, the device not written, and
// that the changes stay in the window.
constexpr int STR_SAVE_FAILED = 280;
constexpr int STR_DEVICE_WRITE_FAILED = 281;
constexpr int STR_CHANGES_KEPT = 282;
// kavixctl's failures (%1 and %2 as each row says).
constexpr int STR_CLI_DRIVER_RUNNING = 283;
constexpr int STR_CLI_FOLDER_IN_USE = 284; // %1 the data folder
constexpr int STR_CLI_UNKNOWN_COMMAND = 285;
constexpr int STR_CLI_UNKNOWN_MODEL = 286;
constexpr int STR_CLI_NO_DEVICE = 287;
constexpr int STR_CLI_CANNOT_WRITE = 288;  // %1 the file
constexpr int STR_CLI_NO_MACRO = 289;      // %1 the macro's name
constexpr int STR_CLI_NO_FILE = 290;       // %1 the file
constexpr int STR_CLI_PROFILE_RANGE = 291; // %1 the last profile, %2 the number given
// Captions that were drawn into the pictures before.
constexpr int STR_FIRMWARE_UPDATE = 296;
// A damaged file was kept aside and replaced, the kept copy's name in the box's second line: the
// macro store and a profile (%1 its number, %2 the model's name).
constexpr int STR_MACRO_STORE_REPLACED = 308;
constexpr int STR_PROFILE_REPLACED = 309;
// The header's version while the device shown is being read.
constexpr int STR_READING_DEVICE = 310;

} // namespace kavix
