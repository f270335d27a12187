/*
 * Decides where the program reads its assets and where it writes. ResolveDataFolders takes the
 * user's folder first, then the program folder if it is a portable copy, then the folder under
 * XDG_DATA_HOME. It only computes paths.
 */
#include "app/core/DataFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace kavix {
namespace {

QString WithSlash(QString path) {
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path;
}

bool IsWritableFolder(const QString& folder) {
    // Creating a file in a folder needs search permission as well as write permission.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// The system's own folders, where a package installs the program.
bool IsSystemFolder(const QString& canonical) {
    static const char* const kSystemFolders[] = {"/usr",   "/opt",   "/bin",    "/sbin", "/lib",
                                                 "/lib32", "/lib64", "/libx32", "/snap", "/nix"};
    for (const char* prefix : kSystemFolders) {
        const QString folder = QLatin1String(prefix);
        // The added slash makes "/usr" match "/usr/bin" but not "/usrdata".
        if (canonical == folder || canonical.startsWith(folder + QLatin1Char('/'))) {
            return true;
        }
    }
    return false;
}

} // namespace

bool IsPortableProgramFolder(const QString& folder, uid_t user) {
    // Links are resolved first, so a link in the home folder to a program under /opt counts as a
    // system folder. The result is empty when the folder does not exist.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || IsSystemFolder(canonical)) {
        return false;
    }
    struct stat st {};
    return ::stat(QFile::encodeName(canonical).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == user && IsWritableFolder(canonical);
}

TDataFolders ResolveDataFolders(const QString& programFolder, const QString& override) {
    TDataFolders folders;
    folders.programFolder = WithSlash(QDir(programFolder).absolutePath());
    if (!override.isEmpty()) {
        folders.dataFolder = WithSlash(QDir(override).absolutePath());
    } else if (IsPortableProgramFolder(folders.programFolder, ::geteuid())) {
        folders.dataFolder = folders.programFolder;
    } else {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        // A relative XDG_DATA_HOME is ignored, since it would depend on the current directory.
        if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
            base = QDir::homePath() + QStringLiteral("/.local/share");
        }
        folders.dataFolder = WithSlash(base + QStringLiteral("/kavix-gaming-driver"));
        folders.ownDataFolder = true;
    }
    return folders;
}

} // namespace kavix
