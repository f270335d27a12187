/*
 * Small helpers for program paths, version texts, menu captions, packed colours and file sizes.
 * They keep no state; the folder functions share WithSlash, so callers can append a file name
 * directly, and an empty folder stays empty instead of turning into the root "/".
 */
#include "util/Utility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef KAVIX_VERSION_TEXT
#define KAVIX_VERSION_TEXT "0.0.0.0"
#endif

namespace kavix {
namespace {

QString WithSlash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) {
        return folder;
    }
    return folder + QLatin1Char('/');
}

// Qt knows the path once an application object exists; before that the /proc link of the running
// process is resolved.
QString ExecutablePath() {
    if (QCoreApplication::instance()) {
        return QCoreApplication::applicationFilePath();
    }
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace

QString GetProgramFolder() {
    if (QCoreApplication::instance()) {
        return WithSlash(QCoreApplication::applicationDirPath());
    }
    const QString executable = ExecutablePath();
    return executable.isEmpty() ? QString() : WithSlash(QFileInfo(executable).absolutePath());
}

QString FormatVersion(uint16_t version) {
    return QStringLiteral("%1.%2")
        .arg(version >> 8, 0, 16)
        .arg(version & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString GetFileVersionText(const QString& path) {
    if (!path.isEmpty()) {
        const QString wanted = QFileInfo(path).canonicalFilePath();
        const QString own = QFileInfo(ExecutablePath()).canonicalFilePath();
        // canonicalFilePath is empty for a file that does not exist, so a missing file is refused
        // before the comparison.
        if (wanted.isEmpty() || wanted != own) {
            return QString();
        }
    }
    // Always four parts, as a version resource gives them.
    QStringList parts = QString::fromLatin1(KAVIX_VERSION_TEXT).split(QLatin1Char('.'));
    while (parts.size() < 4) {
        parts.append(QStringLiteral("0"));
    }
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

QString DoubleAmpersands(const QString& text) {
    if (text == QLatin1String("-")) {
        return QStringLiteral("-&");
    }
    QString doubled = text;
    return doubled.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Red 0x11, green 0x22 and blue 0x33 give 0x332211.
uint32_t PackColor(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue) << 16;
}

// The casts keep the low eight bits after each shift, so bits 24-31 of the value are ignored.
void UnpackColor(uint32_t value, uint8_t& red, uint8_t& green, uint8_t& blue) {
    red = static_cast<uint8_t>(value);
    green = static_cast<uint8_t>(value >> 8);
    blue = static_cast<uint8_t>(value >> 16);
}

qint64 GetFileSize(QFile* file) {
    if (!file) {
        return -1;
    }
    // QFile::size asks the file system and leaves the position where it is.
    return file->size();
}

QString GetTempFolder() {
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return QString();
    }
    return WithSlash(folder);
}

} // namespace kavix
