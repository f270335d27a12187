#pragma once

#include "update/FirmwareImage.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace kavix::test {

// One Intel HEX record line with its checksum, without the line feed.
inline QByteArray HexLine(uint8_t type, uint16_t address, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> record = {static_cast<uint8_t>(data.size()),
                                   static_cast<uint8_t>(address >> 8),
                                   static_cast<uint8_t>(address & 0xFF), type};
    record.insert(record.end(), data.begin(), data.end());
    uint8_t sum = 0;
    for (uint8_t b : record) {
        sum = static_cast<uint8_t>(sum + b);
    }
    record.push_back(static_cast<uint8_t>(-sum));
    QByteArray line(":");
    for (uint8_t b : record) {
        line += QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
    }
    return line;
}

inline QByteArray HexEndLine() {
    return HexLine(1, 0, {});
}

// The image's bytes from first to last (inclusive) as data records of 16 bytes, then the end
// record; every line ends in a line feed.
inline QByteArray HexText(const TFirmwareImage& image, uint32_t first, uint32_t last) {
    QByteArray text;
    for (uint32_t at = first; at <= last; at += 16) {
        const uint32_t end = std::min<uint32_t>(at + 16, last + 1);
        text += HexLine(0, static_cast<uint16_t>(at),
                        std::vector<uint8_t>(image.bytes.begin() + at, image.bytes.begin() + end));
        text += '\n';
    }
    return text + HexEndLine() + '\n';
}

// A firmware image with a byte pattern that differs per seed in [first, last], 0xFF elsewhere.
inline TFirmwareImage PatternImage(uint32_t first, uint32_t last, uint8_t seed) {
    TFirmwareImage image;
    image.Clear();
    for (uint32_t at = first; at <= last; ++at) {
        image.bytes[at] = static_cast<uint8_t>(at * 7 + seed + (at >> 8));
    }
    image.ComputeSum();
    return image;
}

// Writes the header a bootloader checks at 0x8000 (markers, identification, version text) and
// seals it with the checksum over 0x8004-0xEFFF.
inline void PutBootloaderHeader(TFirmwareImage& image, const QByteArray& identification,
                                uint16_t version) {
    using namespace FirmwareHeader;
    size_t at = MARKER_ADDRESS;
    for (uint8_t b : MARKER) {
        image.bytes[at++] = b;
    }
    for (char c : identification) {
        image.bytes[at++] = static_cast<uint8_t>(c);
    }
    image.bytes[at++] = 0;
    image.bytes[at++] = NAME_END_TAG;
    for (int shift : {12, 8, -1, 4, 0}) {
        image.bytes[at++] =
            shift < 0 ? '.' : static_cast<uint8_t>('0' + ((version >> shift) & 0xF));
    }
    image.bytes[at++] = 0;
    uint32_t sum = 0;
    for (size_t a = SUMMED_FIRST; a <= SUMMED_LAST; ++a) {
        sum += image.bytes[a];
    }
    for (int i = 0; i < 4; ++i) {
        image.bytes[ADDRESS + i] = static_cast<uint8_t>(sum >> (8 * i));
    }
    image.ComputeSum();
}

// "PV21HK5_Product_abc(Firmware V01.05)_3F2A.hex"
inline QString FirmwareFileName(const QString& model, uint16_t version, uint16_t sum,
                                const QString& ext = QStringLiteral("hex")) {
    const auto hex = [](unsigned value, int digits) {
        return QString::number(value, 16).rightJustified(digits, QChar('0')).toUpper();
    };
    return QStringLiteral("%1_Product_abc(Firmware V%2.%3)_%4.%5")
        .arg(model, hex(version >> 8, 2), hex(version & 0xFF, 2), hex(sum, 4), ext);
}

} // namespace kavix::test
