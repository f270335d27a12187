#pragma once

#include <QString>
#include <QStringList>

namespace kavix {

// The paths a started program can be known by in a profile: its executable, and for a program
// run by Wine or Proton the Windows path of its .exe as the command line names it, both as
// written and with the Z: drive (Wine's view of the root folder) and backslashes mapped.
QStringList GamePathCandidates(const QString& executable, const QStringList& commandLine);

// "Z:\home\me\game.exe" -> "/home/me/game.exe"; other paths keep their drive, with '/'.
QString WindowsToUnixPath(const QString& path);

// Whether the executable is one of Wine's loaders (wine, wine64, wine-preloader, ...).
bool IsWineLoader(const QString& executable);

} // namespace kavix
