/*
 * Holds the event side of a firmware transfer: the shell's device changes and input reports come
 * in here and alter the shared state that the transfer steps wait on. Those steps sit in
 * WaitUntil, which pumps the event loop, so OnDeviceChange and OnReport run inside the wait and
 * make its condition true. The two match functions decide which HID interface a transfer may check
 * out. Progress calls do nothing when no progress object was given.
 */
#include "update/FirmwareTransfer.h"

#include "device/ClassDevice.h"
#include "hid/HidController.h"
#include "update/TransferState.h"
#include "util/Application.h"
#include "util/Tick.h"

namespace kavix {

// Records the status even without a progress object, so LastStatus works for a silent transfer
// too.
void TFirmwareTransfer::TState::Show(int status) {
    lastStatus = status;
    if (progress != nullptr) {
        progress->ShowText(status);
    }
}

void TFirmwareTransfer::TState::SetRange(int minimum, int maximum, int value) {
    if (progress != nullptr) {
        progress->SetRange(minimum, maximum, value);
    }
}

void TFirmwareTransfer::TState::SetValue(int value) {
    if (progress != nullptr) {
        progress->SetValue(value);
    }
}

void TFirmwareTransfer::TState::Advance(int delta) {
    if (progress != nullptr) {
        progress->Advance(delta);
    }
}

void TFirmwareTransfer::TState::ToMaximum() {
    if (progress != nullptr) {
        progress->ToMaximum();
    }
}

// Tests done before the clock, so a condition that already holds succeeds even with a limit of 0.
// Termination gives false without asking done again.
bool TFirmwareTransfer::TState::WaitUntil(uint32_t limitMs, const std::function<bool()>& done) {
    const uint32_t start = GetTickCount();
    while (!IsTerminating()) {
        if (done()) {
            return true;
        }
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 0x20, or 32 ms.
        const uint32_t passed = GetTickCount() - start;
        if (passed >= limitMs) {
            return false;
        }
        PumpMessagesOnce(limitMs - passed);
    }
    return false;
}

TFirmwareTransfer::TFirmwareTransfer(THidController& controller)
    : s(std::make_unique<TState>(controller)) {}

TFirmwareTransfer::~TFirmwareTransfer() {
    s->controller.CheckIn(s->bootloader);
    s->controller.CheckIn(s->isp);
}

TClassDevice* TFirmwareTransfer::UpdatingDevice() const {
    return s->updateDevice;
}

int TFirmwareTransfer::LastStatus() const {
    return s->lastStatus;
}

int TFirmwareTransfer::FillerCount() const {
    return s->fillerCount;
}

int TFirmwareTransfer::PacketsSent() const {
    return s->packets;
}

// Lets go of unplugged interfaces first, so that a fresh programming interface can be taken in the
// same call.
void TFirmwareTransfer::OnDeviceChange() {
    if (s->bootloader != nullptr && !IsHidDevicePluggedIn(s->bootloader)) {
        s->controller.CheckIn(s->bootloader);
    }
    if (s->isp != nullptr && !IsHidDevicePluggedIn(s->isp)) {
        s->controller.CheckIn(s->isp);
    }
    // Searches only while FlashThroughIsp expects the interface; without a match the flag stays
    // set and the next device change tries again.
    if (s->expectIsp && s->isp == nullptr) {
        s->isp = s->controller.CheckOutByCallback(&MatchIspInterface);
        if (s->isp != nullptr) {
            s->expectIsp = false;
        }
    }
}

// Replies are told apart by the device pointer, so reports from other devices fall through.
// Reports that are too short are dropped, and the programming interface's report id is not looked
// at.
void TFirmwareTransfer::OnReport(THidDevice* device, uint8_t reportId, const uint8_t* data,
                                 uint16_t size) {
    if (IsTerminating() || device == nullptr || data == nullptr) {
        return;
    }
    if (device == s->bootloader && reportId == Bootloader::REPORT_ID &&
        size >= Bootloader::REPLY_SIZE) {
        s->TakeBootloaderReply(data);
    } else if (device == s->isp && size >= Isp::REPLY_SIZE) {
        std::copy(data, data + Isp::REPLY_SIZE, s->ispReply.begin());
        s->ispReplied = true;
    }
}

// Requires the candidate to share vendor, product and bus number with the device being updated.
// The presence test must come before own is dereferenced.
bool TFirmwareTransfer::MatchBootloader(THidDevice* candidate) const {
    const TClassDevice* owner = s->updateDevice;
    if (candidate == nullptr || owner == nullptr || !owner->IsPresent() ||
        !candidate->IsPluggedIn()) {
        return false;
    }
    const THidDevice* own = owner->Device();
    const THidCaps& caps = candidate->GetCaps();
    return candidate->Attributes().vendorId == own->Attributes().vendorId &&
           candidate->Attributes().productId == own->Attributes().productId &&
           caps.usagePage == Bootloader::USAGE_PAGE && caps.usage == Bootloader::USAGE &&
           caps.inputReportByteLength == Bootloader::REPORT_LENGTH &&
           caps.outputReportByteLength == Bootloader::REPORT_LENGTH &&
           candidate->PnpBusNumber() == own->PnpBusNumber() &&
           HasInputReportId(candidate, Bootloader::REPORT_ID) &&
           HasOutputReportId(candidate, Bootloader::REPORT_ID);
}

bool TFirmwareTransfer::MatchIspInterface(THidDevice* candidate) {
    if (candidate == nullptr || !candidate->IsPluggedIn()) {
        return false;
    }
    const THidCaps& caps = candidate->GetCaps();
    // The interface's reports are unnumbered; its lengths count the id byte 0 that the caps of
    // an unnumbered device leave out.
    const uint16_t idByte = candidate->Descriptor().numberedReports ? 0 : 1;
    // For an unnumbered device a caps length of 64 is compared as 64 + 1 = 65.
    return candidate->Attributes().vendorId == Isp::VENDOR_ID &&
           candidate->Attributes().productId == Isp::PRODUCT_ID &&
           caps.usagePage == Isp::USAGE_PAGE && caps.usage == Isp::USAGE &&
           caps.inputReportByteLength + idByte == Isp::REPORT_LENGTH &&
           caps.outputReportByteLength + idByte == Isp::REPORT_LENGTH;
}

} // namespace kavix
