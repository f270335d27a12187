#include "device/ClassDevice.h"
#include "hid/HidController.h"
#include "update/TransferState.h"
#include "util/Application.h"

#include <QString>
#include <algorithm>
#include <cstring>

namespace kavix {
namespace {

using namespace Isp;

constexpr uint32_t PROGRESS_STEP = 1024;

// Keeps the low 16 bits of the byte sum: 300 bytes of 0xFF add up to 76500, which gives 76500 -
// 65536 = 10964.
uint16_t Sum16(const uint8_t* bytes, size_t count) {
    uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i) {
        sum += bytes[i];
    }
    return static_cast<uint16_t>(sum);
}

} // namespace

bool TFirmwareTransfer::TState::SendIsp(uint8_t command, uint16_t address, const uint8_t* data,
                                        uint8_t count) {
    if (isp == nullptr) {
        return false;
    }
    uint8_t packet[REPORT_LENGTH] = {};
    packet[PACKET_COMMAND] = command;
    packet[PACKET_ADDRESS] = static_cast<uint8_t>(address & 0xFF);
    packet[PACKET_ADDRESS + 1] = static_cast<uint8_t>(address >> 8);
    packet[PACKET_COUNT] = count;
    if (data != nullptr) {
        std::memcpy(packet + PACKET_DATA, data, std::min<size_t>(count, UNIT));
    }
    ispReplied = false;
    size_t written = 0;
    ++packets;
    if (!isp->WriteFile(packet, sizeof(packet), written) || written != sizeof(packet)) {
        ++missedReplies;
        return false;
    }
    const bool replied =
        WaitUntil(replyTimeoutMs,
                  [&] { return ispReplied || isp == nullptr || !IsHidDevicePresent(isp); }) &&
        ispReplied;
    missedReplies = replied ? 0 : missedReplies + 1;
    return replied;
}

bool TFirmwareTransfer::TState::WriteRegister(uint16_t reg, uint16_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
    return SendIsp(CMD_WRITE_REGISTER, reg, bytes, 2);
}

namespace {
// The controller takes the target's high byte with 0x40 added.
uint16_t TargetValue(uint32_t address) {
    // With the offset of 0x40, address 0x1234 becomes 0x5234. The high byte wraps within 8 bits,
    // so 0xC000 becomes 0x0000.
    return static_cast<uint16_t>((address & 0xFF) |
                                 ((((address >> 8) + TARGET_HIGH_OFFSET) & 0xFF) << 8));
}
} // namespace

// A single missing reply is no error (the controller may drop one), but an interface that has
// stopped answering ends the step instead of sending the rest into the void, 3 s a packet.
bool TFirmwareTransfer::TState::IspErase() {
    for (uint32_t page = FLASH_FIRST; page < FLASH_END && IspAnswering(); page += PAGE) {
        WriteRegister(REG_PROTECTION, DeviceSecrets::ISP_WRITE_ENABLE);
        WriteRegister(REG_OPERATION, OP_PAGE_ERASE);
        WriteRegister(REG_TARGET, TargetValue(page));
        SendIsp(CMD_START, 0, nullptr, 0);
        WriteRegister(REG_PROTECTION, 0x0000);
        if ((page + PAGE - FLASH_FIRST) % PROGRESS_STEP == 0) {
            Advance(PROGRESS_STEP);
        }
    }
    return IspAnswering();
}

bool TFirmwareTransfer::TState::IspProgram() {
    WriteRegister(REG_PROTECTION, DeviceSecrets::ISP_WRITE_ENABLE);
    WriteRegister(REG_OPERATION, OP_PROGRAM);
    for (uint32_t at = FLASH_FIRST; at < FLASH_END && IspAnswering(); at += UNIT) {
        WriteRegister(REG_TARGET, TargetValue(at));
        SendIsp(CMD_WRITE_REGISTER, REG_DATA, source.data() + at, UNIT);
        if ((at + UNIT - FLASH_FIRST) % PROGRESS_STEP == 0) {
            Advance(PROGRESS_STEP);
        }
    }
    WriteRegister(REG_PROTECTION, 0x0000);
    return IspAnswering();
}

