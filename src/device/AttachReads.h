#pragma once

#include "device/ClassDevice.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kavix {

// The attach reads of several devices at once. Each read's commands go out one after the other
// as the transport sends them (paced, each waiting for its echo up to the time-out, failing when
// the device leaves or is bound again), but one wait on the event loop serves every read: a
// device's next command goes out as soon as that device answered and its pacing allows, so
// separate devices are read side by side on the one UI thread. The reads also go on inside the
// waits of other devices' transfers (AdvanceBeside), such as the commands the window sends to a
// device whose read has ended. A class is busy from the start of its read until its attach is
// ended (TakeEnded), so that nothing else sends it a command in between.
class TAttachReads {
public:
    struct TEnded {
        TClassDevice* device = nullptr;
        int32_t generation = 0; // the binding the read began on
        bool read = false;      // every command was answered
    };

    // Starts the attach that UpdateBinding left pending on the class; false when none was
    // pending or its device has gone.
    bool Start(TClassDevice& device);
    // Adds a read of the given steps on the class's present binding (Start's, or another read
    // such as ReadDevice's), which ends with TakeEnded like an attach read; false when the class
    // is being read here already.
    bool Add(TClassDevice& device, std::vector<TCommandStep> steps);
    bool Contains(const TClassDevice* device) const;
    bool Empty() const { return reads.empty(); }
    // Sends and waits until some read has ended (every read, as failed, once the program
    // terminates); returns at once when one has ended already or none runs.
    void RunUntilOneEnds();
    // One look at every read whose class is not inside a transfer's wait of its own, from the
    // wait of another class's transfer: echoes taken, next commands sent, reads ended.
    void AdvanceBeside();
    // Takes out the first read that has ended, its class no longer busy; the caller ends its
    // attach at once with TClassDevice::EndPendingAttach.
    std::optional<TEnded> TakeEnded();
    // Forgets every read (the classes are about to go).
    void Clear() { reads.clear(); }

private:
    struct TRead {
        TClassDevice* device = nullptr;
        int32_t generation = 0;
        std::vector<TCommandStep> steps;
        size_t next = 0;   // the step under way
        bool sent = false; // its command is out and waits for its echo
        uint32_t sentTick = 0;
        std::optional<bool> ended;
    };

    // One look at a read: takes its echo, sends its next command, or ends it.
    void Advance(TRead& read);
    static void End(TRead& read, bool answered);
    // How long the read has nothing to do.
    static uint32_t IdleFor(const TRead& read);

    std::vector<TRead> reads;
    // Advance is running: a command it writes may run handlers (a device's hook) that wait.
    bool advancing = false;
};

} // namespace kavix
