/*
 * Gathers what can be told of one registry entry into plain strings, and reads profile names out
 * of the raw records. DescribeDevice weighs the bound device, a device that needs firmware and a
 * denied one against each other.
 */
#include "app/core/DeviceStatus.h"

#include "app/core/DeviceAccess.h"
#include "device/ClassDevice.h"
#include "macro/ButtonRecords.h"
#include "update/FirmwareTransfer.h"
#include "util/Utility.h"

namespace kavix {

TDeviceStatus DescribeDevice(TClassDevice& c, THidController& controller) {
    TDeviceStatus status;
    // A negative firmwareVersion means unknown and must not reach the cast to 16 bits.
    status.version = c.firmwareVersion >= 0
                         ? FormatVersion(static_cast<uint16_t>(c.firmwareVersion))
                         : QStringLiteral("-");
    const THidDevice* denied = FindDeniedDevice(c, controller);
    const THidDevice* recovery = FindDeviceNeedingFirmware(controller, c);
    status.product = c.GetDisplayName().isEmpty() ? QStringLiteral("-") : c.GetDisplayName();
    // A device needing firmware goes before a denied one, the same order in which the state is
    // chosen below.
    if (recovery != nullptr) {
        status.product = recovery->Path();
        status.node = recovery->Path();
    } else if (denied != nullptr) {
        status.product = denied->Path();
        status.node = denied->Path();
    }
    if (c.IsPresent()) {
        status.state = QStringLiteral("present");
        status.node = c.Device() != nullptr ? c.Device()->Path() : QString();
    } else if (recovery != nullptr) {
        status.state = QStringLiteral("needs firmware");
    } else if (c.IsDemo()) {
        status.state = QStringLiteral("demo");
    } else {
        status.state = denied != nullptr ? QStringLiteral("no access") : QStringLiteral("absent");
    }
    return status;
}

QString ProfileNameOf(TClassDevice& c, int profile) {
    constexpr int NAME_CHARS = 20;
    const uint8_t* record = c.GetProfileRecord(profile, nullptr);
    QString name;
    for (int i = 0; record != nullptr && i < NAME_CHARS; ++i) {
        // Each unit takes two bytes, low byte first: 41 00 42 00 00 00 gives "AB". A name without
        // a zero ends after 20 units, so a record needs at least 40 readable bytes. A null record
        // gives an empty name.
        const auto unit = static_cast<char16_t>(ReadLe16(record + 2 * i));
        if (unit == 0) {
            break;
        }
        name.append(QChar(unit));
    }
    return name;
}

} // namespace kavix
