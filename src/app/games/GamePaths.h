#pragma once

#include <QString>
#include <QStringList>

namespace kavix {

// What the game switch knows of a started process.
struct TProcessView {
    QString executable; // the real path of what runs (/proc/PID/exe)
    QStringList commandLine;
    QString workingFolder; // relative script paths are taken from here (/proc/PID/cwd)
    QString winePrefix;    // where Wine's drive letters are: WINEPREFIX, else HOME/.wine
};

// The paths a started program can be known by in a profile: its executable; for a script
// interpreter (sh, bash, python, ...) the script it runs, made absolute; for a program run by
// Wine or Proton the Windows path of its .exe as the command line names it, and that path on
// the Linux side through the prefix's drive letters (Z: is the root folder without a prefix).
// Each path that exists is also given as its canonical path, links resolved.
QStringList GamePathCandidates(const TProcessView& process);

// "Z:\home\me\game.exe" -> "/home/me/game.exe"; "C:\Games\game.exe" -> the folder the prefix's
// dosdevices/c: link names, then "Games/game.exe". A drive the prefix lacks keeps its letter,
// with '/'.
QString WindowsToUnixPath(const QString& path, const QString& winePrefix = {});

// Whether the executable is one of Wine's loaders (wine, wine64, wine-preloader, ...).
bool IsWineLoader(const QString& executable);

// Whether the executable runs scripts named on its command line (shells, python, perl, ...).
bool IsScriptInterpreter(const QString& executable);

// The path with its links resolved, or empty when it does not exist.
QString CanonicalPath(const QString& path);

} // namespace kavix
