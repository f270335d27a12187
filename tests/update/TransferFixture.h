#pragma once

#include "device/keyboard/ClassDeviceQK408RB.h"
#include "sim/VirtualBootloader.h"
#include "sim/VirtualMouse.h"
#include "support/DeviceFixture.h"
#include "support/HexWriter.h"
#include "update/FirmwareProtocol.h"
#include "update/FirmwareTransfer.h"

#include <QDir>
#include <QMetaObject>

namespace kavix::test {

// Every status text a transfer shows, in order, and where its progress bar stands.
class TRecordedProgress : public TTransferProgress {
public:
    void ShowText(int stringIndex) override { statuses.push_back(stringIndex); }
    void SetRange(int, int max, int v) override {
        maximum = max;
        value = v;
    }
    void SetValue(int v) override { value = v; }
    // Not limited to maximum, so a transfer that advances too far is visible to a test that
    // compares the two.
    void Advance(int delta) override { value += delta; }
    void ToMaximum() override { value = maximum; }
    bool Shown(int status) const {
        return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
    }
    std::vector<int> statuses;
    int maximum = 0;
    int value = 0;
};

// The mouse class and the keyboard class on the emulated backend with a storage folder, the
// transfer seeing every device change and report, and every output report logged.
class TransferFixture : public DeviceFixture {
protected:
    void SetUp() override {
        // Has to run first: the lines below use the backend, controller and context of the base
        // fixture.
        DeviceFixture::SetUp();
        backend->SetStorageFolder(StorageFolder());
        keyboard = std::make_unique<TClassDeviceQK408RB>(Context());
        transfer = std::make_unique<TFirmwareTransfer>(controller);
        transfer->replyTimeoutMs = 200;
        transfer->ispAppearMs = 2000;
        transfer->restartWaitMs = 2000;
        controller.OnDeviceChange = [this] {
            // Both classes renew their bindings before the transfer is told, so that it finds them
            // up to date.
            mouse->UpdateBinding();
            keyboard->UpdateBinding();
            transfer->OnDeviceChange();
        };
        controller.OnDeviceData = [this](THidDevice* d, uint8_t id, const uint8_t* data,
                                         uint16_t size) {
            // The keyboard is offered only what the mouse did not take; the transfer gets the
            // report either way.
            if (!mouse->HandleInputReport(d, id, data, size)) {
                keyboard->HandleInputReport(d, id, data, size);
            }
            transfer->OnReport(d, id, data, size);
        };
        controller.OnTrace = [this](THidDevice* d, char direction, const uint8_t* report,
                                    size_t size) {
            // Byte 1 holds the command, so a shorter report has nothing to log.
            if (direction == 'o' && size > 1) {
                outputs.push_back({d, report[1]});
            }
        };
    }
    void TearDown() override {
        // In reverse order of creation, and before the base fixture takes down what both were
        // built on.
        transfer.reset();
        keyboard.reset();
        DeviceFixture::TearDown();
    }

    QString StorageFolder() const { return dataDir.path() + QStringLiteral("/simulated/"); }

    // The keyboard's command interface and its bootloader on one firmware.
    void PlugKeyboard() {
        keyboardFirmware =
            std::make_shared<TVirtualFirmware>(QStringLiteral("QK408RB"), SimIds::KEYBOARD_VERSION);
        keyboardFirmware->SetStorageFolder(StorageFolder());
        auto keyboardModel = CreateVirtualKeyboardOn(keyboardFirmware);
        keyboardInterface = keyboardModel.get();
        Plug(std::move(keyboardModel));
        PlugBootloader();
    }
    void PlugBootloader() {
        auto model = CreateVirtualBootloaderOn(keyboardFirmware);
        bootloader = model.get();
        // A restart brings the keyboard back through a replug, which needs the keyboardInterface
        // that PlugKeyboard has set.
        bootloader->onRestart = [this] {
            keyboardInterface->RequestReplug();
        };
        bootloaderDevice = Plug(std::move(model));
    }

    // Power off and on: every interface of the device leaves the bus, and the device comes back
    // from the firmware it stored, as its command interface when the image is whole and as its
    // bootloader or programming interface otherwise.
    void PowerCycleKeyboard() {
        for (const char* name : {"QK408RB", "QK408RB-bootloader"}) {
            while (TEmulatedHidDevice* d = backend->Find(QLatin1String(name))) {
                Unplug(d);
            }
        }
        PlugKeyboard();
    }
    void PowerCycleMouse() {
        while (TEmulatedHidDevice* d = backend->Find(QStringLiteral("PV21HK5"))) {
            Unplug(d);
        }
        Plug(std::make_unique<TVirtualMouse>());
    }
    // Cuts the power once the output report that `when` picks has been sent: the device leaves
    // the bus (from the event loop, as a real unplug arrives) and stays away until a power
    // cycle.
    void CutPowerWhen(std::function<bool(const uint8_t* report, size_t size)> when) {
        controller.OnTrace = [this, when = std::move(when),
                              cut = false](THidDevice*, char direction, const uint8_t* report,
                                           size_t size) mutable {
            if (cut || direction != 'o' || !when(report, size)) {
                return;
            }
            cut = true;
            QMetaObject::invokeMethod(
                backend,
                [this] {
                    for (const char* name : {"QK408RB", "QK408RB-bootloader", "PV21HK5"}) {
                        while (TEmulatedHidDevice* d = backend->Find(QLatin1String(name))) {
                            backend->Unplug(d);
                        }
                    }
                },
                Qt::QueuedConnection);
        };
    }

    // A keyboard image of the given version with a whole header.
    static TFirmwareImage KeyboardImage(uint16_t version, uint8_t seed = 5) {
        TFirmwareImage image = PatternImage(0x8000, 0xEFFF, seed);
        PutBootloaderHeader(image, QByteArrayLiteral("Quelt ( 0x3938, 0x1149)"), version);
        return image;
    }
    // A mouse image of the given version in the programmable area.
    static TFirmwareImage MouseImage(uint16_t version, uint8_t seed = 9) {
        TFirmwareImage image = PatternImage(0xC000, 0xF7FF, seed);
        // Low byte first: 0x0107 is stored as 07 01. The sum is taken last because it has to cover
        // these two bytes.
        image.bytes[TVirtualMouse::VERSION_ADDRESS] = static_cast<uint8_t>(version & 0xFF);
        image.bytes[TVirtualMouse::VERSION_ADDRESS + 1] = static_cast<uint8_t>(version >> 8);
        image.ComputeSum();
        return image;
    }

    // A negative command counts every logged report to the device.
    int OutputsTo(THidDevice* device, int command) const {
        return static_cast<int>(std::count_if(outputs.begin(), outputs.end(), [&](const auto& o) {
            return o.first == device && (command < 0 || o.second == command);
        }));
    }

    std::unique_ptr<TClassDeviceQK408RB> keyboard;
    std::unique_ptr<TFirmwareTransfer> transfer;
    std::shared_ptr<TVirtualFirmware> keyboardFirmware;
    TVirtualDevice* keyboardInterface = nullptr;
    TVirtualBootloader* bootloader = nullptr;
    TEmulatedHidDevice* bootloaderDevice = nullptr;
    std::vector<std::pair<THidDevice*, uint8_t>> outputs;
    TRecordedProgress progress;
};

} // namespace kavix::test
