#pragma once

#include "skin/SkinRequired.h"

#include <QString>

namespace kavix {

// The synchronize page's elements (skin_main_synchronize.ini); the device tiles and the
// channel bars and edits are TSyncPage's DEVICE_ICONS, CHANNEL_BARS and CHANNEL_EDITS.
namespace SyncElement {
inline const QString EFFECT_SELECT = QStringLiteral("Light Effect Select");
inline const QString SPEED_BAR = QStringLiteral("Light Speed TrackBar");
inline const QString BRIGHT_BAR = QStringLiteral("Light Bright TrackBar");
inline const QString RGB_MODE = QStringLiteral("Led RGB Mode");
inline const QString SINGLE_MODE = QStringLiteral("Led Single Mode");
inline const QString COLOR_PANEL = QStringLiteral("color_select");
inline const QString COLOR_BAR = QStringLiteral("color_select_bar");
// Text-only elements.
constexpr char EFFECT_CAPTION[] = "Light Effect Caption";
constexpr char SPEED_CAPTION[] = "Light Speed Caption";
constexpr char SPEED_SLOW_CAPTION[] = "Light Speed Slow Caption";
constexpr char SPEED_FAST_CAPTION[] = "Light Speed Fast Caption";
constexpr char BRIGHT_CAPTION[] = "Light Bright Caption";
constexpr char BRIGHT_OFF_CAPTION[] = "Light Bright Off Caption";
constexpr char BRIGHT_BRIGHT_CAPTION[] = "Light Bright Bright Caption";
constexpr char LED_SETUP_CAPTION[] = "Led Setup Caption";
constexpr char RGB_MODE_CAPTION[] = "Led RGB Mode Caption";
constexpr char SINGLE_MODE_CAPTION[] = "Led Single Mode Caption";
// The suffix of a channel bar's caption element ("red_caption").
constexpr char CHANNEL_CAPTION_SUFFIX[] = "_caption";
// User colour swatch i ("UserDef1"…), from 0.
inline QString SwatchName(int i) {
    return QStringLiteral("UserDef%1").arg(i + 1);
}
} // namespace SyncElement

// Every name the page looks up.
TSkinWindowNames SyncPageSkinNames();

} // namespace kavix
