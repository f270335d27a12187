#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kavix {

// Every file the program writes goes through these: the data lands in a temporary file
// "<name>.XXXXXX" in the target's folder, is checked to the end (every byte written, flushed to
// disk with fdatasync, closed) and only then renamed over the target, so a crash, a power loss
// or a full disk leaves either the old file or the new one, never a mix or an empty file.

// Replaces (or creates) the file with the data. A symbolic link in the target's place is
// replaced by the file itself; what it points to is never written. An existing file keeps its
// permissions. Creates no folder; on failure the old file is untouched, no temporary file is
// left behind, the result is false and error (when given) gets the errno value.
bool WriteFileAtomic(const QString& path, const QByteArray& data, int* error = nullptr);

// Copies a file of at most maxBytes to a target that must not exist yet; an existing target is
// never replaced, not even one that appears while the copy runs. False when the source cannot be
// read, the target exists or cannot be written.
bool CopyFileNoOverwrite(const QString& from, const QString& to, qint64 maxBytes = 4 * 1024 * 1024);

// The number of random letters and digits after "<name>." in a temporary file's name.
inline constexpr int kTemporarySuffixLength = 6;

// True when fileName is a temporary file of the file called of ("of.XXXXXX": letters and
// digits, with a digit or mixed case, so that "of.backup" or "of.Backup" is never taken).
bool IsTemporaryName(const QString& fileName, const QString& of);

// Removes the temporary files a killed write left in folder for the files called names (regular
// files named "<name>.XXXXXX" only). Call it only while no other copy may be writing there.
// Returns how many were removed.
int RemoveStaleTemporaries(const QString& folder, const QStringList& names);

// Before a damaged file is replaced with factory data, keeps it beside itself as
// "<name>.corrupt" (replacing an older one). False when there is no such file or it could not
// be kept; the caller then leaves the file alone.
bool KeepCorruptCopy(const QString& path);

// The name KeepCorruptCopy keeps a file under.
QString CorruptCopyPath(const QString& path);

} // namespace kavix
