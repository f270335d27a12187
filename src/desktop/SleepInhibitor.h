#pragma once

#include <QString>
#include <memory>

namespace kavix {

// Holds off the system's shutdown and sleep while work that must not be cut off runs (a
// firmware update).
class TSleepInhibitor {
public:
    virtual ~TSleepInhibitor() = default;
    // True when the hold was taken; false leaves nothing held, and the work goes on without.
    virtual bool Acquire(const QString& why) = 0;
    virtual void Release() = 0;
};

// Through logind (org.freedesktop.login1.Manager.Inhibit, "shutdown:sleep", mode "block") on
// the system bus: the hold lasts while the descriptor logind returns stays open. Without a
// system bus or logind, Acquire answers false within a short time-out.
std::unique_ptr<TSleepInhibitor> CreateLogindInhibitor();

// In memory, for tests: whether a hold is taken, and how many were.
class TMemorySleepInhibitor : public TSleepInhibitor {
public:
    bool Acquire(const QString& why) override {
        held = true;
        reason = why;
        ++acquired;
        return true;
    }
    void Release() override { held = false; }
    bool held = false;
    int acquired = 0;
    QString reason;
};

} // namespace kavix
