#include "update/UpdateRecord.h"

#include "util/AtomicFile.h"
#include "util/Utility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kavix {
namespace {

// A log far bigger than its lines allow is not ours.
constexpr qint64 MAX_LOG_SIZE = 256 * 1024;

QString Version(int32_t version) {
    return version >= 0 && version <= 0xFFFF ? FormatVersion(static_cast<uint16_t>(version))
                                             : QStringLiteral("-");
}

} // namespace

QString ConfirmationText(const std::function<QString(int)>& text, uint16_t fileVersion,
                         int32_t installedVersion) {
    const QString question = text(UpdateText::CONFIRM) + QStringLiteral("\n\n");
    if (installedVersion < 0 || installedVersion > 0xFFFF) {
        return question + QStringLiteral("(FW: %1)").arg(FormatVersion(fileVersion));
    }
    const int row = fileVersion < installedVersion    ? UpdateText::OLDER
                    : fileVersion == installedVersion ? UpdateText::SAME
                                                      : UpdateText::INSTALLED;
    return question + text(row).arg(FormatVersion(fileVersion), Version(installedVersion));
}

QString UpdateLogPath(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("firmware-updates.log"));
}

bool AppendUpdateLog(const QString& path, const TUpdateOutcome& outcome) {
    QByteArray old;
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        QFile file(path);
        if (info.isSymLink() || !info.isFile() || info.size() > MAX_LOG_SIZE ||
            !file.open(QIODevice::ReadOnly)) {
            return false;
        }
        old = file.read(MAX_LOG_SIZE + 1);
        if (file.error() != QFileDevice::NoError || old.size() > MAX_LOG_SIZE) {
            return false;
        }
    }
    QList<QByteArray> lines = old.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    QString result = outcome.result;
    result.replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    lines.append(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                     .arg(outcome.when.toUTC().toString(Qt::ISODate), outcome.model,
                          Version(outcome.before), Version(outcome.after), result)
                     .toUtf8());
    while (lines.size() > UPDATE_LOG_MAX_LINES) {
        lines.removeFirst();
    }
    return WriteFileAtomic(path, lines.join('\n') + '\n');
}

} // namespace kavix
