#include "app/games/GamePaths.h"

namespace kavix {

bool IsWineLoader(const QString& executable) {
    const QString name = executable.mid(executable.lastIndexOf(QLatin1Char('/')) + 1);
    return name.startsWith(QLatin1String("wine"), Qt::CaseInsensitive);
}

QString WindowsToUnixPath(const QString& path) {
    QString unix = path;
    if (unix.size() >= 3 && unix[0].toLower() == QLatin1Char('z') && unix[1] == QLatin1Char(':') &&
        (unix[2] == QLatin1Char('\\') || unix[2] == QLatin1Char('/'))) {
        unix = unix.mid(2);
    }
    unix.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return unix;
}

QStringList GamePathCandidates(const QString& executable, const QStringList& commandLine) {
    QStringList candidates;
    if (!executable.isEmpty()) {
        candidates << executable;
    }
    const bool wine = IsWineLoader(executable) ||
                      (!commandLine.isEmpty() &&
                       commandLine.first().endsWith(QLatin1String(".exe"), Qt::CaseInsensitive));
    if (!wine) {
        return candidates;
    }
    // Wine shows the program it runs as the first .exe of its command line.
    for (const QString& argument : commandLine) {
        if (!argument.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
            continue;
        }
        for (const QString& path : {argument, WindowsToUnixPath(argument)}) {
            if (!candidates.contains(path, Qt::CaseInsensitive)) {
                candidates << path;
            }
        }
        break;
    }
    return candidates;
}

} // namespace kavix
