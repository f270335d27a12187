#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace kavix {

// Turns SIGTERM and SIGINT into a call on the UI thread, through a pipe the handler writes to.
class TUnixSignals : public QObject {
    Q_OBJECT
public:
    explicit TUnixSignals(std::function<void(int)> handler, QObject* parent = nullptr);
    ~TUnixSignals() override;

private:
    std::function<void(int)> handler;
    QSocketNotifier* notifier = nullptr;
};

} // namespace kavix
