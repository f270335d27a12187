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

    bool TryLock();
    bool IsLocked() const { return fd >= 0; }

private:
    QString path;
    int fd = -1;
};

} // namespace kavix
