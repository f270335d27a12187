// Fuzz target for the firmware file reader: any text either refuses or yields an image whose
// name and header checks then run on it.
#include "update/FirmwareImage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kavix::TFirmwareImage image;
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (kavix::ReadFirmwareText(text, image)) {
        kavix::CheckImageHeader(image, QByteArrayLiteral("Quelt ( 0x3938, 0x1149)"), 0x0105);
        kavix::CheckFirmwareName(
            QString::fromUtf8(text.left(64)),
            QStringLiteral("PV21HK5_%*[^_]_%*[^(](Firmware V%02x.%02x)_%04x.hex"), image);
    }
    return 0;
}
