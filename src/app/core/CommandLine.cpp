/*
 * Turns the argument list into a TCommandLine in one pass from left to right. An argument that
 * matches no option goes to rest in its order, so a misspelt option ends up there and raises no
 * error. The first malformed option sets error and ends the pass, so a caller has to look at error
 * first: the other fields then hold only what came before it.
 */
#include "app/core/CommandLine.h"

#include "app/texts/StringTables.h"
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
            // 11 is the length of "--simulate=", so mid(11) is the list after the equals sign.
            const QString list = a.mid(11);
            for (const QString& name : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString key = name.trimmed().toLower();
                if (!CreateVirtualDevice(key)) {
                    cl.error = EnglishText(STR_UNKNOWN_SIMULATED)
                                   .arg(name, VirtualModelNames().join(QLatin1Char(',')));
                    return cl;
                }
                // A repeated name counts once, at its first place.
                if (!cl.simulate.contains(key)) {
                    cl.simulate << key;
                }
            }
            // "--simulate=" and "--simulate=," name no model and so mean the same as a bare
            // "--simulate".
            if (cl.simulate.isEmpty()) {
                cl.simulate = VirtualModelNames();
            }
        } else if (a == QLatin1String("--data-dir")) {
            if (i + 1 >= arguments.size()) {
                cl.error = EnglishText(STR_NEEDS_FOLDER).arg(QLatin1String("--data-dir"));
                return cl;
            }
            // Stepping i here keeps the value from being parsed as an argument of its own.
            cl.dataDir = arguments[++i];
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            cl.dataDir = a.mid(11);
            if (cl.dataDir.isEmpty()) {
                cl.error = EnglishText(STR_NEEDS_FOLDER).arg(QLatin1String("--data-dir"));
                return cl;
            }
        } else if (a == QLatin1String("--screenshot")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                cl.error = EnglishText(STR_NEEDS_FOLDER).arg(QLatin1String("--screenshot"));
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
