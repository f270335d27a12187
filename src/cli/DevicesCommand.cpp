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

QString StateOf(const TClassDevice& c) {
    if (c.IsPresent()) {
        return QStringLiteral("present");
    }
    return c.IsDemo() ? QStringLiteral("demo") : QStringLiteral("absent");
}

} // namespace

// One line per registry entry: model, state, vendor:product, firmware version, product name.
int RunDevicesCommand(TCliContext& context) {
    if (!context.args.isEmpty()) {
        context.err << "kavixctl devices takes no arguments\n";
        return CLI_USAGE;
    }
    for (const auto& c : context.core.registry.Classes()) {
        const QString version = c->firmwareVersion >= 0
                                    ? FormatVersion(static_cast<uint16_t>(c->firmwareVersion))
                                    : QStringLiteral("-");
        const QString product = c->GetDisplayName().isEmpty() ? QStringLiteral("-")
                                                              : c->GetDisplayName();
        context.out << c->GetModelCode() << '\t' << StateOf(*c) << '\t' << Hex4(c->vendorId)
                    << ':' << Hex4(c->productId) << '\t' << version << '\t' << product << '\n';
    }
    return CLI_OK;
}

} // namespace kavix
