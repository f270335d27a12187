/*
 * Runs each read as a small state machine that Advance moves on one look at a time. Start and Add
 * put a read in the list and mark its device busy; RunUntilOneEnds and AdvanceBeside then call
 * Advance, which checks for the echo, sends the next command or ends the read. An ended read stays
 * in the list until TakeEnded removes it, and RunUntilOneEnds does not wait while one is there, so
 * callers take ended reads out first.
 */
#include "device/AttachReads.h"

#include "util/Application.h"
#include "util/Tick.h"

#include <QScopeGuard>
#include <algorithm>

namespace kavix {

bool TAttachReads::Start(TClassDevice& device) {
    std::vector<TCommandStep> steps;
    int32_t generation = 0;
    // The order matters: while the device is being read here, its pending attach is not touched.
    if (Contains(&device) || !device.TakePendingAttach(steps, generation)) {
        return false;
    }
    return Add(device, std::move(steps));
}

bool TAttachReads::Add(TClassDevice& device, std::vector<TCommandStep> steps) {
    if (Contains(&device)) {
        return false;
    }
    TRead read;
    read.device = &device;
    read.generation = device.attachGeneration;
    read.steps = std::move(steps);
    device.busy = true;
    device.transferGeneration = read.generation;
    // With no steps the read counts as answered at once, and the next RunUntilOneEnds returns
    // without waiting.
    if (read.steps.empty()) {
        End(read, true);
    } else if (read.steps.front().before) {
        read.steps.front().before();
    }
    reads.push_back(std::move(read));
    return true;
}

bool TAttachReads::Contains(const TClassDevice* device) const {
    return std::any_of(reads.begin(), reads.end(),
                       [device](const TRead& read) { return read.device == device; });
}

// Sets ended to a value in both cases: false means ended but failed, while an empty optional means
// still running. A command still out has its wait called off here.
void TAttachReads::End(TRead& read, bool answered) {
    if (read.sent) {
        read.device->EndAwait(read.steps[read.next].command);
    }
    read.ended = answered;
}

void TAttachReads::Advance(TRead& read) {
    TClassDevice& device = *read.device;
    // The flag covers all reads, so a look made from inside another does nothing.
    if (read.ended || advancing) {
        return;
    }
    advancing = true;
    const auto leave = qScopeGuard([this] { advancing = false; });
    if (IsTerminating() || read.generation != device.attachGeneration || !device.IsPresent()) {
        End(read, false);
        return;
    }
    if (read.sent) {
        const TCommandStep& step = read.steps[read.next];
        if (device.lastReplyCommand != step.command) {
            if (TicksSince(read.sentTick) >= TClassDevice::REPLY_TIMEOUT_MS) {
                End(read, false);
            }
            return;
        }
        // Cleared before End can run, so that EndAwait is not called twice for one command. With
        // three steps, next goes from 0 to 3 and the third echo ends the read.
        read.sent = false;
        device.EndAwait(step.command);
        if (++read.next == read.steps.size()) {
            End(read, true);
            return;
        }
        // Runs once, when the step becomes current, and not at the send, which may take several
        // looks until the slot is free.
        if (read.steps[read.next].before) {
            read.steps[read.next].before();
        }
    }
    if (!device.TransferSlotFree()) {
        return;
    }
    const TCommandStep& step = read.steps[read.next];
    device.AwaitReply(step.command);
    if (!device.WriteCommandFrame(step.command, step.parameter, nullptr, step.length)) {
        // sent is still false, so End would not call off this wait.
        device.EndAwait(step.command);
        End(read, false);
        return;
    }
    read.sent = true;
    read.sentTick = GetTickCount();
}

uint32_t TAttachReads::IdleFor(const TRead& read) {
    if (read.sent) {
        const uint32_t passed = TicksSince(read.sentTick);
        return passed < TClassDevice::REPLY_TIMEOUT_MS ? TClassDevice::REPLY_TIMEOUT_MS - passed
                                                       : 0;
    }
    const uint32_t passed = TicksSince(read.device->lastTransferTick);
    return passed < TClassDevice::TRANSFER_SPACING_MS ? TClassDevice::TRANSFER_SPACING_MS - passed
                                                      : 0;
}

void TAttachReads::AdvanceBeside() {
    for (size_t i = 0; i < reads.size(); ++i) {
        if (reads[i].device->transferWaits == 0) {
            Advance(reads[i]);
        }
    }
}

void TAttachReads::RunUntilOneEnds() {
    for (;;) {
        bool anyEnded = false;
        uint32_t idle = TClassDevice::REPLY_TIMEOUT_MS;
        // By index: a handler that runs inside the wait may start reads of its own.
        for (size_t i = 0; i < reads.size(); ++i) {
            Advance(reads[i]);
            anyEnded = anyEnded || reads[i].ended.has_value();
            if (!reads[i].ended) {
                idle = std::min(idle, IdleFor(reads[i]));
            }
        }
        if (anyEnded || reads.empty()) {
            return;
        }
        // IdleFor can give 0, for example when the spacing has passed but the slot is still taken;
        // the wait is then 1 ms.
        PumpMessagesOnce(std::max<uint32_t>(idle, 1));
    }
}

std::optional<TAttachReads::TEnded> TAttachReads::TakeEnded() {
    const auto ended = std::find_if(reads.begin(), reads.end(),
                                    [](const TRead& read) { return read.ended.has_value(); });
    if (ended == reads.end()) {
        return std::nullopt;
    }
    // Copied before the erase, which makes the iterator invalid. The generation is the one the
    // read began on, even if the device has been bound again since.
    const TEnded result{ended->device, ended->generation, *ended->ended};
    reads.erase(ended);
    TClassDevice& device = *result.device;
    device.busy = false;
    device.transferGeneration = device.attachGeneration;
    return result;
}

} // namespace kavix
