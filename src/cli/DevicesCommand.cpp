#include "app/core/DeviceAccess.h"
#include "cli/CliContext.h"
#include "util/Utility.h"

namespace kavix {
namespace {

QString Hex4(int value) {
    if (value < 0 || value > 0xFFFF) {
        return QStringLiteral("----");
    }
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

QString StateOf(const TClassDevice& c, const THidDevice* denied) {
    if (c.IsPresent()) {
        return QStringLiteral("present");
    }
    if (c.IsDemo()) {
        return QStringLiteral("demo");
    }
    return denied != nullptr ? QStringLiteral("no access") : QStringLiteral("absent");
}

} // namespace

// One line per registry entry: model, state, vendor:product, firmware version, product name.
// A device plugged in that this user may not open shows as "no access" with its node's path
// in place of the product name.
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
        QString product = c->GetDisplayName().isEmpty() ? QStringLiteral("-") : c->GetDisplayName();
        if (denied != nullptr) {
            product = denied->Path();
        }
        context.out << c->GetModelCode() << '\t' << StateOf(*c, denied) << '\t' << Hex4(c->vendorId)
                    << ':' << Hex4(c->productId) << '\t' << version << '\t' << product << '\n';
    }
    return CLI_OK;
}

} // namespace kavix
