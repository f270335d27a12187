#include "util/FileRead.h"

#include "util/FileErrorTexts.h"
#include "util/FileFaults.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavix {
namespace {

TFileRead Unreadable(int error) {
    TFileRead read;
    read.status = TReadStatus::Unreadable;
    read.error = error;
    return read;
}

} // namespace

TFileRead ReadFileBounded(const QString& path, qint64 maxBytes) {
    if (path.isEmpty()) {
        return {};
    }
    const QByteArray name = QFile::encodeName(path);
    if (const int fault = FileFault(TFileStep::Read, name)) {
        return Unreadable(fault);
    }
    // A device node is never opened (opening some has effects of its own); O_NONBLOCK covers
    // one that takes a regular file's place in between: opening a FIFO without a writer, or a
    // device node, returns at once, and fstat below refuses it.
    struct stat named {};
    if (::stat(name.constData(), &named) == 0 && !S_ISREG(named.st_mode)) {
        return Unreadable(0);
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) {
            return {};
        }
        return Unreadable(errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return Unreadable(error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Unreadable(0);
    }
    TFileRead read;
    read.status = TReadStatus::Ok;
    // The size is a hint only: the file may change while it is read, so the bound is kept by
    // the reads themselves (one byte more than the bound tells a long file).
    const qint64 limit = maxBytes + 1;
    read.data.resize(static_cast<qsizetype>(std::min<qint64>(st.st_size + 1, limit)));
    qint64 have = 0;
    while (have < limit) {
        if (have == read.data.size()) {
            read.data.resize(static_cast<qsizetype>(std::min<qint64>(have * 2 + 4096, limit)));
        }
        const ssize_t got =
            ::read(fd, read.data.data() + have, static_cast<size_t>(read.data.size() - have));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            return Unreadable(error);
        }
        if (got == 0) {
            break;
        }
        have += got;
    }
    ::close(fd);
    if (have > maxBytes) {
        read.status = TReadStatus::TooLarge;
        have = maxBytes;
    }
    read.data.truncate(static_cast<qsizetype>(have));
    return read;
}

bool OpenRegularFile(QFile& file, const QString& path, qint64 maxBytes) {
    if (path.isEmpty()) {
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    if (FileFault(TFileStep::Read, name) != 0) {
        return false;
    }
    struct stat named {};
    if (::stat(name.constData(), &named) != 0 || !S_ISREG(named.st_mode)) {
        return false;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QString DescribeReadFailure(const TFileRead& read) {
    switch (read.status) {
    case TReadStatus::Ok:
        return {};
    case TReadStatus::Missing:
        return QString::fromUtf16(kFileMissingText);
    case TReadStatus::TooLarge:
        return QString::fromUtf16(kFileTooLargeText);
    case TReadStatus::Unreadable:
        break;
    }
    return read.error == 0 ? QString::fromUtf16(kFileNotRegularText)
                           : QString::fromLocal8Bit(std::strerror(read.error));
}

} // namespace kavix
