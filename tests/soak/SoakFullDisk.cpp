// A full disk for a number of steps: every write (or every flush to disk) of a file in the data
// folder fails with ENOSPC, through the file layer's seam. Nothing whole may be replaced by
// something torn or empty meanwhile, and each failure is said.
#include "Soak.h"
#include "util/AtomicFile.h"
#include "util/FileErrors.h"
#include "util/FileFaults.h"

#include <QDir>
#include <QFile>
#include <cerrno>

namespace kavix {
namespace {

QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The files of the data folder and config/ that hold something now (the soak's own damage not
// yet read aside): none of them may change while no write can succeed.
QHash<QString, QByteArray> TSoak::DataFilesNow() const {
    QHash<QString, QByteArray> files;
    for (const QString& folder : {dataDir.path(), dataDir.filePath(QStringLiteral("config"))}) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
            const QString path = dir.filePath(name);
            if (name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1String(".corrupt")) ||
                damaged.contains(path)) {
                continue;
            }
            const QByteArray bytes = ReadWhole(path);
            if (!bytes.isEmpty()) {
                files.insert(path, bytes);
            }
        }
    }
    return files;
}

void TSoak::BeginFullDisk() {
    fullDiskSteps = 1 + Random(12);
    ++fullDisks;
    filesBeforeFullDisk = DataFilesNow();
    // The disk fills either at the write itself or only when the data is flushed.
    const TFileStep failing = Chance(50) ? TFileStep::Write : TFileStep::Sync;
    // The program's own files; exported files are the user's, outside this check.
    const QByteArray folder = QFile::encodeName(dataDir.path() + QLatin1Char('/'));
    const QByteArray exports = QFile::encodeName(exportFolder + QLatin1Char('/'));
    SetFileFaultHook([this, failing, folder, exports](TFileStep step, const QByteArray& path) {
        if (step != failing || !path.startsWith(folder) || path.startsWith(exports)) {
            return 0;
        }
        ++fullDiskFailures;
        return ENOSPC;
    });
}

void TSoak::EndFullDisk() {
    SetFileFaultHook({});
    fullDiskSteps = 0;
    filesBeforeFullDisk.clear();
}

void TSoak::CheckFullDisk(int failuresBefore, int saidBefore) {
    if (fullDiskSteps == 0) {
        return;
    }
    for (auto it = filesBeforeFullDisk.constBegin(); it != filesBeforeFullDisk.constEnd(); ++it) {
        // A damaged file the program read during the step is kept aside, which is no loss.
        if (damaged.contains(it.key()) || QFile::exists(CorruptCopyPath(it.key()))) {
            continue;
        }
        const QByteArray now = ReadWhole(it.key());
        if (now != it.value()) {
            Violation(QStringLiteral("%1 changed on a full disk (%2 bytes, was %3)")
                          .arg(QFileInfo(it.key()).fileName())
                          .arg(now.size())
                          .arg(it.value().size()));
        }
    }
    if (fullDiskFailures > failuresBefore && fileErrorsSaid == saidBefore) {
        Violation(QStringLiteral("a write failed on a full disk and nothing was said"));
    }
    if (--fullDiskSteps == 0) {
        EndFullDisk();
    }
}

void TSoak::InstallFileErrorSink() {
    SetFileErrorSink([this](const QString&) { ++fileErrorsSaid; });
}

} // namespace kavix
