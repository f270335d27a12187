#include "util/Application.h"

#include "util/Tick.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <atomic>

namespace kavix {
namespace {
std::atomic<bool> terminating{false};
int pumpDepth = 0; // the UI thread's, the only one that pumps
} // namespace

bool IsTerminating() {
    return terminating.load();
}

void RequestTermination() {
    terminating = true;
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::exit(0);
    }
}

void ClearTermination() {
    terminating = false;
}

int PumpDepth() {
    return pumpDepth;
}

void PumpMessagesOnce(uint32_t maxWaitMs) {
    if (QCoreApplication::instance() == nullptr || IsTerminating()) {
        return;
    }
    ++pumpDepth;
    const auto leave = qScopeGuard([] { --pumpDepth; });
    auto* dispatcher = QAbstractEventDispatcher::instance();
    // First a pass that does not sleep: a reply that is already queued is handled at once.
    if (dispatcher != nullptr && dispatcher->processEvents(QEventLoop::AllEvents)) {
        return;
    }
    QCoreApplication::sendPostedEvents();
    if (maxWaitMs == 0 || IsTickSourceReplaced()) {
        return;
    }
    // Nothing was waiting: sleep until an event arrives or the time is up.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    // Long waits wake now and then, so a caller's own deadline is checked often enough.
    wake.start(static_cast<int>(std::min<uint32_t>(maxWaitMs, 50)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void PumpMessagesFor(uint32_t milliseconds) {
    const uint32_t start = GetTickCount();
    while (!IsTerminating()) {
        const uint32_t passed = GetTickCount() - start;
        if (passed >= milliseconds) {
            break;
        }
        PumpMessagesOnce(milliseconds - passed);
    }
}

} // namespace kavix
