// The command transport shared by every model: one output report out, then a wait that keeps the
// event loop running until the device echoes the command code, the binding changes, or 5000 ms
// pass. Reports with other codes that the device sends meanwhile are handled, not taken as the
// answer.
#include "device/ClassDevice.h"
#include "util/Application.h"
#include "util/Tick.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kavix {
namespace {

// Output frame: report id, command, parameter (little-endian), length, data.
constexpr int FRAME_BUFFER_SIZE = 256;
constexpr int FRAME_COMMAND = 1;
constexpr int FRAME_PARAMETER = 2;
constexpr int FRAME_LENGTH = 4;
constexpr int FRAME_DATA = 5;
constexpr int FEATURE_STACK_LIMIT = 1024;

} // namespace

void TClassDevice::PumpTransferWait(uint32_t maxWaitMs) {
    PumpMessagesOnce(maxWaitMs);
    if (context.onTransferWait) {
        context.onTransferWait();
    }
}

bool TClassDevice::WaitTransferSlot(int32_t generation) {
    while (!IsTerminating() && IsPresent() && generation == attachGeneration) {
        const uint32_t passed = GetTickCount() - lastTransferTick;
        if (passed >= TRANSFER_SPACING_MS) {
            break;
        }
        PumpTransferWait(TRANSFER_SPACING_MS - passed);
    }
    return generation == attachGeneration && IsPresent();
}

bool TClassDevice::CanFrame(int length) const {
    if (device == nullptr || length < 0 || length > MAX_COMMAND_DATA || !IsPresent()) {
        return false;
    }
    // This transport frames at most 256 bytes; both models use 64.
    const size_t reportLength = device->GetCaps().outputReportByteLength;
    return reportLength > 0 && reportLength <= FRAME_BUFFER_SIZE;
}

bool TClassDevice::TransferSlotFree() const {
    return TicksSince(lastTransferTick) >= TRANSFER_SPACING_MS;
}

bool TClassDevice::WriteCommandFrame(uint8_t command, uint16_t parameter, const uint8_t* data,
                                     int length) {
    if (!CanFrame(length)) {
        return false;
    }
    const size_t reportLength = device->GetCaps().outputReportByteLength;

    uint8_t frame[FRAME_BUFFER_SIZE] = {};
    frame[0] = GetOutputReportId();
    frame[FRAME_COMMAND] = command;
    frame[FRAME_PARAMETER] = static_cast<uint8_t>(parameter & 0xFF);
    frame[FRAME_PARAMETER + 1] = static_cast<uint8_t>(parameter >> 8);
    frame[FRAME_LENGTH] = static_cast<uint8_t>(length);
    if (data != nullptr && length > 0) {
        std::memcpy(frame + FRAME_DATA, data, static_cast<size_t>(length));
    }
    size_t written = 0;
    // The device may go away inside WriteFile's caller chain only through the event loop, which
    // the write does not run; the pointer is still valid here.
    const bool ok = device->WriteFile(frame, reportLength, written);
    lastTransferTick = GetTickCount();
    return ok && written == reportLength;
}

bool TClassDevice::SendCommand(uint8_t command, uint16_t parameter, const uint8_t* data,
                               int length) {
    // A transfer started from inside another one's wait (a device change that attaches and
    // sends its keep-alive, a timer) must not make the outer transfer forget which binding it
    // began on, or a reply from a newly bound device would end it with success. So each
    // transfer decides on its own copy of the generation.
    const bool nested = busy;
    const int32_t outerGeneration = transferGeneration;
    const int32_t outerAwaited = awaitedCommand;
    const int32_t generation = attachGeneration;
    busy = true;
    transferGeneration = generation;
    bool result = false;

    ++transferWaits;
    const auto finish = [this, &result, nested, outerGeneration, outerAwaited] {
        --transferWaits;
        busy = nested;
        transferGeneration = nested ? outerGeneration : attachGeneration;
        awaitedCommand = nested ? outerAwaited : -1;
        return result;
    };

    if (!CanFrame(length)) {
        return finish();
    }

    AwaitReply(command);
    if (!WaitTransferSlot(generation)) {
        lastTransferTick = GetTickCount();
        return finish();
    }
    if (!WriteCommandFrame(command, parameter, data, length)) {
        return finish();
    }

    const uint32_t start = GetTickCount();
    while (!IsTerminating() && generation == attachGeneration && IsPresent() &&
           lastReplyCommand != command) {
        const uint32_t passed = GetTickCount() - start;
        if (passed >= REPLY_TIMEOUT_MS) {
            break;
        }
        PumpTransferWait(REPLY_TIMEOUT_MS - passed);
    }
    result = generation == attachGeneration && lastReplyCommand == command;
    return finish();
}

