#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kavix {

// A device's whole 64 KiB address space as a firmware file fills it: bytes the file does not
// write hold 0xFF. The image sum is the 16-bit sum of all 65,536 bytes.
struct TFirmwareImage {
    static constexpr size_t SIZE = 0x10000;
    std::array<uint8_t, SIZE> bytes{};
    uint16_t sum = 0;
    // The lowest and highest address a data record of the file wrote; first > last when the
    // image did not come from a file.
    uint32_t firstData = SIZE;
    uint32_t lastData = 0;

    void Clear();
    void ComputeSum();
    // True when every byte the file wrote lies in [first, last].
    bool DataWithin(uint32_t first, uint32_t last) const;
};

// Reads an Intel HEX firmware file into the image. Only regular files whose paths end in "hex"
// or "HEX" are read, at most MAX_FIRMWARE_FILE_SIZE bytes. Any malformed line refuses the whole
// file; so do records that overlap and data that an extended address (types 02 and 04) puts
// beyond 64 KiB. After a refusal the image must not be flashed.
constexpr qint64 MAX_FIRMWARE_FILE_SIZE = 16 * 1024 * 1024;
bool ReadFirmwareFile(const QString& path, TFirmwareImage& image);
// The same, on a file's content.
bool ReadFirmwareText(const QByteArray& text, TFirmwareImage& image);

// Scans the file's name (its folder left out) with the model's scanf pattern, which yields the
// major and minor version and the image sum; the version (major × 256 + minor) when all three
// numbers are there and the sum is the image's.
std::optional<uint16_t> CheckFirmwareName(const QString& path, const QString& pattern,
                                          const TFirmwareImage& image);

// The header a bootloader image carries at 0x8000: its 32-bit checksum over 0x8004-0xEFFF, the
// marker bytes, the model's identification string and the version as text.
namespace FirmwareHeader {
constexpr uint16_t ADDRESS = 0x8000;
constexpr uint16_t MARKER_ADDRESS = 0x8004;
constexpr uint8_t MARKER[5] = {0x80, 0x19, 0x19, 0x80, 0x01};
constexpr uint8_t NAME_END_TAG = 0x02;
constexpr uint16_t SUMMED_FIRST = 0x8004;
constexpr uint16_t SUMMED_LAST = 0xEFFF;
} // namespace FirmwareHeader

bool CheckImageHeader(const TFirmwareImage& image, const QByteArray& identification,
                      uint16_t version);

} // namespace kavix
