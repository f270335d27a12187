#include "app/core/DeviceStatus.h"
#include "cli/CliContext.h"
#include "cli/CommandTexts.h"

namespace kavix {

QString Hex4(int value) {
    if (value < 0 || value > 0xFFFF) {
        return QStringLiteral("----");
    }
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

void PrintDeviceLine(QTextStream& out, const QString& model, const QString& state, int vendorId,
                     int productId, const QString& version, const QString& product) {
    out << model << '\t' << state << '\t' << Hex4(vendorId) << ':' << Hex4(productId) << '\t'
        << version << '\t' << product << '\n';
}

// One line per registry entry: model, state, vendor:product, firmware version, product name.
// A device plugged in that this user may not open shows as "no access" with its node's path
// in place of the product name; one on the bus only as its bootloader or programming interface
// (its update was cut off) as "needs firmware", also with its node's path.
int RunDevicesCommand(TCliContext& context) {
    if (!context.args.isEmpty()) {
        context.err << context.Message(STR_CLI_NO_ARGUMENTS).arg(QLatin1String("devices")) << '\n';
        return CLI_USAGE;
    }
    for (const auto& c : context.core.registry.Classes()) {
        const TDeviceStatus s = DescribeDevice(*c, context.core.Controller());
        PrintDeviceLine(context.out, c->GetModelCode(), s.state, c->vendorId, c->productId,
                        s.version, s.product);
    }
    return CLI_OK;
}

} // namespace kavix
