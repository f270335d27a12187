#include "app/games/GamePaths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kavix {
namespace {

QString FileName(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool HasDrive(const QString& path) {
    return path.size() >= 3 && path[0].isLetter() && path[1] == QLatin1Char(':') &&
           (path[2] == QLatin1Char('\\') || path[2] == QLatin1Char('/'));
}

void Add(QStringList& candidates, const QString& path) {
    if (!path.isEmpty() && !candidates.contains(path, Qt::CaseInsensitive)) {
        candidates << path;
    }
}

// The path as given and, when it exists under another name, its canonical path.
void AddWithCanonical(QStringList& candidates, const QString& path) {
    Add(candidates, path);
    Add(candidates, CanonicalPath(path));
}

// The script an interpreter runs: its first argument that is not an option. An option that
// brings its own program text (-c, -e, -m) means there is no script file.
QString ScriptArgument(const TProcessView& process) {
    for (qsizetype i = 1; i < process.commandLine.size(); ++i) {
        const QString& argument = process.commandLine[i];
        if (argument == QLatin1String("-c") || argument == QLatin1String("-e") ||
            argument == QLatin1String("-m")) {
            return {};
        }
        if (argument.startsWith(QLatin1Char('-'))) {
            continue;
        }
        if (QDir::isAbsolutePath(argument)) {
            return QDir::cleanPath(argument);
        }
        if (process.workingFolder.isEmpty()) {
            return {};
        }
        return QDir::cleanPath(process.workingFolder + QLatin1Char('/') + argument);
    }
    return {};
}

} // namespace

bool IsWineLoader(const QString& executable) {
    return FileName(executable).startsWith(QLatin1String("wine"), Qt::CaseInsensitive);
}

bool IsScriptInterpreter(const QString& executable) {
    static const QRegularExpression names(QStringLiteral(
        "^(sh|bash|dash|zsh|ksh|mksh|fish|python[0-9.]*|perl[0-9.]*|ruby[0-9.]*|lua[0-9.]*|"
        "luajit|node|nodejs|tclsh[0-9.]*|wish[0-9.]*)$"));
    return names.match(FileName(executable)).hasMatch();
}

QString CanonicalPath(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

QString WindowsToUnixPath(const QString& path, const QString& winePrefix) {
    QString rest = path;
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!HasDrive(path)) {
        return rest;
    }
    const QString drive = path.left(2).toLower();
    if (!winePrefix.isEmpty()) {
        // Wine keeps each drive letter as a link: dosdevices/c: -> ../drive_c, z: -> /.
        const QString folder = CanonicalPath(winePrefix + QStringLiteral("/dosdevices/") + drive);
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            return QDir::cleanPath(folder + QLatin1Char('/') + rest.mid(3));
        }
    }
    if (drive == QLatin1String("z:")) {
        return rest.mid(2);
    }
    return rest;
}

QStringList GamePathCandidates(const TProcessView& process) {
    QStringList candidates;
    AddWithCanonical(candidates, process.executable);
    if (IsScriptInterpreter(process.executable)) {
        AddWithCanonical(candidates, ScriptArgument(process));
        return candidates;
    }
    const QStringList& commandLine = process.commandLine;
    const bool wine = IsWineLoader(process.executable) ||
                      (!commandLine.isEmpty() &&
                       commandLine.first().endsWith(QLatin1String(".exe"), Qt::CaseInsensitive));
    if (!wine) {
        return candidates;
    }
    // Wine shows the program it runs as the first .exe of its command line.
    for (const QString& argument : commandLine) {
        if (argument.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
            Add(candidates, argument);
            AddWithCanonical(candidates, WindowsToUnixPath(argument, process.winePrefix));
            break;
        }
    }
    return candidates;
}

} // namespace kavix
