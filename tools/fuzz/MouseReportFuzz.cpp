// The mouse's input reports, as the class takes them from the device. The first byte chooses
// what the rest is:
//   even: reports of 64 bytes, report id first, taken one after the other;
//   odd:  the mouse's memory (settings image, then button image), which the emulated mouse's
//         checksums seal when bit 1 is set; it arrives as the read replies of a read at
//         attach, and the class then takes it over as the start-up profile.
// After every report the class accepts, and after the take-over, the profile records and the
// images in them carry valid checksums.

#include "FuzzSupport.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "device/mouse/MouseImages.h"
#include "device/mouse/MouseProtocol.h"
#include "hid/HidController.h"
#include "sim/VirtualMouse.h"

#include <QCoreApplication>
#include <array>
#include <memory>

using namespace kavix;

namespace {

constexpr int kReportSize = 64;

struct TState {
    THidController controller;
    TDeviceContext context;
    std::unique_ptr<TClassDevicePV21HK5> mouse;
    std::array<TMouseProfileRecord, PROFILE_COUNT> factory;
};

TState* state = nullptr;

void CheckRecord(int profile) {
    const TMouseProfileRecord& record = state->mouse->Profile(profile);
    FUZZ_CHECK(record.StoredChecksum() == record.ComputeChecksum());
    FUZZ_CHECK(IsSettingsImageValid(record.settingsImage));
    for (int b = 0; b < MouseMemory::BUTTON_COUNT; ++b) {
        FUZZ_CHECK(IsButtonBlockValid(record.Block(b)));
    }
}

void CheckRecords() {
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        CheckRecord(p);
    }
}

// A report changes the start-up profile at most; the others are checked once the input is
// through.
void TakeReport(const uint8_t* report) {
    if (state->mouse->ParseInputReport(report[0], report + 1, kReportSize - 1)) {
        CheckRecord(state->mouse->startupProfile);
    }
}

// The memory as the replies to reads of 59 bytes at a time, which change the mirror only.
void ReadMemory(const uint8_t* bytes) {
    const auto readArea = [&](uint16_t address, const uint8_t* area, int size) {
        for (int done = 0; done < size; done += MouseCommand::MAX_CHUNK) {
            const int chunk = std::min(size - done, MouseCommand::MAX_CHUNK);
            uint8_t report[kReportSize] = {kMouseModel.inputReportId, MouseCommand::READ};
            WriteLe16(report + 1 + MouseReport::ADDRESS, static_cast<uint16_t>(address + done));
            report[1 + MouseReport::LENGTH] = static_cast<uint8_t>(chunk);
            std::memcpy(report + 1 + MouseReport::PAYLOAD, area + done, chunk);
            (void)state->mouse->ParseInputReport(report[0], report + 1, kReportSize - 1);
        }
    };
    readArea(MouseMemory::SETTINGS_ADDRESS, bytes, TVirtualMouse::SETTINGS_SIZE);
    readArea(MouseMemory::BUTTONS_ADDRESS, bytes + TVirtualMouse::SETTINGS_SIZE,
             TVirtualMouse::BUTTONS_SIZE);
}

void TakeMemory(QByteArray memory, bool seal) {
    memory.resize(TVirtualMouse::MEMORY_SIZE, '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(memory.data());
    if (seal) {
        TVirtualMouse::SealSettings(bytes);
        for (int b = 0; b < MouseMemory::BUTTON_COUNT; ++b) {
            TVirtualMouse::SealBlock(bytes + TVirtualMouse::SETTINGS_SIZE +
                                     TVirtualMouse::BLOCK_SIZE * b);
        }
    }
    ReadMemory(bytes);
    (void)state->mouse->AdoptDevice();
    CheckRecords();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    state = new TState;
    state->context.controller = &state->controller;
    state->context.programFolder = QStringLiteral(KAVIX_TEMPLATES_DIR "/");
    state->context.dataFolder = fuzz::ScratchFolder();
    state->mouse = std::make_unique<TClassDevicePV21HK5>(state->context);
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        state->factory[p] = state->mouse->Profile(p);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // Each input starts from the factory profiles, a mirror read from a mouse that holds the
    // start-up one, the mouse's step values not yet known, and an empty macro store.
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        state->mouse->Profile(p) = state->factory[p];
    }
    const TMouseProfileRecord& startup = state->factory[state->mouse->startupProfile];
    uint8_t factoryMemory[TVirtualMouse::MEMORY_SIZE];
    std::memcpy(factoryMemory, startup.settingsImage, TVirtualMouse::SETTINGS_SIZE);
    std::memcpy(factoryMemory + TVirtualMouse::SETTINGS_SIZE, startup.buttonImage,
                TVirtualMouse::BUTTONS_SIZE);
    ReadMemory(factoryMemory);
    state->mouse->OnDetached();
    QFile::remove(fuzz::ScratchFolder() + QStringLiteral("config/macro.qor"));
    if ((data[0] & 1) != 0) {
        TakeMemory(fuzz::Bytes(data + 1, size - 1), (data[0] & 2) != 0);
        return 0;
    }
    for (size_t at = 1; at + kReportSize <= size; at += kReportSize) {
        TakeReport(data + at);
    }
    CheckRecords();
    return 0;
}
