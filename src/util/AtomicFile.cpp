#include "util/AtomicFile.h"

#include "util/FileErrors.h"
#include "util/FileFaults.h"
#include "util/FileRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavix {
namespace {

// Writes all bytes, resuming after partial writes and signals. False with errno set.
bool WriteAll(int fd, const QByteArray& name, const char* data, qsizetype size) {
    if (const int fault = FileFault(TFileStep::Write, name)) {
        errno = fault;
        return false;
    }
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

// Flushes the file's data to disk; a full disk or an I/O error shows here at the latest.
bool SyncData(int fd, const QByteArray& name) {
    if (const int fault = FileFault(TFileStep::Sync, name)) {
        errno = fault;
        return false;
    }
    return ::fdatasync(fd) == 0;
}

bool RenameFile(const QByteArray& from, const QByteArray& to) {
    if (const int fault = FileFault(TFileStep::Rename, to)) {
        errno = fault;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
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

bool IsTemporaryLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Creates a new, uniquely named file "<target>.XXXXXX" beside the target with the data, checked
// to the end: every byte written, flushed to disk and closed without error. mode: the new
// file's permissions before the umask. Returns its name, or empty with nothing left behind.
QByteArray WriteTemporarySibling(const QByteArray& target, const QByteArray& data, mode_t mode,
                                 bool keepMode) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 64; ++attempt) {
        // A digit first, so that the name never reads as a word (see IsTemporaryName).
        QByteArray name = target + '.' + char('0' + QRandomGenerator::global()->bounded(10));
        for (int i = 1; i < kTemporarySuffixLength; ++i) {
            name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        }
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return {};
        }
        // An existing target's permissions carry over, whatever the umask says.
        bool ok = !keepMode || ::fchmod(fd, mode) == 0;
        ok = ok && WriteAll(fd, name, data.constData(), data.size()) && SyncData(fd, name);
        const int error = errno;
        if (::close(fd) != 0 || !ok) {
            const int closeError = ok ? errno : error;
            ::unlink(name.constData());
            errno = closeError;
            return {};
        }
        return name;
    }
    errno = EEXIST;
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

bool WriteFileAtomic(const QString& path, const QByteArray& data, int* error) {
    int ignored = 0;
    int& failure = error ? *error : ignored;
    failure = 0;
    if (path.isEmpty()) {
        failure = ENOENT;
        return false;
    }
    const QByteArray target = QFile::encodeName(path);
    // The target's own entry, never what a link points to: a link is replaced by the file, and
    // the file a link names stays as it was.
    struct stat st {};
    mode_t mode = 0666;
    bool keepMode = false;
    if (::lstat(target.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            failure = EISDIR;
            return false;
        }
        if (S_ISREG(st.st_mode)) {
            mode = st.st_mode & 07777;
            keepMode = true;
        }
    }
    const QByteArray temporary = WriteTemporarySibling(target, data, mode, keepMode);
    if (temporary.isEmpty()) {
        failure = errno != 0 ? errno : EIO;
        return false;
    }
    if (!RenameFile(temporary, target)) {
        failure = errno != 0 ? errno : EIO;
        ::unlink(temporary.constData());
        return false;
    }
    SyncFolderOf(target);
    return true;
}

bool CopyFileNoOverwrite(const QString& from, const QString& to, qint64 maxBytes) {
    if (from.isEmpty() || to.isEmpty() || QFileInfo::exists(to)) {
        return false;
    }
    const TFileRead source = ReadFileBounded(from, maxBytes);
    if (!source.IsOk()) {
        return false;
    }
    const QByteArray target = QFile::encodeName(to);
    const QByteArray temporary = WriteTemporarySibling(target, source.data, 0666, false);
    if (temporary.isEmpty()) {
        ReportWriteError(to, errno);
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
    if (!RenameFile(source, target)) {
        return false;
    }
    SyncFolderOf(target);
    return true;
}

bool IsTemporaryName(const QString& fileName, const QString& of) {
    if (fileName.size() != of.size() + 1 + kTemporarySuffixLength || !fileName.startsWith(of) ||
        fileName[of.size()] != QLatin1Char('.')) {
        return false;
    }
    const QString suffix = fileName.mid(of.size() + 1);
    bool digit = false;
    for (const QChar c : suffix) {
        if (c.unicode() > 0x7F || !IsTemporaryLetter(static_cast<char>(c.unicode()))) {
            return false;
        }
        digit = digit || c.isDigit();
    }
    // A word the user may have put there ("backup", "Backup", "BACKUP") is not a random suffix.
    const QString tail = suffix.mid(1);
    const bool word = suffix == suffix.toLower() || suffix == suffix.toUpper() ||
                      (suffix[0].isUpper() && tail == tail.toLower());
    return digit || !word;
}

int RemoveStaleTemporaries(const QString& folder, const QStringList& names) {
    int removed = 0;
    const QDir dir(folder);
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        for (const QString& name : names) {
            if (!IsTemporaryName(entry, name)) {
                continue;
            }
            // Only regular files: a link or a FIFO of that name is not one we made.
            const QByteArray path = QFile::encodeName(dir.filePath(entry));
            struct stat st {};
            if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::unlink(path.constData()) == 0) {
                ++removed;
            }
            break;
        }
    }
    return removed;
}

} // namespace kavix
