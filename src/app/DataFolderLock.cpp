/*
 * Holds an exclusive flock on a lock file for as long as its descriptor stays open, with fd at
 * zero or above as the only record of ownership.
 */
#include "app/DataFolderLock.h"

#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kavix {

// The name is appended as is, so dataFolder must already end with a slash.
TDataFolderLock::TDataFolderLock(const QString& dataFolder)
    : path(dataFolder + QStringLiteral(".kavix.lock")) {}

TDataFolderLock::~TDataFolderLock() {
    if (fd >= 0) {
        ::close(fd);
    }
}

bool TDataFolderLock::TryLock() {
    if (fd >= 0) {
        return true;
    }
    const int f = ::open(QFile::encodeName(path).constData(),
                         O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (f < 0) {
        return false;
    }
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting.
    if (::flock(f, LOCK_EX | LOCK_NB) != 0) {
        ::close(f);
        return false;
    }
    fd = f;
    return true;
}

} // namespace kavix
