#include "app/core/DataFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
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
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

} // namespace

TDataFolders ResolveDataFolders(const QString& programFolder, const QString& override) {
    TDataFolders folders;
    folders.programFolder = WithSlash(QDir(programFolder).absolutePath());
    if (!override.isEmpty()) {
        folders.dataFolder = WithSlash(QDir(override).absolutePath());
    } else if (IsWritableFolder(folders.programFolder)) {
        folders.dataFolder = folders.programFolder;
    } else {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
            base = QDir::homePath() + QStringLiteral("/.local/share");
        }
        folders.dataFolder = WithSlash(base + QStringLiteral("/kavix-gaming-driver"));
        folders.ownDataFolder = true;
    }
    return folders;
}

} // namespace kavix
