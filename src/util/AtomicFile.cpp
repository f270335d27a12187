#include "util/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavix {
namespace {

// Writes all bytes, resuming after partial writes and signals.
bool WriteAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Flushes the folder entry of a file that was just renamed or linked into place.
void SyncFolderOf(const QByteArray& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Creates a new, uniquely named file beside the target with the data, flushed to disk. The file
// gets the usual permissions of a new file (0666 less the umask). Returns its name, or empty.
QByteArray WriteTemporarySibling(const QByteArray& target, const QByteArray& data) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name =
            target + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return {};
        }
        const bool ok = WriteAll(fd, data.constData(), data.size()) && ::fsync(fd) == 0;
        if (::close(fd) != 0 || !ok) {
            ::unlink(name.constData());
            return {};
        }
        return name;
    }
    return {};
}

// Moves the temporary file to the target unless the target exists. Prefers the kernel's
// no-replace rename; file systems without it get a hard link, which fails on an existing name
// just the same.
bool MoveNoReplace(const QByteArray& from, const QByteArray& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        return false;
    }
#endif
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // Neither is supported here (some removable-media file systems): check, then rename.
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0 || errno != ENOENT) {
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

} // namespace

bool WriteFileAtomic(const QString& path, const QByteArray& data) {
    if (path.isEmpty()) {
        return false;
    }
    // QSaveFile writes a temporary file in the same folder, syncs it, keeps the permissions of an
    // existing target and renames it into place; on failure it removes the temporary file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        return false;
    }
    SyncFolderOf(QFile::encodeName(path));
    return true;
}

bool CopyFileNoOverwrite(const QString& from, const QString& to) {
    if (from.isEmpty() || to.isEmpty() || QFileInfo::exists(to)) {
        return false;
    }
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray data = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        return false;
    }
    source.close();

    const QByteArray target = QFile::encodeName(to);
    const QByteArray temporary = WriteTemporarySibling(target, data);
    if (temporary.isEmpty()) {
        return false;
    }
    if (!MoveNoReplace(temporary, target)) {
        ::unlink(temporary.constData());
        return false;
    }
    SyncFolderOf(target);
    return true;
}

QString CorruptCopyPath(const QString& path) {
    return path + QStringLiteral(".corrupt");
}

bool KeepCorruptCopy(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    const QByteArray source = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(source.constData(), &st) != 0) {
        return false;
    }
    // A rename within one folder is atomic and replaces an older copy in the same step.
    const QByteArray target = QFile::encodeName(CorruptCopyPath(path));
    if (::rename(source.constData(), target.constData()) != 0) {
        return false;
    }
    SyncFolderOf(target);
    return true;
}

} // namespace kavix
