#pragma once

#include "sim/VirtualMouse.h"
#include "support/HexWriter.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace kavix::test {

// Writes a mouse firmware file of the version into the folder and returns its path; the name
// carries the image's sum, or another one when sumOffset is not 0.
inline QString WriteMouseFirmwareFile(const QDir& folder, uint16_t version, int sumOffset = 0) {
    TFirmwareImage image = PatternImage(0xC000, 0xF7FF, static_cast<uint8_t>(version));
    image.bytes[TVirtualMouse::VERSION_ADDRESS] = static_cast<uint8_t>(version & 0xFF);
    image.bytes[TVirtualMouse::VERSION_ADDRESS + 1] = static_cast<uint8_t>(version >> 8);
    image.ComputeSum();
    const QString path = folder.filePath(FirmwareFileName(
        QStringLiteral("PV21HK5"), version, static_cast<uint16_t>(image.sum + sumOffset)));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(HexText(image, 0xC000, 0xF7FF));
    return path;
}

} // namespace kavix::test
