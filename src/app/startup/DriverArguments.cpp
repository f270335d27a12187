/*
 * Reduces a parsed command line to a single request, with a reason if it is refused, and supplies
 * the usage and version texts. Nothing is printed here; the caller acts on the result.
 */
#include "app/startup/DriverArguments.h"

namespace kavix {

// The first deciding word wins: "--help --bogus" asks for help, while "--bogus --help" is refused.
// A parse error comes before both.
TDriverArguments CheckDriverArguments(const TCommandLine& commandLine) {
    TDriverArguments result;
    if (!commandLine.error.isEmpty()) {
        result.request = TDriverRequest::Refused;
        result.reason = commandLine.error;
        return result;
    }
    for (const QString& a : commandLine.rest) {
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            result.request = TDriverRequest::Help;
            return result;
        }
        if (a == QLatin1String("--version") || a == QLatin1String("-V")) {
            result.request = TDriverRequest::Version;
            return result;
        }
        // Reached only by options not matched above, so one that the parser leaves in rest is
        // refused here, as is a lone "-".
        if (a.startsWith(QLatin1Char('-'))) {
            result.request = TDriverRequest::Refused;
            result.reason = QStringLiteral("unknown option %1").arg(a);
            return result;
        }
    }
    return result;
}

QString DriverUsage() {
    return QStringLiteral(
        "usage: kavix-driver [Hide] [Demo] [Destroy [DestroyDelete]] [OPTIONS]\n"
        "\n"
        "Configures the PV21HK5 mouse and the QK408RB keyboard from the tray.\n"
        "\n"
        "  Hide                   start in the tray without showing the window\n"
        "  Demo                   start in demonstration mode\n"
        "  Destroy                close the running copy\n"
        "  Destroy DestroyDelete  close the running copy and delete the settings\n"
        "  --simulate[=LIST]      plug emulated devices (mouse,keyboard; both without a list)\n"
        "  --data-dir DIR         use DIR as the writable data folder\n"
        "  --screenshot DIR       write a picture of every window page to DIR, then exit\n"
        "  --trace                print every HID transfer on stderr\n"
        "  -h, --help             print this help and exit\n"
        "  -V, --version          print the version and exit\n");
}

// The version macro has to expand to a string literal, because it is joined to its neighbours at
// compile time.
QString DriverVersionText() {
    return QStringLiteral("kavix-driver " KAVIX_VERSION_TEXT "\n");
}

} // namespace kavix
