#pragma once

#include <QString>
#include <sys/types.h>

namespace kavix {

// Where the program's files live. The program folder (the executable's) holds the read-only
// assets; the data folder holds everything the program writes. The data folder is the program
// folder when that is a portable copy (IsPortableProgramFolder), else
// $XDG_DATA_HOME/kavix-gaming-driver/, unless the user names one. Both end with '/'.
struct TDataFolders {
    QString programFolder;
    QString dataFolder;
    // The data folder is the program's own under $XDG_DATA_HOME (not the program folder, not
    // one the user named): the uninstall clean-up removes it once it is empty.
    bool ownDataFolder = false;

    QString ConfigFolder() const { return dataFolder + QStringLiteral("config/"); }
    QString MainConfigPath() const { return dataFolder + QStringLiteral("main_config.ini"); }
    QString MainTemplatePath() const {
        return programFolder + QStringLiteral("main_config-set.ini");
    }
};

// A program folder the user owns and may write, outside the system's folders (/usr, /opt, ...):
// a portable copy such as build/stage. An installed one never is, not even for root, who may
// write anywhere and owns the installed files.
bool IsPortableProgramFolder(const QString& folder, uid_t user);

// override: the --data-dir value, empty when not given. Nothing is created here.
TDataFolders ResolveDataFolders(const QString& programFolder, const QString& override);

} // namespace kavix
