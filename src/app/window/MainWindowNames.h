/*
 * Holds the strings by which the main window finds the parts of its skin, and bundles them into
 * one record. The strings are keys into the skin file, so their spelling, spaces and capitals have
 * to agree with it. Being inline, each constant is a single object in the whole program, however
 * many sources include it.
 */
#pragma once

#include "skin/SkinRequired.h"

#include <QString>

namespace kavix {

// The main window's elements (skin_main.ini).
namespace MainElement {
// The skin file's own name, not an element in it; it fills the record's first field below.
inline const QString SKIN = QStringLiteral("skin_main.ini");
inline const QString PAGE_POS = QStringLiteral("Page Pos");
inline const QString MIN = QStringLiteral("Min");
inline const QString EXIT = QStringLiteral("Exit");
inline const QString OK = QStringLiteral("Ok");
// MainWindowApplied.cpp spells this name out again for APPLY's mark, so a change here has to be
// made there too.
inline const QString APPLY = QStringLiteral("Apply");
inline const QString CANCEL = QStringLiteral("Cancel");
inline const QString HELP = QStringLiteral("Help");
inline const QString WEB1 = QStringLiteral("Web1");
inline const QString LANGUAGE = QStringLiteral("Language");
// CreateShortcuts in MainWindowKeys.cpp repeats the four page names as literals; renaming one only
// here would leave its Ctrl+digit key looking for the old name.
inline const QString PAGE1 = QStringLiteral("Page1");
inline const QString PAGE2 = QStringLiteral("Page2");
inline const QString PAGE3 = QStringLiteral("Page3");
inline const QString PAGE4 = QStringLiteral("Page4");
inline const QString PROFILE_SELECT = QStringLiteral("Profile Select");
inline const QString PROFILE_MANAGEMENT = QStringLiteral("Profile Management");
inline const QString PROFILE_MANAGEMENT_1 = QStringLiteral("Profile Management-1");
inline const QString MACRO_GROUP1 = QStringLiteral("Macro Group1");
inline const QString MACRO_GROUP2 = QStringLiteral("Macro Group2");
inline const QString MACRO_GROUP3 = QStringLiteral("Macro Group3");
inline const QString DEVICE_CAPTION1 = QStringLiteral("Device Caption1");
inline const QString DEVICE_CAPTION = QStringLiteral("Device Caption");
inline const QString PAGE_CAPTION = QStringLiteral("Page Caption");
inline const QString DEVICE_SELECT_POPUP = QStringLiteral("Device Select Popup");
inline const QString SW_FW_VERSION = QStringLiteral("SW/FW Version");
inline const QString SW_VERSION = QStringLiteral("SW Version");
inline const QString HW_VERSION = QStringLiteral("HW Version");
inline const QString PREV_DEVICE_PAGE = QStringLiteral("Prev Device Page");
inline const QString NEXT_DEVICE_PAGE = QStringLiteral("Next Device Page");
inline const QString UPDATE_TOOL = QStringLiteral("Update Tool");
inline const QString DEVICE_IMAGE = QStringLiteral("Device Image");
inline const QString RESET_DEFAULT = QStringLiteral("RESET DEFAULT");
inline const QString RESET_DEFAULT_STRING = QStringLiteral("RESET DEFAULT String");
// The held and the shown profile, when they differ (skins without it show nothing).
inline const QString PROFILE_STATE = QStringLiteral("Profile State");
} // namespace MainElement

// Every name the main window looks up.
inline TSkinWindowNames MainWindowSkinNames() {
    using namespace MainElement;
    // The order carries the meaning: the skin file, then the element names, then a separate list
    // for PROFILE_STATE, which a skin may lack. A constant added above does not get in here by
    // itself; it has to be entered by hand, in the last list if skins can do without it.
    return {SKIN,
            {PAGE_POS,
             MIN,
             EXIT,
             OK,
             APPLY,
             CANCEL,
             HELP,
             WEB1,
             LANGUAGE,
             PAGE1,
             PAGE2,
             PAGE3,
             PAGE4,
             PROFILE_SELECT,
             PROFILE_MANAGEMENT,
             PROFILE_MANAGEMENT_1,
             MACRO_GROUP1,
             MACRO_GROUP2,
             MACRO_GROUP3,
             DEVICE_CAPTION1,
             DEVICE_CAPTION,
             PAGE_CAPTION,
             DEVICE_SELECT_POPUP,
             SW_FW_VERSION,
             SW_VERSION,
             HW_VERSION,
             PREV_DEVICE_PAGE,
             NEXT_DEVICE_PAGE,
             UPDATE_TOOL,
             DEVICE_IMAGE,
             RESET_DEFAULT,
             RESET_DEFAULT_STRING},
            {PROFILE_STATE}};
}

} // namespace kavix
