#pragma once

#include "skin/SkinRequired.h"

#include <QString>
#include <QStringList>

namespace kavix {

// The update window's elements: the list page (skin_update_hint.ini) and the local page
// (skin_update_exe.ini).
namespace UpdateElement {
inline const QString LIST_SKIN = QStringLiteral("skin_update_hint.ini");
inline const QString LOCAL_SKIN = QStringLiteral("skin_update_exe.ini");
inline const QString TITLE = QStringLiteral("Caption Title");
// The list page.
inline const QString CANCEL = QStringLiteral("Cancel");
inline const QString UPDATE = QStringLiteral("Update");
inline const QString DOWNLOAD = QStringLiteral("Download");
inline QStringList DeviceRows() {
    return {"DeviceSel1", "DeviceSel2", "DeviceSel3", "DeviceSel4",
            "DeviceSel5", "DeviceSel6", "DeviceSel7", "DeviceSel8"};
}
// The local page.
inline const QString PATH_CAPTION = QStringLiteral("Caption Path");
inline const QString BROWSE = QStringLiteral("Borwse");
inline const QString CLOSE = QStringLiteral("Close");
inline const QString FILE_NAME = QStringLiteral("local file name");
inline const QString PROGRESS = QStringLiteral("ProgressBar");
inline const QString STATE = QStringLiteral("Caption State");
inline const QString DOWNLOAD_FILE_NAME = QStringLiteral("Caption Download FileName");
inline const QString HINT = QStringLiteral("Caption Hint");
} // namespace UpdateElement

// Every name the two pages look up.
inline QList<TSkinWindowNames> UpdateWindowSkinNames() {
    using namespace UpdateElement;
    return {
        {LIST_SKIN, {TITLE, CANCEL, UPDATE, DOWNLOAD}, DeviceRows()},
        {LOCAL_SKIN,
         {TITLE, PATH_CAPTION, BROWSE, CLOSE, FILE_NAME, PROGRESS, STATE, DOWNLOAD_FILE_NAME, HINT},
         {}}};
}

} // namespace kavix
