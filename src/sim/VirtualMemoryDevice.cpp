/*
 * Gives an emulated device a memory of settings and button bytes that lasts between runs. Incoming
 * commands pass through OnCommand, which can hold one back for a test, counts it and leaves the
 * answer to AnswerCommand. ReplyRead and WriteImage translate device addresses into positions in
 * the images, and Persist writes the memory out when it is marked dirty.
 */
#include "sim/VirtualMemoryDevice.h"

#include "util/AtomicFile.h"
#include "util/FileErrors.h"
#include "util/FileRead.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>

namespace kavix {
namespace {

constexpr uint16_t CHECKSUM_SEED = 0x8032;

} // namespace

TVirtualMemoryDevice::TVirtualMemoryDevice(TVirtualIdentity identity,
                                           std::vector<uint8_t> descriptor,
                                           const TVirtualMemoryMap& map)
    : TVirtualEchoDevice(std::move(identity), std::move(descriptor)), map(map),
      memory(static_cast<size_t>(map.settingsSize + map.buttonsSize), 0) {}

TVirtualMemoryDevice::~TVirtualMemoryDevice() {
    Persist();
}

// Writes the low 16 bits of seed plus bytes right behind the checked ones, so the buffer needs
// checked + 2 bytes. Bytes 1 and 2 give 0x8035, stored as 0x35, 0x80.
void TVirtualMemoryDevice::SealChecked(uint8_t* data, int checked) {
    uint32_t sum = CHECKSUM_SEED;
    for (int i = 0; i < checked; ++i) {
        sum += data[i];
    }
    PutLe16(data + checked, static_cast<uint16_t>(sum));
}

void TVirtualMemoryDevice::PutLe16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>(value >> 8);
}

int TVirtualMemoryDevice::CommandCount(uint8_t code) const {
    const auto it = commandCounts.find(code);
    return it == commandCounts.end() ? 0 : it->second;
}

QString TVirtualMemoryDevice::StorageFile() const {
    return storageFolder.isEmpty() ? QString() : storageFolder + Name() + QStringLiteral(".mem");
}

void TVirtualMemoryDevice::SetStorageFolder(const QString& folder) {
    // StorageFile joins folder and name directly, so the slash has to be added here.
    TVirtualEchoDevice::SetStorageFolder(
        folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    const qint64 size = static_cast<qint64>(memory.size());
    const TFileRead file = ReadFileBounded(StorageFile(), size);
    // A file of another size is not this device's memory; it keeps what it has.
    if (file.IsOk() && file.data.size() == size) {
        std::memcpy(memory.data(), file.data.constData(), memory.size());
        dirty = false;
    }
    ReportReadError(StorageFile(), file);
}

void TVirtualMemoryDevice::Persist() {
    if (!dirty || StorageFile().isEmpty() || !QDir().mkpath(storageFolder)) {
        return;
    }
    int error = 0;
    if (WriteFileAtomic(StorageFile(),
                        QByteArray(reinterpret_cast<const char*>(memory.data()),
                                   static_cast<qsizetype>(memory.size())),
                        &error)) {
        dirty = false;
    } else {
        // The memory stays dirty and is written again at the next change.
        ReportWriteError(StorageFile(), error);
    }
}

void TVirtualMemoryDevice::OnCommand(uint8_t command, uint16_t parameter, const uint8_t* data,
                                     uint8_t length) {
    // Only one command can be held; while it waits, others are answered as usual. The data is
    // copied because the held command outlives this call.
    if (holdCommand == command && !held) {
        holdCommand = -1;
        held = THeldCommand{command, parameter, std::vector<uint8_t>(data, data + length)};
        return;
    }
    // A held command is counted when it is released, not when it arrives.
    ++commandCounts[command];
    if (onCommandTaken) {
        onCommandTaken(command);
    }
    AnswerCommand(command, parameter, data, length);
    if (onCommandAnswered) {
        onCommandAnswered(command);
    }
}

void TVirtualMemoryDevice::ReleaseHeldAnswer() {
    if (!held) {
        return;
    }
    // Moved out and cleared before it runs again, so OnCommand finds the slot free and may hold
    // another command.
    const THeldCommand command = std::move(*held);
    held.reset();
    OnCommand(command.command, command.parameter, command.data.data(),
              static_cast<uint8_t>(command.data.size()));
}

// Answers with at most MAX_CHUNK bytes, resolving each address separately so that a read may cross
// the edge of an area. With 21 settings bytes and buttons at 0x0300, address 0x0302 comes from
// memory[23].
void TVirtualMemoryDevice::ReplyRead(uint8_t command, uint16_t address, uint8_t length) {
    const int n = std::min<int>(length, MAX_CHUNK);
    std::vector<uint8_t> payload(static_cast<size_t>(n), 0xFF); // unmapped memory reads as FF
    for (int i = 0; i < n; ++i) {
        const int at = address + i;
        if (at >= map.settingsAddress && at < map.settingsAddress + map.settingsSize) {
            payload[i] = memory[at - map.settingsAddress];
        } else if (at >= map.buttonsAddress && at < map.buttonsAddress + map.buttonsSize) {
            payload[i] = memory[map.settingsSize + (at - map.buttonsAddress)];
        }
    }
    ReplyCommand(command, address, payload.data(), payload.size());
}

// Copies the part of a write that falls inside the image and returns how many bytes that was. With
// base 0x0300, four bytes sent to 0x02FE store only the last two, at image[0] and image[1].
// Marking the memory dirty is left to the caller.
int TVirtualMemoryDevice::WriteImage(uint8_t* image, int base, int size, uint16_t address,
                                     const uint8_t* data, uint8_t length) {
    const int n = std::min<int>(length, MAX_CHUNK);
    int written = 0;
    for (int i = 0; i < n; ++i) {
        const int at = address + i - base;
        if (at >= 0 && at < size) {
            image[at] = data[i];
            ++written;
        }
    }
    return written;
}

} // namespace kavix
