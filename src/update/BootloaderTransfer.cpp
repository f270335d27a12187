#include "device/ClassDevice.h"
#include "hid/HidController.h"
#include "update/TransferState.h"
#include "util/Application.h"
#include "util/Tick.h"

#include <algorithm>
#include <cstring>

namespace kavix {
namespace {

using namespace Bootloader;

// One budget for entering, erasing, writing and verifying together: a first entry that fails
// leaves four attempts for everything else.
constexpr int ATTEMPTS = 5;
constexpr int RESTART_TRIES = 5;
constexpr uint32_t RESTART_PAUSE_MS = 10;
constexpr int CALIBRATION_READS = 10;
constexpr int MAX_FILLERS = 3;
constexpr uint32_t PROGRESS_STEP = 1024;

// Adds modulo 256, so 0xF0 and 0x20 give 0x10. The start value lets a sum include a byte that is
// not in the buffer.
uint8_t Sum(const uint8_t* bytes, size_t count, uint8_t start = 0) {
    uint8_t sum = start;
    for (size_t i = 0; i < count; ++i) {
        sum = static_cast<uint8_t>(sum + bytes[i]);
    }
    return sum;
}

uint16_t Le16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

} // namespace

void TFirmwareTransfer::TState::TakeBootloaderReply(const uint8_t* data) {
    replyCommand = data[REPLY_COMMAND];
    replyStatus = data[REPLY_STATUS];
    const uint16_t address = Le16(data + REPLY_ADDRESS);
    const uint8_t length = data[REPLY_LENGTH];
    // Guards both copies below: a reply for address 0xFFF0 with 57 bytes would end at 65577, past
    // the 65536 bytes of an image, and is not stored.
    const bool fits = length <= MAX_DATA && address + length <= TFirmwareImage::SIZE;
    if (replyCommand == CMD_WRITE && fits) {
        std::memcpy(writeEcho.data() + address, data + REPLY_DATA, length);
    }
    // Calibration reads are only timed, so their bytes stay out of the read-back array.
    if (!calibrating && replyCommand == CMD_READ && fits) {
        std::memcpy(readBack.data() + address, data + REPLY_DATA, length);
    }
    // The reply lacks its report id but the sum counts it, hence the start value. Address and
    // length must also match the pending request, so a late answer for another address is turned
    // down even when its sum is right.
    const bool sumOk = Sum(data, REPLY_CHECKSUM, REPORT_ID) == data[REPLY_CHECKSUM];
    replyVerdict = sumOk && address == requestAddress && length == requestLength ? 1 : -1;
}

int TFirmwareTransfer::TState::SendBootloader(uint8_t command, uint16_t address,
                                              const uint8_t* data, uint8_t length) {
    if (bootloader == nullptr) {
        return -1;
    }
    length = std::min<uint8_t>(length, MAX_DATA);
    replyCommand = -1;
    replyVerdict = 0;
    requestAddress = address;
    requestLength = length;
    uint8_t packet[REPORT_LENGTH] = {};
    packet[0] = REPORT_ID;
    packet[PACKET_COMMAND] = command;
    packet[PACKET_RESTART_MARK] = command == CMD_RESTART ? RESTART_MARK : 0;
    packet[PACKET_ADDRESS] = static_cast<uint8_t>(address & 0xFF);
    packet[PACKET_ADDRESS + 1] = static_cast<uint8_t>(address >> 8);
    packet[PACKET_LENGTH] = length;
    if (data != nullptr && length > 0) {
        std::memcpy(packet + PACKET_DATA, data, length);
    }
    packet[PACKET_CHECKSUM] = Sum(packet, PACKET_CHECKSUM);
    size_t written = 0;
    ++packets;
    if (!bootloader->WriteFile(packet, sizeof(packet), written) || written != sizeof(packet)) {
        return -1;
    }
    if (command == CMD_RESTART) {
        return 0; // the device restarts without answering
    }
    for (int i = 0; i < fillerCount; ++i) {
        uint8_t filler[REPORT_LENGTH];
        std::memcpy(filler, packet, sizeof(filler));
        filler[PACKET_COMMAND] = CMD_FILLER;
        filler[PACKET_CHECKSUM] = Sum(filler, PACKET_CHECKSUM);
        ++packets;
        ++fillersSent;
        bootloader->WriteFile(filler, sizeof(filler), written);
    }
    bool gone = false;
    const bool answered = WaitUntil(replyTimeoutMs, [&] {
        gone = bootloader == nullptr || !IsHidDevicePresent(bootloader);
        return gone || replyCommand == command || replyVerdict != 0;
    });
    if (!answered || gone || replyVerdict < 0 || replyCommand != command) {
        return -1;
    }
    return replyStatus;
}

int TFirmwareTransfer::TState::EnterBootloader() {
    if (bootloader == nullptr ||
        !bootloader->SetFeature(DeviceSecrets::BOOTLOADER_ENTRY, FEATURE_SIZE)) {
        return STATUS_INIT_FAILED;
    }
    for (const auto& unlock : DeviceSecrets::BOOTLOADER_UNLOCK) {
        if (!bootloader->SetFeature(unlock, FEATURE_SIZE)) {
            return STATUS_INIT_FAILED;
        }
    }
    fillerCount = 0;
    calibrating = true;
    const int status = SendBootloader(CMD_INITIALISE, 0, nullptr, 0);
    if (status == STATUS_OK) {
        // Some hosts hold back the last report until another follows: time ten reads with 0-3
        // filler packets each and keep the fastest count that works.
        int best = -1;
        uint32_t bestTime = 0;
        for (int count = 0; count <= MAX_FILLERS; ++count) {
            fillerCount = count;
            const uint32_t start = GetTickCount();
            bool ok = true;
            for (int i = 0; i < CALIBRATION_READS && ok; ++i) {
                // Any answered status passes, not just STATUS_OK, since flash that still differs
                // from the image says nothing about speed. One unanswered read rules the count
                // out.
                ok = SendBootloader(CMD_READ, FLASH_START, source.data() + FLASH_START, 1) >= 0;
            }
            const uint32_t took = GetTickCount() - start;
            // On equal times the smaller filler count stays.
            if (ok && (best < 0 || took < bestTime)) {
                best = count;
                bestTime = took;
            }
        }
        // If no count worked, best is still -1 and fillers are turned off; the entry itself still
        // succeeds.
        fillerCount = std::max(best, 0);
    }
    calibrating = false;
    return status;
}

bool TFirmwareTransfer::TState::EraseBootloader() {
    // Seven blocks, starting at 0x8000 and ending with the one at 0xE000.
    for (uint32_t offset = 0; offset < FLASH_SIZE; offset += ERASE_BLOCK) {
        if (SendBootloader(CMD_ERASE, static_cast<uint16_t>(FLASH_START + offset), nullptr, 0) !=
            STATUS_OK) {
            return false;
        }
    }
    return true;
}

bool TFirmwareTransfer::TState::WriteBootloader() {
    SetRange(0, FLASH_SIZE, 0);
    for (uint32_t offset = 0; offset < FLASH_SIZE;) {
        // 28672 bytes make 503 packets of 57 and a last one of a single byte.
        const uint32_t n = std::min<uint32_t>(FLASH_SIZE - offset, MAX_DATA);
        const uint32_t address = FLASH_START + offset;
        // An echo left from an earlier packet must never pass for this one.
        for (uint32_t i = 0; i < n; ++i) {
            writeEcho[address + i] = static_cast<uint8_t>(~source[address + i]);
        }
        if (SendBootloader(CMD_WRITE, static_cast<uint16_t>(address), source.data() + address,
                           static_cast<uint8_t>(n)) != STATUS_OK ||
            std::memcmp(writeEcho.data() + address, source.data() + address, n) != 0) {
            return false;
        }
        // Reports only when a packet crosses a multiple of 1024: the one from offset 969 to 1026
        // takes the quotient from 0 to 1.
        if ((offset + n) / PROGRESS_STEP != offset / PROGRESS_STEP) {
            SetValue(static_cast<int>(offset + n));
        }
        offset += n;
    }
    ToMaximum();
    return true;
}

bool TFirmwareTransfer::TState::VerifyBootloader() {
    SetRange(0, FLASH_SIZE, 0);
    bool valid = true;
    for (uint32_t offset = 0; offset < FLASH_SIZE;) {
        const uint32_t n = std::min<uint32_t>(FLASH_SIZE - offset, MAX_DATA);
        const uint32_t address = FLASH_START + offset;
        for (uint32_t i = 0; i < n; ++i) {
            // Presets every byte to a wrong value, so a reply that brought no data fails the
            // comparison.
            readBack[address + i] = static_cast<uint8_t>(~source[address + i]);
        }
        const int status = SendBootloader(CMD_READ, static_cast<uint16_t>(address),
                                          source.data() + address, static_cast<uint8_t>(n));
        // Both the device's status and the host's own comparison must agree before a packet counts
        // as matching.
        if (status != STATUS_OK ||
            std::memcmp(readBack.data() + address, source.data() + address, n) != 0) {
            valid = false;
        }
        // A difference is noted and the loop goes on; anything else ends it.
        if (status != STATUS_OK && status != STATUS_VERIFY) {
            return false;
        }
        if ((offset + n) / PROGRESS_STEP != offset / PROGRESS_STEP) {
            SetValue(static_cast<int>(offset + n));
        }
        offset += n;
    }
    ToMaximum();
    return valid;
}

bool TFirmwareTransfer::TState::RestartBootloader() {
    // Read before the restart is sent, so a device that drops out and returns between two checks
    // still shows by its changed count.
    const int32_t generation = updateDevice->attachGeneration;
    bool sent = false;
    for (int i = 0; i < RESTART_TRIES && !sent; ++i) {
        if (IsTerminating() || bootloader == nullptr || !IsHidDevicePresent(bootloader)) {
            break;
        }
        PumpMessagesFor(RESTART_PAUSE_MS);
        sent = SendBootloader(CMD_RESTART, 0, nullptr, 0) >= 0;
    }
    if (!sent) {
        return false;
    }
    TClassDevice* owner = updateDevice;
    // First the old connection must end, then the device must be present under a new generation.
    // Each wait has its own full timeout, so together they can take twice restartWaitMs.
    const bool left = WaitUntil(restartWaitMs, [&] {
        return bootloader == nullptr &&
               (!owner->IsPresent() || owner->attachGeneration != generation);
    });
    return left && WaitUntil(restartWaitMs, [&] {
               return owner->IsPresent() && owner->attachGeneration != generation;
           });
}

bool TFirmwareTransfer::FlashThroughBootloader(TClassDevice& device, const TFirmwareImage& image,
                                               uint16_t version, TTransferProgress* progress) {
    if (!Begin(device, image, version, progress)) {
        return false;
    }
    const TUpdateScope scope(*this);
    s->controller.CheckIn(s->bootloader);
    s->bootloader = s->controller.CheckOutByCallback(
        [this](THidDevice* candidate) { return MatchBootloader(candidate); });
    bool ok = false;
    if (s->bootloader == nullptr) {
        s->Show(FirmwareStatus::INIT_FAILED);
    } else {
        std::copy(image.bytes.begin(), image.bytes.end(), s->source.begin());
        bool initialised = false;
        for (int attempt = 0; attempt < ATTEMPTS && !ok; ++attempt) {
            if (!initialised) {
                s->Show(FirmwareStatus::INITIALISING);
            }
            if (initialised || s->EnterBootloader() == Bootloader::STATUS_OK) {
                initialised = true;
                s->Show(FirmwareStatus::WRITING);
                if (!s->EraseBootloader() || !s->WriteBootloader()) {
                    s->Show(FirmwareStatus::WRITE_FAILED);
                } else {
                    s->Show(FirmwareStatus::VERIFYING);
                    ok = s->VerifyBootloader();
                    if (!ok) {
                        s->Show(FirmwareStatus::VERIFY_FAILED);
                    }
                }
            } else {
                s->Show(FirmwareStatus::INIT_FAILED);
            }
            if (IsTerminating() || s->bootloader == nullptr || !IsHidDevicePresent(s->bootloader)) {
                break;
            }
        }
        if (ok) {
            s->Show(FirmwareStatus::REBOOTING);
            ok = s->RestartBootloader();
            if (!ok) {
                s->Show(FirmwareStatus::RESTART_FAILED);
            } else if (!s->RunsVersion(version)) {
                ok = false;
                s->Show(FirmwareStatus::WRONG_VERSION);
            } else {
                s->Show(FirmwareStatus::SUCCEEDED);
            }
        }
    }
    s->controller.CheckIn(s->bootloader);
    s->progress = nullptr;
    s->updateDevice = nullptr;
    return ok;
}

} // namespace kavix
