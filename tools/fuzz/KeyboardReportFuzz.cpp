// The keyboard's input reports, as the class takes them from the device. The first byte chooses
// what the rest is:
//   bit 0 clear: reports of 64 bytes, report id first, taken one after the other; bit 1 says
//                whether the main window is shown, and the byte's upper bits pick the profile on
//                screen (a status report of the profile the keyboard holds changes the mirror
//                too, one of another profile only while the window is shown);
//   bit 0 set:   the keyboard's memory (settings image, then button image), which the emulated
//                keyboard's checksums seal when bit 1 is set; it arrives as the read replies of
//                a read at attach, and the class then takes it over as the start-up profile.
// After every report the class accepts, and after the take-over, the profile records and the
// images in them carry valid checksums.

#include "DeviceReportFuzz.h"
#include "device/DeviceHost.h"
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "device/keyboard/KeyboardImages.h"
#include "device/keyboard/KeyboardProtocol.h"
#include "sim/VirtualKeyboard.h"

#include <QCoreApplication>

using namespace kavix;

namespace {

// A main window that is shown and asks nothing else of the class.
class TShownWindow : public TDeviceHost {};

struct TKeyboardTraits {
    using TClass = TClassDeviceQK408RB;
    using TRecord = TKeyboardProfileRecord;
    using TVirtual = TVirtualKeyboard;
    static uint8_t InputReportId() { return kKeyboardModel.inputReportId; }
    static constexpr uint8_t READ = KeyboardCommand::READ;
    static constexpr int MAX_CHUNK = KeyboardCommand::MAX_CHUNK;
    static constexpr int ADDRESS = KeyboardReport::ADDRESS;
    static constexpr int LENGTH = KeyboardReport::LENGTH;
    static constexpr int PAYLOAD = KeyboardReport::PAYLOAD;
    static constexpr uint16_t SETTINGS_ADDRESS = KeyboardMemory::SETTINGS_ADDRESS;
    static constexpr uint16_t BUTTONS_ADDRESS = KeyboardMemory::BUTTONS_ADDRESS;
    static constexpr int BLOCK_COUNT = KeyboardMemory::KEY_COUNT;
    static bool IsSettingsValid(const uint8_t* image) { return IsKeyboardSettingsValid(image); }
    static bool IsBlockValid(const uint8_t* block) { return IsKeyBlockValid(block); }
};

fuzz::TDeviceReportFuzz<TKeyboardTraits>* harness = nullptr;
TShownWindow* window = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    harness = new fuzz::TDeviceReportFuzz<TKeyboardTraits>;
    window = new TShownWindow;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // Each input starts with the start-up profile on screen and no window.
    TClassDeviceQK408RB& keyboard = harness->Device();
    keyboard.currentProfile = keyboard.startupProfile;
    keyboard.host = nullptr;
    harness->StartInput();
    if ((data[0] & 1) != 0) {
        harness->TakeMemory(fuzz::Bytes(data + 1, size - 1), (data[0] & 2) != 0);
        return 0;
    }
    if ((data[0] & 2) != 0) {
        keyboard.host = window;
    }
    keyboard.currentProfile = (data[0] >> 2) % PROFILE_COUNT;
    // A report changes the profile on screen at most; the others are checked once the input is
    // through.
    for (size_t at = 1; at + fuzz::kReportSize <= size; at += fuzz::kReportSize) {
        harness->TakeReport(data + at, keyboard.currentProfile);
    }
    harness->CheckRecords();
    return 0;
}
