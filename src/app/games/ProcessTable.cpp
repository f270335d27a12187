/*
 * Reads process ids, links, command lines and environments from a folder laid out like /proc.
 * Nothing is cached: each call reads again, so a process may end between two calls, and the later
 * one then returns an empty value.
 */
#include "app/games/ProcessTable.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <unistd.h>

namespace kavix {
namespace {

// One read takes at most this many bytes; arguments beyond them are not seen.
constexpr int kMaxCommandLine = 8192;
constexpr int kMaxEnvironment = 65536;
// Linux adds this to the link's target when the running file has been removed or replaced.
// ReadLink cuts it off so that the path still compares equal.
constexpr char kDeleted[] = " (deleted)";

QString ReadLink(const QByteArray& link) {
    char target[4096];
    // readlink writes no terminating NUL, so the text is built from the returned length.
    const ssize_t n = ::readlink(link.constData(), target, sizeof(target) - 1);
    if (n <= 0) {
        return {};
    }
    QByteArray path(target, static_cast<int>(n));
    if (path.endsWith(kDeleted)) {
        path.chop(static_cast<int>(sizeof(kDeleted) - 1));
    }
    return QFile::decodeName(path);
}

} // namespace

TProcessTable::TProcessTable(QString root) : root(std::move(root)) {
    rootBytes = QFile::encodeName(this->root);
}

std::vector<int> TProcessTable::Pids() const {
    std::vector<int> pids;
    DIR* dir = ::opendir(rootBytes.constData());
    if (dir == nullptr) {
        return pids;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        int pid = 0;
        bool number = *name != '\0';
        for (const char* c = name; *c != '\0'; ++c) {
            // The bound is tested before the next digit is added, so the largest result is
            // 100000000 * 10 + 9, which fits an int.
            if (*c < '0' || *c > '9' || pid > 100000000) {
                number = false;
                break;
            }
            pid = pid * 10 + (*c - '0');
        }
        if (number && pid > 0) {
            pids.push_back(pid);
        }
    }
    ::closedir(dir);
    // readdir promises no order, and callers search and compare the list as an ascending one.
    std::sort(pids.begin(), pids.end());
    return pids;
}

QString TProcessTable::Executable(int pid) const {
    return ReadLink(rootBytes + '/' + QByteArray::number(pid) + "/exe");
}

QString TProcessTable::WorkingFolder(int pid) const {
    return ReadLink(rootBytes + '/' + QByteArray::number(pid) + "/cwd");
}

QString TProcessTable::Environment(int pid, const QByteArray& name) const {
    QFile file(root + QLatin1Char('/') + QString::number(pid) + QLatin1String("/environ"));
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // With the '=' included, HOME does not match an entry such as "HOMEDIR=/x".
    const QByteArray prefix = name + '=';
    for (const QByteArray& entry : file.read(kMaxEnvironment).split('\0')) {
        if (entry.startsWith(prefix)) {
            return QFile::decodeName(entry.mid(prefix.size()));
        }
    }
    return {};
}

QStringList TProcessTable::CommandLine(int pid) const {
    QFile file(root + QLatin1Char('/') + QString::number(pid) + QLatin1String("/cmdline"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.read(kMaxCommandLine);
    QStringList arguments;
    for (const QByteArray& part : bytes.split('\0')) {
        // The NUL that ends the last argument leaves an empty part after the split. Empty
        // arguments are dropped with it, so positions can differ from the process's own argv.
        if (!part.isEmpty()) {
            arguments << QString::fromUtf8(part);
        }
    }
    return arguments;
}

} // namespace kavix
