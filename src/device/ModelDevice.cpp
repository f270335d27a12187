/*
 * Answers, largely from one TModelInfo table, what differs between models: whether a HID device is
 * this model, which input reports belong to it, and how its files are named. The foreign-file test
 * and the deletion both build profile paths through ProfileFilePath, so they agree on which files
 * are the model's own.
 */
#include "device/ModelDevice.h"

#include "util/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kavix {

// The table is held by reference and must outlive the device object.
TModelDevice::TModelDevice(const TDeviceContext& context, const TModelInfo& info)
    : TClassDevice(context), info(info) {}

bool TModelDevice::MatchDevice(THidDevice* hidDevice) {
    if (!IsHidDevicePluggedIn(hidDevice)) {
        return false;
    }
    const THidAttributes& attributes = hidDevice->Attributes();
    const THidCaps& caps = hidDevice->GetCaps();
    // One physical device can expose several HID interfaces with the same vendor and product id;
    // usage, report lengths and report ids pick out the right one.
    return attributes.vendorId == vendorId && attributes.productId == productId &&
           caps.usagePage == info.usagePage && caps.usage == info.usage &&
           caps.inputReportByteLength == info.reportLength &&
           caps.outputReportByteLength == info.reportLength &&
           HasInputReportId(hidDevice, info.inputReportId) &&
           HasOutputReportId(hidDevice, info.outputReportId);
}

bool TModelDevice::IsOwnReport(uint8_t reportId, uint16_t size) const {
    // The table's length includes the id byte, size does not: a reportLength of 64 matches a size
    // of 63.
    return reportId == info.inputReportId && size == info.reportLength - 1;
}

// Only recognises the report; its data is not looked at.
bool TModelDevice::ParseInputReport(uint8_t reportId, const uint8_t*, uint16_t size) {
    return IsOwnReport(reportId, size);
}

QString TModelDevice::ProfileFilePath(int profile) const {
    return Context().ConfigFolder() + ProfileFileName(GetModelCode(), profile);
}

bool TModelDevice::IsForeignFileName(const QString& path) const {
    // Compare canonical paths, so a relative path or a link to one of our profile files is
    // recognised as ours.
    const QString candidate = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, so the absolute path is what
    // recognises a profile file not written yet.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (int i = 0; i < PROFILE_COUNT; ++i) {
        const QFileInfo own(ProfileFilePath(i));
        const QString ownCanonical = own.canonicalFilePath();
        if ((!candidate.isEmpty() && candidate == ownCanonical) ||
            absolute == own.absoluteFilePath()) {
            return false;
        }
    }
    return true;
}

void TModelDevice::DeleteModelFiles() {
    // The copies kept of damaged files go with them.
    const auto remove = [](const QString& path) {
        // Removing a missing file merely returns false, so no existence test is needed.
        QFile::remove(path);
        QFile::remove(CorruptCopyPath(path));
    };
    remove(ModelIniPath());
    for (int i = 0; i < PROFILE_COUNT; ++i) {
        remove(ProfileFilePath(i));
    }
}

QString TModelDevice::GetDeviceImageName() const {
    return GetModelCode() + QStringLiteral("_Image.bmp");
}

QString TModelDevice::GetProfileFileExt() const {
    return QStringLiteral(".") + GetModelCode();
}

QString TModelDevice::GetProfileFileDescription() const {
    return GetModelCode() + QStringLiteral(" Profile");
}

QString TModelDevice::GetFirmwareFileDescription() const {
    return GetModelCode() + QStringLiteral(" FW file");
}

// The question marks are escaped because two of them followed by an opening parenthesis form a
// trigraph, which a compiler may turn into a bracket.
QString TModelDevice::GetFirmwareFileMask() const {
    return GetModelCode() +
           QStringLiteral("_\?\?\?\?\?\?\?\?_\?\?\?(Firmware V\?\?.\?\?)_\?\?\?\?");
}

// A scanf-style pattern: the two starred fields are skipped without being stored, leaving three
// hexadecimal values. A name with V01.10 gives 0x01 and 0x10 for the first two.
QString TModelDevice::GetFirmwareFileNamePattern() const {
    return GetModelCode() + QStringLiteral("_%*[^_]_%*[^(](Firmware V%02x.%02x)_%04x.hex");
}

QString TModelDevice::GetBootloaderName() const {
    return info.bootloaderName != nullptr ? QString::fromLatin1(info.bootloaderName) : QString();
}

} // namespace kavix
