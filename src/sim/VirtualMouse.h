#pragma once

#include "sim/VirtualFirmware.h"
#include "sim/VirtualMemoryDevice.h"

#include <array>
#include <bitset>
#include <optional>
#include <vector>

namespace kavix {

// An emulated PV21HK5 with memory: a 50-byte settings image at 0xBE00 and a 4096-byte button
// image at 0xC000 (eight 512-byte blocks), which it keeps in "PV21HK5.mem" in its storage
// folder between runs. It answers the seven commands with the same code, takes the live
// settings feature report (0x20) and the keep-alive (0x3F). Out of the box it holds the factory
// settings and buttons with valid checksums.
class TVirtualMouse : public TVirtualMemoryDevice {
public:
    static constexpr uint16_t SETTINGS_ADDRESS = 0xBE00;
    static constexpr int SETTINGS_SIZE = 50;
    static constexpr uint16_t BUTTONS_ADDRESS = 0xC000;
    static constexpr int BUTTONS_SIZE = 4096;
    static constexpr int BLOCK_SIZE = 512;
    static constexpr int MEMORY_SIZE = SETTINGS_SIZE + BUTTONS_SIZE;

    TVirtualMouse();

    void SetStorageFolder(const QString& folder) override;
    bool OnFeatureReport(const uint8_t* report, size_t size) override;

    // Reading three indexed strings in a fixed order switches the mouse into its controller's
    // programming interface (another USB identity, 36-byte unnumbered reports): flash
    // registers, page erase, 32-byte programming and reads of 0xC000-0xF7FF, and restart. It
    // comes back as the mouse, with the version at 0xF7FE of its flash, once every erased page
    // has been programmed again; until then it stays in the programming interface, in later
    // runs too.
    static const uint8_t ISP_STRINGS[3];
    static const uint16_t ISP_WRITE_ENABLE;
    static constexpr uint16_t VERSION_ADDRESS = 0xF7FE;
    bool ReadString(uint8_t index, QString& text) override;
    std::vector<uint8_t> ReportDescriptor() const override;
    THidAttributes Attributes() const override;
    QString ProductName() const override;
    void OnOutputReport(const uint8_t* report, size_t size) override;
    bool InProgrammingInterface() const { return ispMode; }
    // Test hook: the programming interface takes this many more packets, then hangs and takes
    // nothing more (-1: never).
    int ispHangAfter = -1;
    const TVirtualFirmware& Firmware() const { return firmware; }

    // The settings shown live (48 bytes), while a live report is in force.
    const std::optional<std::array<uint8_t, 48>>& LiveSettings() const { return live; }
    // Counts of the seven commands taken, by code (index 0 unused).
    std::array<int, 8> CommandCounts() const;

    // --- test hooks ---
    // Breaks the stored checksum of the settings image (block -1) or of button block 0-7.
    void DamageChecksum(int block);
    // Stores a block and its checksum as given, byte for byte (button b, 512 bytes).
    void SetButtonBlock(int block, const uint8_t* bytes);
    // As a press of the mouse's own buttons would: changes the stored value, keeps the checksum
    // valid and sends an unsolicited status report.
    void PressDpiLevel(uint8_t level);
    void PressPollingRate(uint8_t code);
    // Resets the memory to the factory contents.
    void FactoryReset();

    // Seals a 512-byte block or the settings image with the mouse's checksum.
    static void SealBlock(uint8_t* block);
    static void SealSettings(uint8_t* settings);

protected:
    void AnswerCommand(uint8_t command, uint16_t parameter, const uint8_t* data,
                       uint8_t length) override;

private:
    void SendStatus();
    void WriteMemory(uint16_t address, const uint8_t* data, uint8_t length, bool settings);
    void EraseBlock(uint16_t address);
    void OnIspReport(const uint8_t* report, size_t size);
    std::optional<std::array<uint8_t, 48>> live;
    TVirtualFirmware firmware;
    bool ispMode = false;
    std::vector<uint8_t> stringReads;
    uint16_t ispProtection = 0;
    uint16_t ispOperation = 0;
    uint32_t ispTarget = 0;
    // 32-byte units erased and not yet programmed again.
    std::bitset<0x3800 / 32> unitsPending;
};

} // namespace kavix
