#pragma once

#include "sim/VirtualModels.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kavix {

// Where a model keeps its two images: the settings image and the button image, each at its
// address. The memory holds them in that order.
struct TVirtualMemoryMap {
    uint16_t settingsAddress;
    int settingsSize;
    uint16_t buttonsAddress;
    int buttonsSize;
};

// An emulated device with memory, which it keeps in "MODEL.mem" in its storage folder between
// runs (a file of another size is not its memory and is left alone). It counts the commands it
// takes, runs a test's hook on each, and can hold back the answer to one command.
class TVirtualMemoryDevice : public TVirtualEchoDevice {
public:
    // Commands and replies carry at most this many data bytes.
    static constexpr int MAX_CHUNK = 59;

    TVirtualMemoryDevice(TVirtualIdentity identity, std::vector<uint8_t> descriptor,
                         const TVirtualMemoryMap& map);
    ~TVirtualMemoryDevice() override;

    void SetStorageFolder(const QString& folder) override;

    // The memory: settings image first, then the button image.
    const std::vector<uint8_t>& Memory() const { return memory; }
    uint8_t* Settings() { return memory.data(); }
    uint8_t* Buttons() { return memory.data() + map.settingsSize; }
    // Counts of the commands taken, by code.
    int CommandCount(uint8_t code) const;
    void ClearCommandCounts() { commandCounts.clear(); }

    // --- test hooks ---
    // Runs when the device takes a command, before it answers (the command's code): a test
    // presses the device's own buttons there, so the status report goes out ahead of the answer.
    std::function<void(uint8_t command)> onCommandTaken;
    // Runs once the device has answered a command it took (the command's code): a report a test
    // sends there goes out right behind the answer.
    std::function<void(uint8_t command)> onCommandAnswered;
    // Holds back the answer to the next command with this code until ReleaseHeldAnswer, which
    // carries the command out and answers it.
    void HoldAnswerTo(uint8_t command) { holdCommand = command; }
    bool HasHeldAnswer() const { return held.has_value(); }
    void ReleaseHeldAnswer();

    static void PutLe16(uint8_t* at, uint16_t value);

protected:
    // Holds back, counts and hooks the command, then has the model answer it.
    void OnCommand(uint8_t command, uint16_t parameter, const uint8_t* data,
                   uint8_t length) override;
    // The model's answer to a command it took.
    virtual void AnswerCommand(uint8_t command, uint16_t parameter, const uint8_t* data,
                               uint8_t length) = 0;
    // Answers a read of up to 59 bytes with the command's code; unmapped memory reads as FF.
    void ReplyRead(uint8_t command, uint16_t address, uint8_t length);
    // Writes up to 59 bytes into an image at base of the given size; writes outside it are
    // dropped. The number of bytes written.
    static int WriteImage(uint8_t* image, int base, int size, uint16_t address, const uint8_t* data,
                          uint8_t length);
    // Stores the memory when it changed since it was last stored.
    void Persist();
    // The checksum after the first checked bytes: their sum on the seed 0x8032, little-endian.
    static void SealChecked(uint8_t* data, int checked);

    bool dirty = false;

private:
    QString StorageFile() const;

    TVirtualMemoryMap map;
    std::vector<uint8_t> memory;
    std::map<uint8_t, int> commandCounts;
    struct THeldCommand {
        uint8_t command;
        uint16_t parameter;
        std::vector<uint8_t> data;
    };
    int holdCommand = -1;
    std::optional<THeldCommand> held;
};

} // namespace kavix
