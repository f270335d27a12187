#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kavix {

// Every file the program reads goes through ReadFileBounded: it opens without blocking (a FIFO
// or a device node in a file's place never hangs the program), reads only regular files and
// never more than the bound.
enum class TReadStatus {
    Ok,         // data holds the whole file
    Missing,    // there is no such file
    Unreadable, // it exists but could not be read: no permission, a read error, not a regular
                // file; it is not damaged and must be neither replaced nor renamed
    TooLarge,   // a regular file longer than the bound; data holds its first bound bytes
};

struct TFileRead {
    TReadStatus status = TReadStatus::Missing;
    QByteArray data;
    int error = 0; // errno of an unreadable file; 0 for one that is no regular file

    bool IsOk() const { return status == TReadStatus::Ok; }
    // Read whole or found longer than any valid file: what it holds can be judged.
    bool WasRead() const { return status == TReadStatus::Ok || status == TReadStatus::TooLarge; }
    bool IsUnreadable() const { return status == TReadStatus::Unreadable; }
};

TFileRead ReadFileBounded(const QString& path, qint64 maxBytes);

// For readers that map a file instead: opens it without blocking into file (read-only) when it
// is a regular file of at most maxBytes. False otherwise, with file closed.
bool OpenRegularFile(QFile& file, const QString& path, qint64 maxBytes);

// Why a read failed, for messages ("Permission denied", "not a regular file", ...).
QString DescribeReadFailure(const TFileRead& read);

// The bounds of the file kinds that have no fixed size.
inline constexpr qint64 kMaxIniFileBytes = 4 * 1024 * 1024;
inline constexpr qint64 kMaxTextFileBytes = 64 * 1024;

} // namespace kavix