bool TFirmwareTransfer::TState::IspVerify() {
    // Bytes outside the programmable area are not read and stay 0xFF, so the sums can agree only
    // if the image's bytes there add up as 0xFF filler would.
    readBack.fill(0xFF);
    SetRange(0, FLASH_END - FLASH_FIRST, 0);
    for (uint32_t at = FLASH_FIRST; at < FLASH_END; at += UNIT) {
        if (!SendIsp(CMD_READ, static_cast<uint16_t>(at), nullptr, UNIT)) {
            return false;
        }
        std::memcpy(readBack.data() + at, ispReply.data() + REPLY_DATA, UNIT);
        if ((at + UNIT - FLASH_FIRST) % PROGRESS_STEP == 0) {
            Advance(PROGRESS_STEP);
        }
    }
    // The sums cover the whole address space, so an image with data outside the programmable
    // area never passes; the programmed area must also match byte for byte.
    const bool valid =
        Sum16(readBack.data(), readBack.size()) == Sum16(source.data(), source.size()) &&
        std::memcmp(readBack.data() + FLASH_FIRST, source.data() + FLASH_FIRST,
                    FLASH_END - FLASH_FIRST) == 0;
    ToMaximum();
    return valid;
}

// Waits for the programming interface to go before waiting for the normal device to return. Each
// wait has the full limit, so with 30000 ms the two can take 60 seconds.
bool TFirmwareTransfer::TState::IspRestart() {
    SendIsp(CMD_RESTART, 0, nullptr, 0);
    TClassDevice* owner = updateDevice;
    WaitUntil(restartWaitMs, [&] { return isp == nullptr; });
    WaitUntil(restartWaitMs, [&] { return owner->IsPresent(); });
    // Asks again instead of using the wait's result, which is false on termination even if the
    // device is back.
    return owner->IsPresent();
}

bool TFirmwareTransfer::FlashThroughIsp(TClassDevice& device, const TFirmwareImage& image,
                                        uint16_t version, TTransferProgress* progress) {
    if (!Begin(device, image, version, progress)) {
        return false;
    }
    const TUpdateScope scope(*this);
    std::copy(image.bytes.begin(), image.bytes.end(), s->source.begin());
    s->Show(FirmwareStatus::INITIALISING);
    s->controller.CheckIn(s->isp);
    if (device.IsPresent()) {
        s->expectIsp = true;
        for (uint8_t index : DeviceSecrets::ISP_STRING_INDICES) {
            QString ignored;
            if (device.Device() != nullptr) {
                device.Device()->ReadIndexedString(index, ignored);
            }
        }
        TState::WaitUntil(ispAppearMs, [this] { return s->isp != nullptr; });
        s->expectIsp = false;
    } else {
        // A device left in its programming interface by an interrupted update takes the
        // image again.
        s->isp = s->controller.CheckOutByCallback(&MatchIspInterface);
    }
    bool ok = false;
    if (s->isp == nullptr) {
        s->Show(FirmwareStatus::INIT_FAILED);
    } else {
        s->Show(FirmwareStatus::WRITING);
        s->SetRange(0, static_cast<int>(2 * (Isp::FLASH_END - Isp::FLASH_FIRST)), 0);
        if (!s->IspErase() || !s->IspProgram()) {
            // The device stays in its programming interface, where a later update finds it.
            s->Show(FirmwareStatus::WRITE_FAILED);
        } else {
            s->ToMaximum();
            s->Show(FirmwareStatus::VERIFYING);
            if (!s->IspVerify()) {
                s->Show(FirmwareStatus::VERIFY_FAILED);
                s->IspRestart();
            } else {
                s->Show(FirmwareStatus::REBOOTING);
                if (!s->IspRestart()) {
                    s->Show(FirmwareStatus::RESTART_FAILED);
                } else if (!s->RunsVersion(version)) {
                    s->Show(FirmwareStatus::WRONG_VERSION);
                } else {
                    ok = true;
                    s->Show(FirmwareStatus::SUCCEEDED);
                }
            }
        }
    }
    s->controller.CheckIn(s->isp);
    s->progress = nullptr;
    s->updateDevice = nullptr;
    return ok;
}

} // namespace kavix
