/*
 * Starts a private X server for tests and learns its display number through a pipe; the destructor
 * stops the process and reaps it. If the pipe or the fork fails, the display stays empty too.
 */
#include "XvfbServer.h"

#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kavix::test {

TXvfbServer::TXvfbServer() {
    const std::string program = QStandardPaths::findExecutable("Xvfb").toStdString();
    int fds[2];
    if (program.empty() || pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    // -displayfd: the server takes a free display number and writes it to the pipe once it
    // accepts connections.
    const std::string writeEnd = std::to_string(fds[1]);
    const char* argv[] = {program.c_str(), "-displayfd", writeEnd.c_str(), "-nolisten", "tcp",
                          "-screen",       "0",          "320x240x24",     nullptr};
    pid = fork();
    if (pid == 0) {
        // Both pipe ends were created close-on-exec; clearing the flag on this one lets it survive
        // execv.
        fcntl(fds[1], F_SETFD, 0);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    // With the parent's copy closed, a child that exits early gives end of file at once instead of
    // a ten-second wait.
    close(fds[1]);
    std::string number;
    pollfd wait = {fds[0], POLLIN, 0};
    while (pid > 0 && poll(&wait, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(fds[0]);
    if (!number.empty()) {
        display = ":" + number;
    }
}

TXvfbServer::~TXvfbServer() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

} // namespace kavix::test
