#pragma once

#include "skin/SkinRequired.h"

#include <QString>

namespace kavix {

// The colour choice window's elements (skin_color_choice.ini).
namespace ColorChoiceElement {
inline const QString TITLE = QStringLiteral("Caption Title");
inline const QString OK_BUTTON = QStringLiteral("BUTTON_OK");
inline const QString CANCEL_BUTTON = QStringLiteral("BUTTON_CANCEL");
inline const QString STANDARD_LIST = QStringLiteral("standard color");
inline const QString CUSTOM_LIST = QStringLiteral("custom color");
inline const QString CURRENT_SWATCH = QStringLiteral("current color");
inline const QString APPEND_TO_USER = QStringLiteral("AppendToUser");
inline const QString HEX_TEXT = QStringLiteral("rgb_edit");
inline const QString STANDARD_CAPTION = QStringLiteral("Caption Standard Colors");
inline const QString USER_CAPTION = QStringLiteral("Caption User Colors");
inline const QString STORE_HINT = QStringLiteral("Caption Store Hint");
inline const QString COLOR_PANEL = QStringLiteral("color_select");
inline const QString COLOR_BAR = QStringLiteral("color_select_bar");
constexpr int PALETTE_COLUMNS = 8;

// Palette cell i as "[row][column]", from 0.
inline QString CellName(int cell) {
    return QStringLiteral("[%1][%2]").arg(cell / PALETTE_COLUMNS).arg(cell % PALETTE_COLUMNS);
}
// User colour slot i as "UserDef1"…, from 0.
inline QString UserSwatchName(int slot) {
    return QStringLiteral("UserDef%1").arg(slot + 1);
}
} // namespace ColorChoiceElement

// Every name the window looks up.
TSkinWindowNames ColorChoiceSkinNames();

} // namespace kavix
