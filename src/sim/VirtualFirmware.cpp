/*
 * Holds the flash, version and intact flag of an emulated controller and keeps them in one file
 * per model. SetStorageFolder picks the file and loads it, and Save writes the whole state back;
 * without a folder everything stays in memory.
 */
#include "sim/VirtualFirmware.h"

#include "util/AtomicFile.h"
#include "util/FileErrors.h"
#include "util/FileRead.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace kavix {
namespace {

// The stored file: this header, then the 65,536 flash bytes.
struct TFirmwareFileHeader {
    char magic[4];      // "KVFW"
    uint8_t version[2]; // little-endian
    uint8_t intact;     // 1: the image is whole
    uint8_t reserved;
};
// The header is copied to and from the file as raw bytes, so padding would shift the flash behind
// it.
static_assert(sizeof(TFirmwareFileHeader) == 8);
constexpr char MAGIC[4] = {'K', 'V', 'F', 'W'};

} // namespace

TVirtualFirmware::TVirtualFirmware(QString modelCode, uint16_t version)
    : version(version), modelCode(std::move(modelCode)) {
    // Starts as erased flash, yet intact stays true until something clears it, so a new device
    // runs without a stored image.
    flash.fill(0xFF);
}

void TVirtualFirmware::SetStorageFolder(const QString& folder) {
    file = folder.isEmpty() ? QString() : QDir(folder).filePath(modelCode + ".firmware");
    if (file.isEmpty()) {
        return;
    }
    const TFileRead read = ReadFileBounded(file, sizeof(TFirmwareFileHeader) + SIZE);
    if (!read.IsOk()) {
        ReportReadError(file, read);
        return;
    }
    const QByteArray& data = read.data;
    TFirmwareFileHeader header{};
    // Size, magic and flag are checked before any member changes; a rejected file leaves the
    // current firmware as it was.
    if (static_cast<size_t>(data.size()) != sizeof(header) + SIZE) {
        return;
    }
    std::memcpy(&header, data.constData(), sizeof(header));
    if (std::memcmp(header.magic, MAGIC, sizeof(MAGIC)) != 0 || header.intact > 1) {
        return;
    }
    // Low byte first: 0x23, 0x01 gives 0x0123.
    version = static_cast<uint16_t>(header.version[0] | header.version[1] << 8);
    intact = header.intact == 1;
    std::memcpy(flash.data(), data.constData() + sizeof(header), SIZE);
}

bool TVirtualFirmware::Save() const {
    // Having nowhere to save counts as success.
    if (file.isEmpty()) {
        return true;
    }
    TFirmwareFileHeader header{};
    std::memcpy(header.magic, MAGIC, sizeof(MAGIC));
    header.version[0] = static_cast<uint8_t>(version & 0xFF);
    header.version[1] = static_cast<uint8_t>(version >> 8);
    header.intact = intact ? 1 : 0;
    QByteArray data(reinterpret_cast<const char*>(&header), sizeof(header));
    data.append(reinterpret_cast<const char*>(flash.data()), SIZE);
    QDir().mkpath(QFileInfo(file).absolutePath());
    int error = 0;
    if (!WriteFileAtomic(file, data, &error)) {
        ReportWriteError(file, error);
        return false;
    }
    return true;
}

} // namespace kavix
