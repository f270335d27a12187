/*
 * Holds an exclusive flock on a file in the data folder for as long as the object keeps its
 * descriptor open. TryLock makes the folder, opens the file, locks it without waiting and then
 * checks that the path still names the locked file. A non-negative fd is the one sign that the
 * lock is held.
 */
#include "app/core/DataFolderLock.h"

#include "app/texts/StringTables.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavix {
namespace {

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Makes the folder and the missing ones above it; false with errno set when one cannot be made.
bool MakeFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    const QByteArray path = QFile::encodeName(clean);
    // EEXIST also comes when a plain file has the name, so stat decides; it follows links, and a
    // link to a folder passes.
    if (::mkdir(path.constData(), 0777) == 0 || errno == EEXIST) {
        struct stat st {};
        if (::stat(path.constData(), &st) != 0) {
            return false;
        }
        if (!S_ISDIR(st.st_mode)) {
            errno = ENOTDIR;
            return false;
        }
        return true;
    }
    if (errno != ENOENT) {
        return false;
    }
    const int slash = clean.lastIndexOf(QLatin1Char('/'));
    // With only /a there, /a/b/c fails with ENOENT, the recursion makes /a/b, and the last mkdir
    // makes c.
    if (slash <= 0 || !MakeFolder(clean.left(slash))) {
        return false;
    }
    // EEXIST here means another process made the folder in the meantime.
    return ::mkdir(path.constData(), 0777) == 0 || errno == EEXIST;
}

constexpr int kMaxRetries = 5;

} // namespace

// The name is simply appended, so dataFolder must end with '/'.
TDataFolderLock::TDataFolderLock(const QString& dataFolder)
    : folder(dataFolder), path(dataFolder + QStringLiteral(".kavix.lock")) {}

TDataFolderLock::~TDataFolderLock() {
    if (fd >= 0) {
        ::close(fd);
    }
}

TDataFolderLock::TLock TDataFolderLock::TryLock() {
    if (fd >= 0) {
        return TLock::Locked;
    }
    error.clear();
    if (!MakeFolder(folder)) {
        error = EnglishText(STR_CANNOT_CREATE_DATA_FOLDER).arg(folder, SystemError(errno));
        return TLock::Failed;
    }
    // O_CLOEXEC keeps a started program from inheriting the descriptor, which would keep the lock
    // alive after this process ends.
    const int f = ::open(QFile::encodeName(path).constData(),
                         O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (f < 0) {
        error = EnglishText(STR_CANNOT_WRITE_IN_DATA_FOLDER).arg(folder, path, SystemError(errno));
        return TLock::Failed;
    }
    if (::flock(f, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno.
        const int cause = errno;
        ::close(f);
        if (cause == EWOULDBLOCK) {
            return TLock::Held;
        }
        error = EnglishText(STR_CANNOT_LOCK).arg(path, SystemError(cause));
        return TLock::Failed;
    }
    // The file may have been removed or replaced between the open and the lock: then the lock
    // guards nothing, and the current file is the one to take.
    struct stat held {};
    struct stat named {};
    if (::fstat(f, &held) != 0 || ::lstat(QFile::encodeName(path).constData(), &named) != 0 ||
        held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
        ::close(f);
        // The count lives in the object to survive the recursion: five mismatches are retried, the
        // sixth fails.
        if (++retries > kMaxRetries) {
            error = EnglishText(STR_LOCK_REPLACED).arg(path);
            return TLock::Failed;
        }
        return TryLock();
    }
    retries = 0;
    fd = f;
    return TLock::Locked;
}

bool TDataFolderLock::RemoveFile() {
    return fd >= 0 && ::unlink(QFile::encodeName(path).constData()) == 0;
}

} // namespace kavix