bool TClassDevice::RunCommandSteps(const std::vector<TCommandStep>& steps) {
    for (const TCommandStep& step : steps) {
        if (step.before) {
            step.before();
        }
        if (!SendCommand(step.command, step.parameter, nullptr, step.length)) {
            return false;
        }
    }
    return true;
}

void TClassDevice::AppendReadSteps(std::vector<TCommandStep>& steps, uint8_t command,
                                   uint16_t address, int count, int chunk) {
    for (int done = 0; done < count; done += chunk) {
        steps.push_back({command, static_cast<uint16_t>(address + done),
                         std::min(count - done, chunk), nullptr});
    }
}

bool TClassDevice::SendFeature(uint8_t reportId, const uint8_t* data, uint16_t length) {
    const bool nested = busy; // inside a command's wait: keep its binding generation
    const int32_t outerGeneration = transferGeneration;
    const int32_t generation = attachGeneration;
    transferGeneration = generation;
    bool result = false;

    uint8_t stackBuffer[FEATURE_STACK_LIMIT + 1];
    std::vector<uint8_t> heapBuffer;
    uint8_t* buffer = stackBuffer;
    if (length > FEATURE_STACK_LIMIT) {
        heapBuffer.resize(static_cast<size_t>(length) + 1);
        buffer = heapBuffer.data();
    }
    buffer[0] = reportId;
    if (length > 0) {
        if (data != nullptr) {
            std::memcpy(buffer + 1, data, length);
        } else {
            std::memset(buffer + 1, 0, length);
        }
    }

    ++transferWaits;
    if (device != nullptr && WaitTransferSlot(generation)) {
        result = device->SetFeature(buffer, static_cast<size_t>(length) + 1);
    }
    --transferWaits;
    lastTransferTick = GetTickCount();
    transferGeneration = nested ? outerGeneration : attachGeneration;
    return result;
}

bool TClassDevice::SendKeepAlive() {
    const uint8_t id = GetKeepAliveReportId();
    if (id == 0) {
        return false;
    }
    const uint32_t tick = GetTickCount();
    const uint8_t bytes[4] = {
        static_cast<uint8_t>(tick & 0xFF),
        static_cast<uint8_t>((tick >> 8) & 0xFF),
        static_cast<uint8_t>((tick >> 16) & 0xFF),
        static_cast<uint8_t>((tick >> 24) & 0xFF),
    };
    return SendFeature(id, bytes, sizeof bytes);
}

bool TClassDevice::HandleInputReport(THidDevice* hidDevice, uint8_t reportId, const uint8_t* data,
                                     uint16_t size) {
    if (IsTerminating() || hidDevice == nullptr || hidDevice != device || !IsPresent()) {
        return false;
    }
    // Only a report that echoes the command in flight answers it. One the device sends by
    // itself (a status after a press of its buttons, the keyboard's memory-changed notice) can
    // arrive in the same pass of the event loop right before or behind that answer: it goes to
    // the parser and leaves the reply as it was. While no command waits, nothing is overwritten
    // that anyone waits for, and the report's code is kept as the last one.
    const int32_t code = size > 0 ? data[0] : -1;
    const bool answersCommand = awaitedCommand < 0 || code == awaitedCommand;
    // What the report answers is recorded before the parser runs: a parser may send a report
    // of its own, whose wait runs the event loop, and the reply a command waits for can arrive
    // in there. Recording it afterwards would overwrite that reply.
    const int32_t before = lastReplyCommand;
    if (answersCommand) {
        lastReplyCommand = code;
    }
    if (!ParseInputReport(reportId, data, size)) {
        // Not this class's report (refused before anything ran): it answers nothing.
        if (answersCommand && lastReplyCommand == code) {
            lastReplyCommand = before;
        }
        return false;
    }
    return true;
}

} // namespace kavix
