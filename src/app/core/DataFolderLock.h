#pragma once

#include <QString>

namespace kavix {

// Makes sure one process at a time works on a data folder: the driver, kavixctl, or the saved
// memory of a simulated device. The kernel drops the lock when its holder ends, so a crash
// leaves nothing behind.
class TDataFolderLock {
public:
    explicit TDataFolderLock(const QString& dataFolder);
    ~TDataFolderLock();
    TDataFolderLock(const TDataFolderLock&) = delete;
    TDataFolderLock& operator=(const TDataFolderLock&) = delete;

    enum class TLock {
        Locked, // this process works on the folder
        Held,   // another process does
        Failed, // the folder cannot be made or written; Error() says what and where
    };

    // Makes the folder when it does not exist, then takes the lock.
    TLock TryLock();
    bool IsLocked() const { return fd >= 0; }
    // Removes the lock file while holding it (the uninstall clean-up); the lock itself ends
    // with this object. A process that took the removed file notices and tries again.
    bool RemoveFile();
    QString Error() const { return error; }

private:
    QString folder;
    QString path;
    QString error;
    int fd = -1;
    int retries = 0;
};

} // namespace kavix
