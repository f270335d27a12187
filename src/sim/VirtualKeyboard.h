#pragma once

#include "sim/VirtualMemoryDevice.h"

#include <array>
#include <optional>
#include <vector>

namespace kavix {

// An emulated QK408RB with memory: a 21-byte settings image at 0x0000 and a 3840-byte button
// image at 0x0300 (fifteen 256-byte key blocks), which it keeps in "QK408RB.mem" in its storage
// folder between runs. It answers its commands with the same code; its status reply carries the
// settings block. A preview (0x21 … 0x22) shows the settings written meanwhile without storing
// them, until 0x23 or the next write sequence. Out of the box it holds the factory settings and
// keys with valid checksums.
class TVirtualKeyboard : public TVirtualMemoryDevice {
public:
    static constexpr uint16_t SETTINGS_ADDRESS = 0x0000;
    static constexpr int SETTINGS_SIZE = 21;
    static constexpr int SETTINGS_BLOCK = 19;
    static constexpr uint16_t BUTTONS_ADDRESS = 0x0300;
    static constexpr int BUTTONS_SIZE = 3840;
    static constexpr int BLOCK_SIZE = 256;
    static constexpr int KEY_COUNT = 15;
    static constexpr int MEMORY_SIZE = SETTINGS_SIZE + BUTTONS_SIZE;
    // Settings block offsets the firmware itself changes.
    static constexpr int SETTING_MACRO_LAYER = 15;

    TVirtualKeyboard();

    uint8_t* Block(int key) { return Buttons() + BLOCK_SIZE * key; }
    // The settings image shown while a preview is in force.
    const std::optional<std::array<uint8_t, SETTINGS_SIZE>>& Shown() const { return shown; }

    // --- test hooks ---
    // As a press of the keyboard's M key: the layer byte changes, the checksum stays valid and
    // an unsolicited status report goes out.
    void PressMacroLayer(uint8_t layer);
    // Changes a settings byte on the keyboard's side (resealed), without telling the host.
    void ChangeSetting(int offset, uint8_t value);
    // Tells the host that the memory changed (notification 0x72).
    void NotifyMemoryChanged();
    // Breaks the stored checksum of the settings image (key -1) or of key block 0-14.
    void DamageChecksum(int key);
    // Resets the memory to the factory contents.
    void FactoryReset();

    // Seals a 256-byte key block or the settings image with the keyboard's checksum.
    static void SealBlock(uint8_t* block);
    static void SealSettings(uint8_t* settings);

protected:
    void AnswerCommand(uint8_t command, uint16_t parameter, const uint8_t* data,
                       uint8_t length) override;

private:
    void SendStatus();
    void WriteMemory(uint16_t address, const uint8_t* data, uint8_t length, bool settings);

    std::optional<std::array<uint8_t, SETTINGS_SIZE>> shown;
    bool previewing = false; // between 0x21 and 0x22: settings writes go to the shown copy
};

} // namespace kavix
