/*
 * Carries SIGTERM and SIGINT out of signal context: the signal number goes as one byte through a
 * process-wide pipe, and a socket notifier reads it in the event loop and calls the handler.
 */
#include "util/UnixSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kavix {
namespace {

int pipeFds[2] = {-1, -1};

void OnSignal(int signo) {
    const unsigned char byte = static_cast<unsigned char>(signo);
    [[maybe_unused]] ssize_t n = ::write(pipeFds[1], &byte, 1);
}

} // namespace

TUnixSignals::TUnixSignals(std::function<void(int)> handler, QObject* parent)
    : QObject(parent), handler(std::move(handler)) {
    // A later object reuses the open pipe. If creating it fails, the signals keep their previous
    // action.
    if (pipeFds[0] < 0 && ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // O_NONBLOCK makes the read fail once the pipe is empty, which ends the loop.
        while (::read(pipeFds[0], &byte, 1) == 1) {
            if (this->handler) {
                this->handler(byte);
            }
        }
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

TUnixSignals::~TUnixSignals() {
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
}

} // namespace kavix
