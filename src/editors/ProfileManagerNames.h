#pragma once

#include "skin/SkinRequired.h"

#include <QString>
#include <QStringList>

namespace kavix {

// The game profile manager's elements (skin_profile_manager.ini).
namespace ProfileManagerElement {
inline const QString TITLE = QStringLiteral("Caption Title");
inline const QString NAME_EDIT = QStringLiteral("Profile name");
inline const QString PATH_EDIT = QStringLiteral("Gaming path to executeable");
inline const QString BROWSE = QStringLiteral("browser1");
inline const QString APPLY = QStringLiteral("Profile Apply");
inline const QString IMPORT = QStringLiteral("Import");
inline const QString EXPORT = QStringLiteral("Export");
// Whether a game switches while its window has the focus, and its caption.
inline const QString FOCUS_SWITCH = QStringLiteral("Focus Switch");
inline const QString FOCUS_SWITCH_CAPTION = QStringLiteral("Caption Focus Switch");
inline const QString LIST_CAPTION = QStringLiteral("Caption Profile List");
inline const QString ITEM_CAPTION = QStringLiteral("Caption Profile Item");
inline const QString NAME_CAPTION = QStringLiteral("Caption Profile Name");
inline const QString NAME_HINT = QStringLiteral("Caption Hint Profile Name");
inline const QString PATH_CAPTION = QStringLiteral("Caption Profile Path");
// The suffix of a profile radio's caption element ("Profile1_1").
inline const QString RADIO_CAPTION_SUFFIX = QStringLiteral("_1");
constexpr int RADIO_COUNT = 5;
// The elements that confirm and that cancel, whichever the skin has.
inline QStringList ConfirmButtons() {
    return {QStringLiteral("OK"), QStringLiteral("Ok"), QStringLiteral("BUTTON_OK")};
}
inline QStringList CancelButtons() {
    return {QStringLiteral("Cancel"), QStringLiteral("Cancle"), QStringLiteral("Exit"),
            QStringLiteral("BUTTON_CANCEL"), QStringLiteral("BUTTON_EXIT")};
}
// The radio of profile i ("Profile1"…), from 0.
inline QString RadioName(int profile) {
    return QStringLiteral("Profile%1").arg(profile + 1);
}
} // namespace ProfileManagerElement

// Every name the window looks up.
TSkinWindowNames ProfileManagerSkinNames();

} // namespace kavix
