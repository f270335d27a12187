#pragma once

#include "sim/VirtualModels.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kavix {

// An emulated QK408RB with memory: a 21-byte settings image at 0x0000 and a 3840-byte button
// image at 0x0300 (fifteen 256-byte key blocks), which it keeps in "QK408RB.mem" in its storage
// folder between runs. It answers its commands with the same code; its status reply carries the
// settings block. A preview (0x21 … 0x22) shows the settings written meanwhile without storing
// them, until 0x23 or the next write sequence. Out of the box it holds the factory settings and
// keys with valid checksums.
class TVirtualKeyboard : public TVirtualEchoDevice {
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
    ~TVirtualKeyboard() override;

    void SetStorageFolder(const QString& folder) override;

    // The memory: settings image first, then the button image.
    const std::array<uint8_t, MEMORY_SIZE>& Memory() const { return memory; }
    uint8_t* Settings() { return memory.data(); }
    uint8_t* Buttons() { return memory.data() + SETTINGS_SIZE; }
    uint8_t* Block(int key) { return Buttons() + BLOCK_SIZE * key; }
    // The settings image shown while a preview is in force.
    const std::optional<std::array<uint8_t, SETTINGS_SIZE>>& Shown() const { return shown; }
    // Counts of the commands taken, by code.
    int CommandCount(uint8_t code) const;
    void ClearCommandCounts() { commandCounts.clear(); }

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
    // Runs when the keyboard takes a command, before it answers (the command's code).
    std::function<void(uint8_t command)> onCommandTaken;
    // Holds back the answer to the next command with this code until ReleaseHeldAnswer.
    void HoldAnswerTo(uint8_t command) { holdCommand = command; }
    bool HasHeldAnswer() const { return held.has_value(); }
    void ReleaseHeldAnswer();
    // Resets the memory to the factory contents.
    void FactoryReset();

    // Seals a 256-byte key block or the settings image with the keyboard's checksum.
    static void SealBlock(uint8_t* block);
    static void SealSettings(uint8_t* settings);

protected:
    void OnCommand(uint8_t command, uint16_t parameter, const uint8_t* data,
                   uint8_t length) override;

private:
    void SendStatus();
    void ReadMemory(uint16_t address, uint8_t length);
    void WriteMemory(uint16_t address, const uint8_t* data, uint8_t length, bool settings);
    QString StorageFile() const;
    void Persist();

    std::array<uint8_t, MEMORY_SIZE> memory{};
    std::optional<std::array<uint8_t, SETTINGS_SIZE>> shown;
    bool previewing = false; // between 0x21 and 0x22: settings writes go to the shown copy
    std::map<uint8_t, int> commandCounts;
    bool dirty = false;
    struct THeldCommand {
        uint8_t command;
        uint16_t parameter;
        std::vector<uint8_t> data;
    };
    int holdCommand = -1;
    std::optional<THeldCommand> held;
};

} // namespace kavix
