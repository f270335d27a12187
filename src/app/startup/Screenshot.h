#pragma once

#include <QString>
#include <QStringList>

namespace kavix {

class TMainWindow;

// Writes one PNG of the main window for every tab of every available device into the folder,
// named "<model code>-<tab index>.png", and one of the macro manager. Answers the files written; an
// error text when the folder cannot be made or a picture not written.
QStringList WriteScreenshots(TMainWindow& window, const QString& folder, QString* error);

// Milliseconds since the process started (to the kernel's clock tick); -1 when unknown.
long ProcessAgeMs();
// The process's peak resident memory so far in kB (VmHWM); -1 when unknown.
long PeakResidentKb();

} // namespace kavix
