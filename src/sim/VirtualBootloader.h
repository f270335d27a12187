#pragma once

#include "hid/emulated/VirtualDevice.h"
#include "sim/VirtualFirmware.h"

#include <functional>
#include <memory>

namespace kavix {

class TEmulatedHidBackend;

// The keyboard's bootloader interface, beside its command interface, on the same firmware. It
// takes the entry and unlock feature reports, then 64-byte command packets with id 5: initialise,
// erase a 4 KiB block, write with echo, read and compare, restart, and the filler packets it
// ignores. It protects its own area below 0x8000. On restart every interface of the device
// enumerates again; a broken image leaves the bootloader alone on the bus.
class TVirtualBootloader : public TVirtualDevice {
public:
    // The bootloader's own values: what it expects before it takes commands, and where the
    // image carries its identification and version.
    static const uint8_t ENTRY[8];
    static const uint8_t UNLOCK[8][8];

    TVirtualBootloader(std::shared_ptr<TVirtualFirmware> firmware, THidAttributes attributes,
                       QByteArray identification);

    std::vector<uint8_t> ReportDescriptor() const override;
    THidAttributes Attributes() const override { return attributes; }
    QString ProductName() const override { return QStringLiteral("Kavix Bootloader"); }
    QString Name() const override { return QStringLiteral("QK408RB-bootloader"); }
    void OnOutputReport(const uint8_t* report, size_t size) override;
    bool OnFeatureReport(const uint8_t* report, size_t size) override;

    // --- test hooks ---
    // Refuses the unlock report with this number (0-7), once.
    int refuseUnlock = -1;
    // Runs on restart, for the interfaces beside the bootloader: they enumerate again.
    std::function<void()> onRestart;
    // Changes the next reply before its checksum is computed (another address or length), once.
    std::function<void(std::vector<uint8_t>& reply)> alterNextReply;
    // Runs before a read-and-compare is answered (a test changes the flash there).
    std::function<void(uint16_t address)> onRead;
    int packetsTaken = 0;
    // Takes this many more packets, then hangs: it answers and does nothing more (-1: never).
    int hangAfter = -1;

private:
    void Answer(uint8_t command, uint8_t status, uint16_t address, const uint8_t* data,
                uint8_t length);
    // Boots the image when its header and checksum are whole, and takes the version it names.
    void CheckImage();

    std::shared_ptr<TVirtualFirmware> firmware;
    THidAttributes attributes;
    QByteArray identification;
    int unlockStep = -1; // -1: no entry report yet; 8: unlocked
    bool initialised = false;
};

// The keyboard's command interface as an echo device that runs the shared firmware: it reports
// the firmware's version and is on the bus only while the image is whole.
std::unique_ptr<TVirtualDevice> CreateVirtualKeyboardOn(std::shared_ptr<TVirtualFirmware> firmware);
std::unique_ptr<TVirtualBootloader>
CreateVirtualBootloaderOn(std::shared_ptr<TVirtualFirmware> firmware);

// Plugs the emulated device of a model code or alias, as CreateVirtualDevice names them; the
// keyboard comes with its bootloader interface beside it, on one firmware kept in the storage
// folder. False for an unknown name.
bool PlugVirtualModel(TEmulatedHidBackend& backend, const QString& name,
                      const QString& storageFolder);

} // namespace kavix
