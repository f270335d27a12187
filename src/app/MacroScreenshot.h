#pragma once

#include <QString>

namespace kavix {

class TMainWindow;

// Writes a PNG of the macro manager showing a small fixed macro, "macro-manager.png" in the
// folder. The macro is stored for the picture only: the store file is put back as it was.
// Answers the file written, or an empty text with the error set.
QString WriteMacroManagerScreenshot(TMainWindow& window, const QString& folder, QString* error);

} // namespace kavix
