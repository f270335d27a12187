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

int TFirmwareTransfer::FillersSent() const {
    return s->fillersSent;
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

bool TFirmwareTransfer::MatchBootloader(THidDevice* candidate) const {
    return s->updateDevice != nullptr && IsBootloaderOf(*s->updateDevice, candidate);
}

bool TFirmwareTransfer::IsBootloaderOf(const TClassDevice& owner, THidDevice* candidate) {
    if (candidate == nullptr || !candidate->IsPluggedIn() ||
        owner.GetFirmwareUpdateMethod() != FIRMWARE_METHOD_BOOTLOADER) {
        return false;
    }
    const THidCaps& caps = candidate->GetCaps();
    if (caps.usagePage != Bootloader::USAGE_PAGE || caps.usage != Bootloader::USAGE ||
        caps.inputReportByteLength != Bootloader::REPORT_LENGTH ||
        caps.outputReportByteLength != Bootloader::REPORT_LENGTH ||
        !HasInputReportId(candidate, Bootloader::REPORT_ID) ||
        !HasOutputReportId(candidate, Bootloader::REPORT_ID)) {
        return false;
    }
    const THidAttributes& ids = candidate->Attributes();
    if (owner.IsPresent()) {
        const THidDevice* own = owner.Device();
        return ids.vendorId == own->Attributes().vendorId &&
               ids.productId == own->Attributes().productId &&
               candidate->PnpBusNumber() == own->PnpBusNumber();
    }
    // A keyboard whose update was cut off comes back as its bootloader alone.
    return owner.vendorId >= 0 && owner.productId >= 0 && ids.vendorId == owner.vendorId &&
           ids.productId == owner.productId;
}

THidDevice* FindDeviceNeedingFirmware(THidController& controller, const TClassDevice& model) {
    if (model.IsPresent() || !model.CanUpdateFirmware()) {
        return nullptr;
    }
    for (THidDevice* candidate : controller.Devices()) {
        switch (model.GetFirmwareUpdateMethod()) {
        case FIRMWARE_METHOD_BOOTLOADER:
            if (TFirmwareTransfer::IsBootloaderOf(model, candidate)) {
                return candidate;
            }
            break;
        case FIRMWARE_METHOD_ISP:
            if (TFirmwareTransfer::MatchIspInterface(candidate)) {
                return candidate;
            }
            break;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

bool TFirmwareTransfer::Begin(TClassDevice& device, const TFirmwareImage& image, uint16_t version,
                              TTransferProgress* progress) {
    s->updateDevice = &device;
    s->progress = progress;
    s->replyTimeoutMs = replyTimeoutMs;
    s->restartWaitMs = restartWaitMs;
    s->lastStatus = 0;
    s->packets = 0;
    s->fillersSent = 0;
    s->missedReplies = 0;
    if (s->Accepts(image, version)) {
        return true;
    }
    s->Show(FirmwareStatus::FILE_ERROR);
    s->progress = nullptr;
    s->updateDevice = nullptr;
    return false;
}

bool TFirmwareTransfer::TState::Accepts(const TFirmwareImage& image, uint16_t version) const {
    const TFirmwareRegion region = FirmwareRegion(updateDevice->GetFirmwareUpdateMethod());
    if (region.first > region.last || version < updateDevice->GetMinFirmwareVersion() ||
        version > updateDevice->GetMaxFirmwareVersion()) {
        return false;
    }
    // A byte outside the region is never written, so the device could never run or verify
    // the image as the file gives it.
    for (uint32_t a = 0; a < TFirmwareImage::SIZE; ++a) {
        if ((a < region.first || a > region.last) && image.bytes[a] != 0xFF) {
            return false;
        }
    }
    return true;
}

bool TFirmwareTransfer::TState::RunsVersion(uint16_t version) const {
    return updateDevice->IsPresent() && updateDevice->firmwareVersion == version;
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
