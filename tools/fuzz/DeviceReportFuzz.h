// What the mouse's and the keyboard's report targets share: a bound class on an emulated
// controller whose profiles start each input from the factory ones, the device's memory fed to
// it as the replies of a read, and the check that a profile record is sealed.
//
// A model's traits name its class, record and emulated device (TClass, TRecord, TVirtual), the
// protocol's values a read reply needs (InputReportId(), READ, MAX_CHUNK, the reply's ADDRESS,
// LENGTH and PAYLOAD offsets, SETTINGS_ADDRESS, BUTTONS_ADDRESS), BLOCK_COUNT, and the image
// checks IsSettingsValid(image) and IsBlockValid(block).
#pragma once

#include "FuzzSupport.h"
#include "device/ClassDevice.h"
#include "hid/HidController.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace kavix::fuzz {

constexpr int kReportSize = 64;

template <typename TTraits> class TDeviceReportFuzz {
public:
    using TClass = typename TTraits::TClass;
    using TRecord = typename TTraits::TRecord;
    using TVirtual = typename TTraits::TVirtual;

    TDeviceReportFuzz() {
        context.controller = &controller;
        context.programFolder = QStringLiteral(KAVIX_TEMPLATES_DIR "/");
        context.dataFolder = ScratchFolder();
        device = std::make_unique<TClass>(context);
        for (int p = 0; p < PROFILE_COUNT; ++p) {
            factory[p] = device->Profile(p);
            CheckSealed(factory[p]);
        }
    }

    TClass& Device() { return *device; }

    // The factory profiles, a mirror read from a device that holds the start-up one, and an
    // empty macro store.
    void StartInput() {
        for (int p = 0; p < PROFILE_COUNT; ++p) {
            device->Profile(p) = factory[p];
        }
        const TRecord& startup = factory[device->startupProfile];
        uint8_t memory[TVirtual::MEMORY_SIZE];
        std::memcpy(memory, startup.settingsImage, TVirtual::SETTINGS_SIZE);
        std::memcpy(memory + TVirtual::SETTINGS_SIZE, startup.buttonImage, TVirtual::BUTTONS_SIZE);
        ReadMemory(memory);
        device->OnDetached();
        QFile::remove(ScratchFolder() + QStringLiteral("config/macro.qor"));
    }

    // One report of kReportSize bytes, report id first; the profile it may change is checked
    // when the class accepts it.
    void TakeReport(const uint8_t* report, int changedProfile) {
        if (device->ParseInputReport(report[0], report + 1, kReportSize - 1)) {
            CheckRecord(changedProfile);
        }
    }

    // The device's memory (settings image, then button image), sealed with the emulated
    // device's checksums on request, read at attach; the class then takes it over as the
    // start-up profile.
    void TakeMemory(QByteArray memory, bool seal) {
        memory.resize(TVirtual::MEMORY_SIZE, '\0');
        auto* bytes = reinterpret_cast<uint8_t*>(memory.data());
        if (seal) {
            TVirtual::SealSettings(bytes);
            for (int b = 0; b < TVirtual::BUTTONS_SIZE / TVirtual::BLOCK_SIZE; ++b) {
                TVirtual::SealBlock(bytes + TVirtual::SETTINGS_SIZE + TVirtual::BLOCK_SIZE * b);
            }
        }
        ReadMemory(bytes);
        (void)device->AdoptDevice();
        CheckRecords();
    }

    void CheckRecords() {
        for (int p = 0; p < PROFILE_COUNT; ++p) {
            CheckRecord(p);
        }
    }

private:
    static void CheckSealed(const TRecord& record) {
        FUZZ_CHECK(record.StoredChecksum() == record.ComputeChecksum());
        FUZZ_CHECK(TTraits::IsSettingsValid(record.settingsImage));
        for (int b = 0; b < TTraits::BLOCK_COUNT; ++b) {
            FUZZ_CHECK(TTraits::IsBlockValid(record.Block(b)));
        }
    }

    // A record as it was at the start of the input was checked once, at start-up.
    void CheckRecord(int profile) {
        const TRecord& record = device->Profile(profile);
        if (std::memcmp(&record, &factory[profile], sizeof record) != 0) {
            CheckSealed(record);
        }
    }

    // The replies to reads of MAX_CHUNK bytes at a time, which change the mirror only.
    void ReadMemory(const uint8_t* bytes) {
        ReadArea(TTraits::SETTINGS_ADDRESS, bytes, TVirtual::SETTINGS_SIZE);
        ReadArea(TTraits::BUTTONS_ADDRESS, bytes + TVirtual::SETTINGS_SIZE, TVirtual::BUTTONS_SIZE);
    }

    void ReadArea(uint16_t address, const uint8_t* area, int size) {
        constexpr int maxChunk = TTraits::MAX_CHUNK;
        for (int done = 0; done < size; done += maxChunk) {
            const int chunk = std::min(size - done, maxChunk);
            uint8_t report[kReportSize] = {TTraits::InputReportId(), TTraits::READ};
            WriteLe16(report + 1 + TTraits::ADDRESS, static_cast<uint16_t>(address + done));
            report[1 + TTraits::LENGTH] = static_cast<uint8_t>(chunk);
            std::memcpy(report + 1 + TTraits::PAYLOAD, area + done, chunk);
            (void)device->ParseInputReport(report[0], report + 1, kReportSize - 1);
        }
    }

    THidController controller;
    TDeviceContext context;
    std::unique_ptr<TClass> device;
    std::array<TRecord, PROFILE_COUNT> factory;
};

} // namespace kavix::fuzz
