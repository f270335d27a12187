#include "app/core/DeviceAccess.h"
#include "cli/CliContext.h"
#include "update/FirmwareTransfer.h"
#include "util/Utility.h"

namespace kavix {
namespace {

QString Hex4(int value) {
    if (value < 0 || value > 0xFFFF) {
        return QStringLiteral("----");
    }
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

QString StateOf(const TClassDevice& c, const THidDevice* denied, const THidDevice* recovery) {
    if (c.IsPresent()) {
        return QStringLiteral("present");
    }
    if (recovery != nullptr) {
        return QStringLiteral("needs firmware");
    }
    if (c.IsDemo()) {
        return QStringLiteral("demo");
    }
    return denied != nullptr ? QStringLiteral("no access") : QStringLiteral("absent");
}

} // namespace

// One line per registry entry: model, state, vendor:product, firmware version, product name.
// A device plugged in that this user may not open shows as "no access" with its node's path
// in place of the product name; one on the bus only as its bootloader or programming interface
// (its update was cut off) as "needs firmware", also with its node's path.
int RunDevicesCommand(TCliContext& context) {
    if (!context.args.isEmpty()) {
        context.err << "kavixctl devices takes no arguments\n";
        return CLI_USAGE;
    }
    for (const auto& c : context.core.registry.Classes()) {
        const QString version = c->firmwareVersion >= 0
                                    ? FormatVersion(static_cast<uint16_t>(c->firmwareVersion))
                                    : QStringLiteral("-");
        const THidDevice* denied = FindDeniedDevice(*c, context.core.Controller());
        const THidDevice* recovery = FindDeviceNeedingFirmware(context.core.Controller(), *c);
        QString product = c->GetDisplayName().isEmpty() ? QStringLiteral("-") : c->GetDisplayName();
        if (recovery != nullptr) {
            product = recovery->Path();
        } else if (denied != nullptr) {
            product = denied->Path();
        }
        context.out << c->GetModelCode() << '\t' << StateOf(*c, denied, recovery) << '\t'
                    << Hex4(c->vendorId) << ':' << Hex4(c->productId) << '\t' << version << '\t'
                    << product << '\n';
    }
    return CLI_OK;
}

} // namespace kavix
