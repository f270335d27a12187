#pragma once

#include "update/FirmwareProtocol.h"
#include "update/FirmwareTransfer.h"

#include <array>
#include <functional>

namespace kavix {

// Announces a transfer to the shell for as long as it lives.
class TUpdateScope {
public:
    explicit TUpdateScope(const TFirmwareTransfer& transfer) : transfer(transfer) {
        if (transfer.onUpdateStarted) {
            transfer.onUpdateStarted();
        }
    }
    ~TUpdateScope() {
        if (transfer.onUpdateEnded) {
            transfer.onUpdateEnded();
        }
    }
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
    const TFirmwareTransfer& transfer;
};

// The shared state of one transfer, and the waits both methods use.
struct TFirmwareTransfer::TState {
    explicit TState(THidController& c) : controller(c) {}

    THidController& controller;
    TClassDevice* updateDevice = nullptr;
    TTransferProgress* progress = nullptr;
    THidDevice* bootloader = nullptr;
    THidDevice* isp = nullptr;
    bool expectIsp = false;
    std::array<uint8_t, TFirmwareImage::SIZE> source{};
    std::array<uint8_t, TFirmwareImage::SIZE> writeEcho{};
    std::array<uint8_t, TFirmwareImage::SIZE> readBack{};
    uint16_t requestAddress = 0;
    uint8_t requestLength = 0;
    int replyCommand = -1;
    int replyStatus = 0;
    int replyVerdict = 0;
    int fillerCount = 0;
    bool calibrating = false;
    bool ispReplied = false;
    std::array<uint8_t, Isp::REPLY_SIZE> ispReply{};
    int lastStatus = 0;
    int packets = 0;
    int fillersSent = 0; // of packets: fillers, which are written without a reply to wait for
    uint32_t replyTimeoutMs = 3000;
    uint32_t ispAppearMs = 10000;
    uint32_t restartWaitMs = 30000;

    void Show(int status);
    void SetRange(int minimum, int maximum, int value);
    void SetValue(int value);
    void Advance(int delta);
    void ToMaximum();
    // Pumps events until done answers true, the program terminates or the time passes; true
    // when done answered true.
    static bool WaitUntil(uint32_t limitMs, const std::function<bool()>& done);
    // Whether the image and its version are ones the update device's method can write and
    // verify and its model supports: checked before anything is sent.
    bool Accepts(const TFirmwareImage& image, uint16_t version) const;
    // Whether the update device is back and reports the version.
    bool RunsVersion(uint16_t version) const;

    // Bootloader (BootloaderTransfer.cpp).
    int SendBootloader(uint8_t command, uint16_t address, const uint8_t* data, uint8_t length);
    int EnterBootloader();
    bool EraseBootloader();
    bool WriteBootloader();
    bool VerifyBootloader();
    bool RestartBootloader();
    void TakeBootloaderReply(const uint8_t* data);

    // Programming interface (IspTransfer.cpp).
    bool SendIsp(uint8_t command, uint16_t address, const uint8_t* data, uint8_t count);
    bool WriteRegister(uint16_t reg, uint16_t value);
    // Both false when the interface stopped answering: a few packets in a row without reply.
    bool IspErase();
    bool IspProgram();
    bool IspAnswering() const { return missedReplies < Isp::MISSED_REPLIES_LIMIT; }
    // Packets in a row that went without reply.
    int missedReplies = 0;
    bool IspVerify();
    bool IspRestart();
};

} // namespace kavix
