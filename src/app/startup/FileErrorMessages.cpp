#include "app/startup/FileErrorMessages.h"

#include "util/FileErrors.h"

#include <QTimer>
#include <cstdio>

namespace kavix {

TFileErrorMessages::TFileErrorMessages(QObject* parent) : QObject(parent) {}

TFileErrorMessages::~TFileErrorMessages() {
    SetFileErrorSink({});
}

void TFileErrorMessages::Install() {
    SetFileErrorSink([this](const QString& message) { Add(message); });
}

void TFileErrorMessages::SetShow(std::function<void(const QString&)> showMessage) {
    show = std::move(showMessage);
    if (!pending.isEmpty() && !scheduled) {
        scheduled = true;
        QTimer::singleShot(0, this, [this] { ShowPending(); });
    }
}

void TFileErrorMessages::Add(const QString& message) {
    if (!show) {
        // Kept for a window that may still come; said on stderr at once all the same.
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
    if (pending.contains(message)) {
        return;
    }
    pending << message;
    if (show && !scheduled) {
        scheduled = true;
        QTimer::singleShot(0, this, [this] { ShowPending(); });
    }
}

void TFileErrorMessages::ShowPending() {
    scheduled = false;
    if (showing || !show) {
        return;
    }
    showing = true;
    // A message stays pending while it shows, so that the same failure again is not queued.
    while (!pending.isEmpty() && show) {
        show(pending.first());
        pending.removeFirst();
    }
    showing = false;
}

} // namespace kavix
