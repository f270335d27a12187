// The mouse's input reports, as the class takes them from the device. The first byte chooses
// what the rest is:
//   even: reports of 64 bytes, report id first, taken one after the other;
//   odd:  the mouse's memory (settings image, then button image), which the emulated mouse's
//         checksums seal when bit 1 is set; it arrives as the read replies of a read at
//         attach, and the class then takes it over as the start-up profile.
// After every report the class accepts, and after the take-over, the profile records and the
// images in them carry valid checksums.

#include "DeviceReportFuzz.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "device/mouse/MouseImages.h"
#include "device/mouse/MouseProtocol.h"
#include "sim/VirtualMouse.h"

#include <QCoreApplication>

using namespace kavix;

namespace {

struct TMouseTraits {
    using TClass = TClassDevicePV21HK5;
    using TRecord = TMouseProfileRecord;
    using TVirtual = TVirtualMouse;
    static uint8_t InputReportId() { return kMouseModel.inputReportId; }
    static constexpr uint8_t READ = MouseCommand::READ;
    static constexpr int MAX_CHUNK = MouseCommand::MAX_CHUNK;
    static constexpr int ADDRESS = MouseReport::ADDRESS;
    static constexpr int LENGTH = MouseReport::LENGTH;
    static constexpr int PAYLOAD = MouseReport::PAYLOAD;
    static constexpr uint16_t SETTINGS_ADDRESS = MouseMemory::SETTINGS_ADDRESS;
    static constexpr uint16_t BUTTONS_ADDRESS = MouseMemory::BUTTONS_ADDRESS;
    static constexpr int BLOCK_COUNT = MouseMemory::BUTTON_COUNT;
    static bool IsSettingsValid(const uint8_t* image) { return IsSettingsImageValid(image); }
    static bool IsBlockValid(const uint8_t* block) { return IsButtonBlockValid(block); }
};

fuzz::TDeviceReportFuzz<TMouseTraits>* harness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    harness = new fuzz::TDeviceReportFuzz<TMouseTraits>;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    harness->StartInput();
    if ((data[0] & 1) != 0) {
        harness->TakeMemory(fuzz::Bytes(data + 1, size - 1), (data[0] & 2) != 0);
        return 0;
    }
    // A report changes the start-up profile at most; the others are checked once the input is
    // through.
    for (size_t at = 1; at + fuzz::kReportSize <= size; at += fuzz::kReportSize) {
        harness->TakeReport(data + at, harness->Device().startupProfile);
    }
    harness->CheckRecords();
    return 0;
}
