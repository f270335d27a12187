#include "app/core/CommandLine.h"

#include "sim/VirtualModels.h"

namespace kavix {

TCommandLine ParseCommandLine(const QStringList& arguments) {
    TCommandLine cl;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--simulate")) {
            cl.simulateGiven = true;
            cl.simulate = VirtualModelNames();
        } else if (a.startsWith(QLatin1String("--simulate="))) {
            cl.simulateGiven = true;
            cl.simulate.clear();
            const QString list = a.mid(11);
            for (const QString& name : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString key = name.trimmed().toLower();
                if (!CreateVirtualDevice(key)) {
                    cl.error = QStringLiteral("unknown device to simulate: %1 (choose from %2)")
                                   .arg(name, VirtualModelNames().join(QLatin1Char(',')));
                    return cl;
                }
                if (!cl.simulate.contains(key)) {
                    cl.simulate << key;
                }
            }
            if (cl.simulate.isEmpty()) {
                cl.simulate = VirtualModelNames();
            }
        } else if (a == QLatin1String("--data-dir")) {
            if (i + 1 >= arguments.size()) {
                cl.error = QStringLiteral("--data-dir needs a folder");
                return cl;
            }
            cl.dataDir = arguments[++i];
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            cl.dataDir = a.mid(11);
            if (cl.dataDir.isEmpty()) {
                cl.error = QStringLiteral("--data-dir needs a folder");
                return cl;
            }
        } else if (a == QLatin1String("--screenshot")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                cl.error = QStringLiteral("--screenshot needs a folder");
                return cl;
            }
            cl.screenshotDir = arguments[++i];
        } else if (a == QLatin1String("--trace")) {
            cl.trace = true;
        } else {
            cl.rest << a;
        }
    }
    return cl;
}

} // namespace kavix
