#pragma once

#include <QString>
#include <QStringList>

namespace kavix {

class TMainWindow;

// Writes PNGs of the assignment dialogs with sample assignments into the folder: the macro
// manager showing a small fixed macro ("macro-manager.png"), and "assign-shortcut.png",
// "assign-fire-button.png", "assign-fire-key.png", "assign-select-macro.png" and
// "assign-smart-key.png". The macro is stored for the pictures only: the store file is put
// back as it was. Answers the files written; on a failure the error is set.
QStringList WriteMacroManagerScreenshot(TMainWindow& window, const QString& folder, QString* error);

} // namespace kavix
