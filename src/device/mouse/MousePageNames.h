#pragma once

#include "skin/SkinTypes.h"

#include <QString>
#include <array>

namespace kavix {

// The mouse's page windows: their skin files, the sensitivity tabs and the string-table rows
// the pages show.
namespace MousePage {
constexpr int BUTTON = 0;
constexpr int LIGHTING = 1;
constexpr int SENSITIVITY = 2;
constexpr int COUNT = 3;
constexpr std::array<const char*, COUNT> FILES = {
    "skin_PV21HK5_button.ini", "skin_PV21HK5_lighting.ini", "skin_PV21HK5_sensitivity.ini"};

constexpr int TAB_DPI = 0;
constexpr int TAB_RATE = 1;
constexpr int TAB_DOUBLE_CLICK = 2;
constexpr int TAB_POINTER = 3;
constexpr int TAB_SCROLL = 4;
constexpr int TAB_COUNT = 5;
constexpr std::array<const char*, TAB_COUNT> TAB_FILES = {
    "skin_PV21HK5_sensitivity_dpi.ini", "skin_PV21HK5_sensitivity_polling_rate.ini",
    "skin_PV21HK5_sensitivity_double_click.ini", "skin_PV21HK5_sensitivity_pointer_speed.ini",
    "skin_PV21HK5_sensitivity_scroll_speed.ini"};
constexpr std::array<const char*, TAB_COUNT> TAB_NAMES = {
    "Tab Dpi", "Tab Report Rate", "Tab Double Click", "Tab Point Speed", "Tab Scroll Speed"};
constexpr std::array<int, TAB_COUNT> TAB_TEXTS = {94, 93, 95, 96, 98};
// Where on the sensitivity page the tab windows go.
constexpr char TAB_PLACE[] = "Page Posi";

// The mouse pictures, in the image folder of the skins: "%s0%s" plain, "%s%d%s" for button i.
constexpr char IMAGE_FOLDER[] = "image/";
constexpr char IMAGE_PREFIX[] = "PV21HK5_MouseImage";
constexpr char IMAGE_SUFFIX[] = ".bmp";
} // namespace MousePage

// String-table rows of the pages.
namespace MouseText {
constexpr int SMART_KEY = 4;
constexpr int MACRO_MANAGER = 92;
constexpr int PRECISION = 97;
constexpr int FULL_PAGE = 99;
constexpr int FULL_LIGHTENED = 101;
constexpr int BREATHING = 102;
constexpr int BLINK = 105;
constexpr int SLOW = 109;
constexpr int FAST = 111;
constexpr int BRIGHT = 115;
constexpr int OFF = 116;
constexpr int GO = 128;
constexpr int RESET_TO_FACTORY = 129;
constexpr int LOW = 136;
constexpr int HIGH = 137;
constexpr int LED_SETTING = 146;
constexpr int RGB = 147;
constexpr int SINGLE_LED = 148;
constexpr int LOGO = 149;
constexpr int SCROLL = 150;
constexpr int WARNING = 173;
constexpr int NEED_LEFT_CLICK = 174; // "AT LEAST ONE BUTTON MUST BE \"CLICK\"."
constexpr int ARE_YOU_SURE = 178;
constexpr int SETTINGS_LOST = 179;
constexpr int EFFECT = 200;
constexpr int BRIGHTNESS = 201;
constexpr int SPEED = 215;
constexpr int LAYER_1 = 292;
constexpr int LAYER_2 = 293;
constexpr int DPI_LEVEL = 294;
constexpr int DPI_STEP = 295;
constexpr int COLOR = 297;
constexpr int LEVEL_ON = 298;
// The effect menu and caption: the names of effects 0 (breathing), 1 (blink), 2 (steady).
constexpr std::array<int, 3> EFFECT_NAMES = {BREATHING, BLINK, FULL_LIGHTENED};
} // namespace MouseText

// Colours of the page captions (the program's theme).
namespace MousePageColor {
constexpr TSkinColor WHITE = SkinRgb(255, 255, 255);
constexpr TSkinColor SILVER = SkinRgb(192, 192, 192);
constexpr TSkinColor GREY = SkinRgb(128, 128, 128);
constexpr TSkinColor ACCENT = SkinRgb(253, 10, 10);
} // namespace MousePageColor

// The message box skin of the pages' questions and warnings.
constexpr char MOUSE_MESSAGE_SKIN[] = "skin_message.ini";
constexpr char SMART_KEY_RANGE_TEXT[] = "(1-255 ms)";
constexpr int SMART_KEY_DIGITS = 3;

// Names of numbered elements ("Btn3", "DPI Level2 Check5"); numbers count from 1.
inline QString NumberedName(const char* stem, int number) {
    return QLatin1String(stem) + QString::number(number);
}
inline QString DpiStepName(int level, int step) {
    return QStringLiteral("DPI Level%1 Check%2").arg(level).arg(step);
}

} // namespace kavix
