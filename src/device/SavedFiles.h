#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <sys/types.h>

namespace kavix {

// Remembers what the program last wrote to (or read from) its data files, so that saving the
// same bytes again can be skipped. A file counts as unchanged only while it is still the very
// file seen then: same inode, size and modification time (every atomic write makes a new
// inode), so a file replaced or damaged by someone else is written again.
class TSavedFiles {
public:
    // True when the file still holds exactly these bytes as far as the last Remember knows.
    bool IsUnchanged(const QString& path, const QByteArray& bytes) const;
    // Notes that the file now holds these bytes.
    void Remember(const QString& path, const QByteArray& bytes);
    void Forget(const QString& path) { files.remove(path); }
    // The bytes the file holds, while it is still the file Remember saw; null otherwise.
    const QByteArray* Held(const QString& path) const;

private:
    struct TStamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modifiedNs = 0;
        bool operator==(const TStamp&) const = default;
    };
    struct TEntry {
        TStamp stamp;
        QByteArray bytes;
    };
    static TStamp StampOf(const QString& path);

    QHash<QString, TEntry> files;
};

} // namespace kavix
