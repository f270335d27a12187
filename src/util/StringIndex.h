#pragma once

namespace kavix {

// Rows of the string tables, one name a row, for every window: the device pages, the editors,
// the macro and update windows and the shell.
constexpr int STR_LANGUAGE_NAME = 1;
constexpr int STR_SMART_KEY = 4;
constexpr int STR_CONFIGURATION = 5;
constexpr int STR_EXIT = 6;
constexpr int STR_KEYBOARD_KEYS = 17;
constexpr int STR_MOUSE_CLICK = 18;
constexpr int STR_SINGLE_KEY = 19;
constexpr int STR_SELECT_A_MACRO = 55;
constexpr int STR_SHIFT = 56;
constexpr int STR_OK = 80;
constexpr int STR_APPLY = 81;
constexpr int STR_CANCEL = 82;
// The device kinds' names.
constexpr int STR_MOUSE = 83;
constexpr int STR_KEYBOARD = 84;
constexpr int STR_MOUSE_PAD = 85;
constexpr int STR_PROFILE = 86;
constexpr int STR_LIGHTING_EFFECT = 89;
constexpr int STR_UPDATE_TITLE = 90;
constexpr int STR_MACRO_MANAGER = 92;
constexpr int STR_POLLING_RATE = 93;
constexpr int STR_PRECISION = 97;
constexpr int STR_FULL_PAGE = 99;
constexpr int STR_FULL_LIGHTENED = 101;
constexpr int STR_BREATHING = 102;
constexpr int STR_BLINK = 105;
constexpr int STR_SLOW = 109;
constexpr int STR_FAST = 111;
constexpr int STR_BRIGHT = 115;
constexpr int STR_OFF = 116;
constexpr int STR_GAME_PROFILE_MANAGEMENT = 125;
constexpr int STR_GO = 128;
constexpr int STR_RESET_TO_FACTORY = 129;
constexpr int STR_BROWSE = 130;
constexpr int STR_PATH = 131;
constexpr int STR_REPEAT_DELAY = 132;
constexpr int STR_REPEAT_RATE = 133;
constexpr int STR_REPEAT_TEST = 134;
constexpr int STR_REPEAT_TEST_SCRIPT = 135;
constexpr int STR_LOW = 136;
constexpr int STR_HIGH = 137;
constexpr int STR_LED_SETTING = 146;
constexpr int STR_RGB = 147;
constexpr int STR_SINGLE_LED = 148;
constexpr int STR_LOGO = 149;
constexpr int STR_SCROLL = 150;
constexpr int STR_EXPORT = 151;
constexpr int STR_IMPORT = 152;
constexpr int STR_MACRO = 153;
constexpr int STR_MACRO_NAME = 154;
constexpr int STR_DELAY = 157;
constexpr int STR_RECORDED_DELAY = 158;
constexpr int STR_FIXED_DELAY = 159;
constexpr int STR_IGNORE_DELAY = 160;
constexpr int STR_COLUMN_NO = 161; // then DEVICE, ACTION, KEY
constexpr int STR_DELETE = 166;
constexpr int STR_DELETE_ALL = 167;
constexpr int STR_START_RECORDING = 168;
constexpr int STR_RECORDING_MODE = 169;
constexpr int STR_RECORD_BEFORE = 170;
constexpr int STR_RECORD_AFTER = 171;
constexpr int STR_NEW = 172;
constexpr int STR_WARNING = 173;
constexpr int STR_NEED_LEFT_CLICK = 174; // "AT LEAST ONE BUTTON MUST BE \"CLICK\"."
constexpr int STR_SELECT_FIRST = 175;
constexpr int STR_CONFIRM_DELETE = 176;
constexpr int STR_CONFIRM_DELETE_CONTENT = 177;
constexpr int STR_ARE_YOU_SURE = 178;
constexpr int STR_ALL_SETTINGS_LOST = 179;
constexpr int STR_CTRL = 181;
constexpr int STR_NONE = 182;
constexpr int STR_ALT = 183;
constexpr int STR_WIN = 184;
constexpr int STR_PLEASE_SELECT_MACRO = 185;
constexpr int STR_REPEAT_SPECIFIED = 186; // then REPEAT_UNTIL_PRESS, REPEAT_UNTIL_RELEASE
constexpr int STR_REPEAT_UNTIL_PRESS = 187;
constexpr int STR_REPEAT_UNTIL_RELEASE = 188;
constexpr int STR_FILE_FORMAT_ERROR = 189;
constexpr int STR_SAVE = 191;
constexpr int STR_LOAD = 192;
constexpr int STR_PROFILE_LIST = 193;
constexpr int STR_PROFILE_NAME = 194;
constexpr int STR_PROFILE_PATH = 195;
constexpr int STR_PROFILE_ITEM = 196;
constexpr int STR_MACRO_PROFILES = 198;
constexpr int STR_RESET = 199;
constexpr int STR_EFFECT = 200;
constexpr int STR_BRIGHTNESS = 201;
constexpr int STR_COLOR_SELECTION = 202;
constexpr int STR_MACRO_SETTINGS = 210;
constexpr int STR_SELECT_MACRO = 211;
constexpr int STR_REPEAT_MACRO = 212;
constexpr int STR_STOP_RECORDING = 213;
constexpr int STR_DELETE_SELECTED = 214;
constexpr int STR_SPEED = 215;
constexpr int STR_LB_CLICK = 216; // then RB Click, MB Click
constexpr int STR_SINGLE_KEY_HINT = 222;
constexpr int STR_SYNCHRONIZE = 223;
constexpr int STR_FIRMWARE_REQUIRED = 224;
constexpr int STR_PLAYBACK_OPTION = 225;
constexpr int STR_INSERT = 226;
constexpr int STR_INSERT_DELAY_BEFORE = 227; // then INSERT_DELAY_AFTER
constexpr int STR_INSERT_DELAY = 229;
constexpr int STR_INSERT_MOUSE_EVENT = 230;
constexpr int STR_EDIT_DELAY = 231;
constexpr int STR_DELETE_EVENT = 232;
constexpr int STR_MOUSE_LEFT = 233; // then Right, Middle, Forward, Backward
constexpr int STR_DOWN = 238;       // then Up, Click
constexpr int STR_TIMES = 244;
constexpr int STR_CLOSE = 246;
constexpr int STR_ONLINE_UPDATE = 248;
constexpr int STR_UPDATE = 249;
constexpr int STR_DOWNLOAD = 250;
constexpr int STR_KEEP_ONLINE = 251;
constexpr int STR_FIRMWARE_FILE_ERROR = 253;
constexpr int STR_UPDATE_CONFIRM = 254; // "Are you sure to update the firmware?"
// A device of the model is plugged in that this user may not open: the header's line (%1 the
// node) and its hint (%1 the udev rule's file).
constexpr int STR_NO_ACCESS = 272;
constexpr int STR_NO_ACCESS_HINT = 273;
constexpr int STR_NEEDS_FIRMWARE = 275;
// The firmware confirmation's version line and the outcome's mention of the update log.
constexpr int STR_UPDATE_INSTALLED = 276;   // "(FW: %1, installed: %2)"
constexpr int STR_UPDATE_OLDER = 277;       // "(FW: %1, older than %2 installed)"
constexpr int STR_UPDATE_SAME = 278;        // "(FW: %1, the version installed)"
constexpr int STR_UPDATE_LOG_MENTION = 279; // "The outcome was recorded in %1."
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
constexpr int STR_LAYER_1 = 292;
constexpr int STR_LAYER_2 = 293;
constexpr int STR_DPI_LEVEL = 294;
constexpr int STR_DPI_STEP = 295;
constexpr int STR_FIRMWARE_UPDATE = 296;
constexpr int STR_COLOR = 297;
constexpr int STR_LEVEL_ON = 298;
constexpr int STR_STANDARD_COLORS = 299;
constexpr int STR_USER_COLORS = 300;
constexpr int STR_ADD_TO_USER = 301;
constexpr int STR_STORE_HINT = 302;
// The names of the device tiles of kinds the program has no device of.
constexpr int STR_HEADSET = 303;
constexpr int STR_SPEAKER = 304;
constexpr int STR_CHASSIS = 305;
constexpr int STR_FAN = 306;
constexpr int STR_HUB = 307;
// A damaged file was kept aside and replaced, the kept copy's name in the box's second line: the
// macro store and a profile (%1 its number, %2 the model's name).
constexpr int STR_MACRO_STORE_REPLACED = 308;
constexpr int STR_PROFILE_REPLACED = 309;
// The header's version while the device shown is being read.
constexpr int STR_READING_DEVICE = 310;
// A game switch in the tray's tool tip and the notification: "%1 for %2" (profile, game).
constexpr int STR_PROFILE_FOR_GAME = 311;
// The balloon of a setting the desktop has none for.
constexpr int STR_DESKTOP_LACKS = 312;
// The left panel's version line of a device of the model that this user may not open.
constexpr int STR_CANNOT_OPEN = 313;
// The balloon of a repeat setting that the desktop cannot try out without keeping it.
constexpr int STR_REPEAT_ON_SAVE = 314;

// kavixctl's failures and the lower layers' failures it says, worded from these rows.
constexpr int STR_CLI_NO_ARGUMENTS = 315;
constexpr int STR_CLI_USAGE = 316;
constexpr int STR_CLI_OR_IN_WINDOW = 317;
constexpr int STR_CLI_LOAD_IN_WINDOW = 318;
constexpr int STR_CLI_RESET_IN_WINDOW = 319;
constexpr int STR_CLI_MACRO_IMPORT_IN_WINDOW = 320;
constexpr int STR_CLI_MACRO_DELETE_IN_WINDOW = 321;
constexpr int STR_CLI_FLASH_IN_WINDOW = 322;
constexpr int STR_CLI_REASON = 323;
constexpr int STR_CLI_NO_SESSION_BUS = 324;
constexpr int STR_CLI_SERVICE_ABSENT = 325;
constexpr int STR_CLI_WORKS_ON = 326;
constexpr int STR_CLI_UNEXPECTED_ARGUMENT = 327;
constexpr int STR_CLI_NEEDS_FIRMWARE_FILE = 328;
constexpr int STR_CLI_SEVERAL_CONNECTED = 329;
constexpr int STR_CLI_NO_FIRMWARE_UPDATE = 330;
constexpr int STR_CLI_NOT_CONFIRMED = 331;
constexpr int STR_CLI_UPDATE_GOES_ON = 332;
constexpr int STR_CLI_UPDATE_CANNOT_STOP = 333;
constexpr int STR_CLI_LOG_FAILED = 334;
constexpr int STR_CLI_CANNOT_READ = 335;
constexpr int STR_CLI_NOT_MACRO_FILE = 336;
constexpr int STR_CLI_STORE_FULL = 337;
constexpr int STR_CLI_CANNOT_WRITE_WHY = 338;
constexpr int STR_CLI_OWN_FILE = 339;
constexpr int STR_CLI_NOT_PROFILE = 340;
constexpr int STR_CLI_CANNOT_SAVE_PROFILE = 341;
constexpr int STR_CLI_STARTUP_NOTE = 342;
constexpr int STR_CLI_MODEL_NEEDS_CODE = 343;
constexpr int STR_CLI_BOTH_CONNECTED = 344;
constexpr int STR_CLI_NO_PROFILE_FILES = 345;
constexpr int STR_NOT_CONNECTED_NOT_WRITTEN = 346;
constexpr int STR_FILES_NOT_SAVED = 347;
constexpr int STR_DEVICE_NO_ANSWER = 348;
constexpr int STR_DEVICE_BUSY = 349;
constexpr int STR_ABSOLUTE_PATH = 350;
constexpr int STR_UNKNOWN_SIMULATED = 351;
constexpr int STR_NEEDS_FOLDER = 352;
constexpr int STR_CANNOT_CREATE_DATA_FOLDER = 353;
constexpr int STR_CANNOT_WRITE_IN_DATA_FOLDER = 354;
constexpr int STR_CANNOT_LOCK = 355;
constexpr int STR_LOCK_REPLACED = 356;
constexpr int STR_NOT_AN_INTEGER = 357;
constexpr int STR_FILE_READ_ERROR = 358;
constexpr int STR_FILE_WRITE_ERROR = 359;
constexpr int STR_FILE_UNKNOWN_ERROR = 360;
constexpr int STR_FILE_NO_SUCH_FILE = 361;
constexpr int STR_FILE_TOO_LARGE = 362;
constexpr int STR_FILE_NOT_REGULAR = 363;

// The names of keys that are words, as the macro event list and the button captions show them
// (the key table's English name in the English table).
constexpr int STR_KEY_ENTER = 364;
constexpr int STR_KEY_NPAD_ENTER = 365;
constexpr int STR_KEY_SPACE = 366;
constexpr int STR_KEY_BACKSPACE = 367;
constexpr int STR_KEY_CAPS_LOCK = 368;
constexpr int STR_KEY_UP = 369;
constexpr int STR_KEY_DOWN = 370;
constexpr int STR_KEY_LEFT = 371;
constexpr int STR_KEY_RIGHT = 372;
constexpr int STR_KEY_HOME = 373;
constexpr int STR_KEY_END = 374;
constexpr int STR_KEY_PAGE_UP = 375;
constexpr int STR_KEY_PAGE_DOWN = 376;
constexpr int STR_KEY_INSERT = 377;
constexpr int STR_KEY_DELETE = 378;
constexpr int STR_KEY_PRINT_SCREEN = 379;
constexpr int STR_KEY_MUTE = 380;
constexpr int STR_KEY_VOLUME_DOWN = 381;
constexpr int STR_KEY_VOLUME_UP = 382;
constexpr int STR_KEY_PLAY_PAUSE = 383;
constexpr int STR_KEY_STOP = 384;
constexpr int STR_KEY_PREVIOUS_TRACK = 385;
constexpr int STR_KEY_NEXT_TRACK = 386;
constexpr int STR_KEY_CALCULATOR = 387;

// The game profile editor's option: a game switches while its window has the focus.
constexpr int STR_FOCUS_SWITCH = 388;
// The hints of elements that show only a sign.
constexpr int STR_HINT_MINIMISE = 389;
constexpr int STR_HINT_CLOSE = 390;
constexpr int STR_HINT_HELP = 391;
constexpr int STR_HINT_WEB = 392;
constexpr int STR_HINT_PREVIOUS_DEVICE = 393;
constexpr int STR_HINT_NEXT_DEVICE = 394;
constexpr int STR_HINT_MOVE_UP = 395;
constexpr int STR_HINT_MOVE_DOWN = 396;

// Whether the shown profile is applied: the header's "the device holds %1, shown %2" (when they
// differ), the question before a profile switch or a close drops changes (%1 the device and
// profile), its DISCARD answer, and the hint of APPLY while it has something to write.
constexpr int STR_PROFILE_HELD_SHOWN = 397;
constexpr int STR_UNAPPLIED_CHANGES = 398;
constexpr int STR_APPLY_OR_DISCARD = 399;
constexpr int STR_DISCARD = 400;
constexpr int STR_NOT_APPLIED_HINT = 401;

} // namespace kavix
