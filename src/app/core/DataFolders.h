#pragma once

#include <QString>

namespace kavix {

// Where the program's files live. The program folder (the executable's) holds the read-only
// assets; the data folder holds everything the program writes. The data folder is the program
// folder when that is writable (a portable install), else $XDG_DATA_HOME/kavix-gaming-driver/,
// unless the user names one. Both end with '/'.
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

// override: the --data-dir value, empty when not given. Nothing is created here.
TDataFolders ResolveDataFolders(const QString& programFolder, const QString& override);

} // namespace kavix
