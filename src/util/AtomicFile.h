#pragma once

#include <QByteArray>
#include <QString>

namespace kavix {

// Every file the program writes goes through these: the data lands in a temporary file in the
// target's folder, is flushed to disk and then renamed over the target, so a crash or power loss
// leaves either the old file or the new one, never a mix.

// Replaces (or creates) the file with the data. Creates no folder; on failure the old file is
// untouched, no temporary file is left behind and the result is false.
bool WriteFileAtomic(const QString& path, const QByteArray& data);

// Copies a file to a target that must not exist yet; an existing target is never replaced, not
// even one that appears while the copy runs. False when the source cannot be read, the target
// exists or cannot be written.
bool CopyFileNoOverwrite(const QString& from, const QString& to);

// Before a damaged file is replaced with factory data, keeps it beside itself as
// "<name>.corrupt" (replacing an older one). False when there is no such file or it could not
// be kept; the caller then leaves the file alone.
bool KeepCorruptCopy(const QString& path);

// The name KeepCorruptCopy keeps a file under.
QString CorruptCopyPath(const QString& path);

} // namespace kavix
