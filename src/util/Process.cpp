#include "util/Process.h"

#include <QDebug>
#include <QFile>
#include <QLoggingCategory>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kavix {

// The debug strings of the process wait. Like a debugger's output they are off unless asked
// for: QT_LOGGING_RULES="kavix.process=true".
Q_LOGGING_CATEGORY(lcDebugStrings, "kavix.process", QtInfoMsg)

namespace {

// Waits measure real time, whatever tick source the rest of the program uses.
uint32_t ElapsedSince(std::chrono::steady_clock::time_point start) {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<uint32_t>(std::min<long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), UINT32_MAX));
}

// The debug lines name the outcomes of a wait on a process handle.
const char kWaitFailed[] = "QorWindow_IsProcessExist---return WAIT_FAIL";
const char kWaitEnded[] = "QorWindow_IsProcessExist---return WAIT_OBJECT_0";
const char kWaitTimeout[] = "QorWindow_IsProcessExist---return WAIT_TIMEOUT";
const char kWaitOther[] = "QorWindow_IsProcessExist---return %08x";

// The interval at which a process is looked at when the kernel offers no process descriptor.
constexpr uint32_t kPollIntervalMs = 10;

bool Failed(int error) {
    qCDebug(lcDebugStrings).noquote()
        << kWaitFailed << QString::fromLocal8Bit(std::strerror(error));
    return false;
}

bool Ended() {
    qCDebug(lcDebugStrings).noquote() << kWaitEnded;
    return false;
}

bool TimedOut() {
    qCDebug(lcDebugStrings).noquote() << kWaitTimeout;
    return true;
}

// A process that has ended but was not yet reaped by its parent still answers kill(pid, 0).
bool IsZombie(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray line = stat.readAll();
    // The state follows the command name, which is in parentheses and may contain anything.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() && line[close + 2] == 'Z';
}

// Without pidfd: checks the process every few milliseconds.
bool PollUntilGone(pid_t pid, uint32_t milliseconds) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (::kill(pid, 0) != 0 && errno == ESRCH) {
            return Ended();
        }
        if (IsZombie(pid)) {
            return Ended();
        }
        const uint32_t elapsed = ElapsedSince(start);
        if (elapsed >= milliseconds) {
            return TimedOut();
        }
        ::usleep(std::min(kPollIntervalMs, milliseconds - elapsed) * 1000);
    }
}

} // namespace

bool WaitForProcessEnd(pid_t pid, uint32_t milliseconds) {
    if (pid <= 0) {
        // 0 and negative numbers name process groups, never one process.
        return Failed(EINVAL);
    }
#ifdef SYS_pidfd_open
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0 && errno == ESRCH) {
        return Ended();
    }
    if (fd >= 0) {
        // The descriptor becomes readable when the process ends.
        pollfd entry{fd, POLLIN, 0};
        const auto start = std::chrono::steady_clock::now();
        int result = 0;
        for (;;) {
            const uint32_t elapsed = ElapsedSince(start);
            const uint32_t left = elapsed >= milliseconds ? 0 : milliseconds - elapsed;
            result = ::poll(&entry, 1, static_cast<int>(std::min<uint32_t>(left, INT_MAX)));
            if (result >= 0 || errno != EINTR) {
                break;
            }
        }
        const int error = errno;
        ::close(fd);
        if (result < 0) {
            return Failed(error);
        }
        if (result == 0) {
            return TimedOut();
        }
        if (entry.revents & POLLIN) {
            return Ended();
        }
        qCDebug(lcDebugStrings).noquote()
            << QString::asprintf(kWaitOther, static_cast<unsigned>(entry.revents));
        return false;
    }
    if (errno != ENOSYS && errno != EPERM) {
        return Failed(errno);
    }
#endif
    return PollUntilGone(pid, milliseconds);
}

bool TerminateProcess(pid_t pid) {
    if (pid <= 0) {
        return false;
    }
    return ::kill(pid, SIGKILL) == 0;
}

} // namespace kavix
