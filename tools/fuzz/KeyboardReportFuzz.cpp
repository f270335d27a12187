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

#include "FuzzSupport.h"
#include "device/PageServices.h"
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "device/keyboard/KeyboardImages.h"
#include "device/keyboard/KeyboardProtocol.h"
#include "hid/HidController.h"
#include "sim/VirtualKeyboard.h"

#include <QCoreApplication>
#include <array>
#include <cstring>
#include <memory>

using namespace kavix;

namespace {

constexpr int kReportSize = 64;

// A main window that is shown and asks nothing else of the class.
class TShownWindow : public TPageServices {
public:
    QString GetText(int) const override { return {}; }
    int ShowMessageBox(const QString&, const QString&, const QString&, const QString&) override {
        return 2;
    }
    bool ChooseColor(uint32_t&, int, uint8_t*) override { return false; }
    bool ShowButtonMenu(TSkin&, const QString&, int) override { return false; }
    int ShowElementMenu(TSkin&, const QString&, const QStringList&) override { return -1; }
    QLineEdit* CreateNumberEdit(int) override { return nullptr; }
    bool PlaceControlAtElement(TSkin&, const QString&, QWidget*, int32_t, int32_t) override {
        return false;
    }
};

struct TState {
    THidController controller;
    TDeviceContext context;
    TShownWindow window;
    std::unique_ptr<TClassDeviceQK408RB> keyboard;
    std::array<TKeyboardProfileRecord, PROFILE_COUNT> factory;
};

TState* state = nullptr;

void CheckSealed(const TKeyboardProfileRecord& record) {
    FUZZ_CHECK(record.StoredChecksum() == record.ComputeChecksum());
    FUZZ_CHECK(IsKeyboardSettingsValid(record.settingsImage));
    for (int k = 0; k < KeyboardMemory::KEY_COUNT; ++k) {
        FUZZ_CHECK(IsKeyBlockValid(record.Block(k)));
    }
}

// A record as it was at the start of the input was checked once, at start-up.
void CheckRecord(int profile) {
    const TKeyboardProfileRecord& record = state->keyboard->Profile(profile);
    if (std::memcmp(&record, &state->factory[profile], sizeof record) != 0) {
        CheckSealed(record);
    }
}

void CheckRecords() {
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        CheckRecord(p);
    }
}

// A report changes the profile on screen at most; the others are checked once the input is
// through.
void TakeReport(const uint8_t* report) {
    if (state->keyboard->ParseInputReport(report[0], report + 1, kReportSize - 1)) {
        CheckRecord(state->keyboard->currentProfile);
    }
}

// The memory as the replies to reads of 59 bytes at a time, which change the mirror only.
void ReadMemory(const uint8_t* bytes) {
    const auto readArea = [&](uint16_t address, const uint8_t* area, int size) {
        for (int done = 0; done < size; done += KeyboardCommand::MAX_CHUNK) {
            const int chunk = std::min(size - done, KeyboardCommand::MAX_CHUNK);
            uint8_t report[kReportSize] = {kKeyboardModel.inputReportId, KeyboardCommand::READ};
            WriteLe16(report + 1 + KeyboardReport::ADDRESS, static_cast<uint16_t>(address + done));
            report[1 + KeyboardReport::LENGTH] = static_cast<uint8_t>(chunk);
            std::memcpy(report + 1 + KeyboardReport::PAYLOAD, area + done, chunk);
            (void)state->keyboard->ParseInputReport(report[0], report + 1, kReportSize - 1);
        }
    };
    readArea(KeyboardMemory::SETTINGS_ADDRESS, bytes, TVirtualKeyboard::SETTINGS_SIZE);
    readArea(KeyboardMemory::BUTTONS_ADDRESS, bytes + TVirtualKeyboard::SETTINGS_SIZE,
             TVirtualKeyboard::BUTTONS_SIZE);
}

void TakeMemory(QByteArray memory, bool seal) {
    memory.resize(TVirtualKeyboard::MEMORY_SIZE, '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(memory.data());
    if (seal) {
        TVirtualKeyboard::SealSettings(bytes);
        for (int k = 0; k < TVirtualKeyboard::KEY_COUNT; ++k) {
            TVirtualKeyboard::SealBlock(bytes + TVirtualKeyboard::SETTINGS_SIZE +
                                        TVirtualKeyboard::BLOCK_SIZE * k);
        }
    }
    ReadMemory(bytes);
    (void)state->keyboard->AdoptDevice();
    CheckRecords();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    state = new TState;
    state->context.controller = &state->controller;
    state->context.programFolder = QStringLiteral(KAVIX_TEMPLATES_DIR "/");
    state->context.dataFolder = fuzz::ScratchFolder();
    state->keyboard = std::make_unique<TClassDeviceQK408RB>(state->context);
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        state->factory[p] = state->keyboard->Profile(p);
        CheckSealed(state->factory[p]);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // Each input starts from the factory profiles, a mirror read from a keyboard that holds the
    // start-up one, the start-up profile on screen, and an empty macro store.
    TClassDeviceQK408RB& keyboard = *state->keyboard;
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        keyboard.Profile(p) = state->factory[p];
    }
    keyboard.currentProfile = keyboard.startupProfile;
    keyboard.pageServices = nullptr;
    const TKeyboardProfileRecord& startup = state->factory[keyboard.startupProfile];
    uint8_t factoryMemory[TVirtualKeyboard::MEMORY_SIZE];
    std::memcpy(factoryMemory, startup.settingsImage, TVirtualKeyboard::SETTINGS_SIZE);
    std::memcpy(factoryMemory + TVirtualKeyboard::SETTINGS_SIZE, startup.buttonImage,
                TVirtualKeyboard::BUTTONS_SIZE);
    ReadMemory(factoryMemory);
    keyboard.OnDetached();
    QFile::remove(fuzz::ScratchFolder() + QStringLiteral("config/macro.qor"));
    if ((data[0] & 1) != 0) {
        TakeMemory(fuzz::Bytes(data + 1, size - 1), (data[0] & 2) != 0);
        return 0;
    }
    if ((data[0] & 2) != 0) {
        keyboard.pageServices = &state->window;
    }
    keyboard.currentProfile = (data[0] >> 2) % PROFILE_COUNT;
    for (size_t at = 1; at + kReportSize <= size; at += kReportSize) {
        TakeReport(data + at);
    }
    CheckRecords();
    return 0;
}
