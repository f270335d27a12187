#pragma once

#include "skin/SkinTheme.h"
#include "skin/SkinTypes.h"
#include "util/StringIndex.h"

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
// The effect menu and caption: the names of effects 0 (breathing), 1 (blink), 2 (steady).
constexpr std::array<int, 3> EFFECT_NAMES = {STR_BREATHING, STR_BLINK, STR_FULL_LIGHTENED};
} // namespace MouseText

// Colours of the page captions (the program's theme).
namespace MousePageColor {
constexpr TSkinColor WHITE = theme::kWhite;
constexpr TSkinColor SILVER = theme::kSilver;
constexpr TSkinColor GREY = theme::kGrey;
constexpr TSkinColor ACCENT = theme::kAccent;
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
