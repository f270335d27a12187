#pragma once

#include "app/texts/FailureWording.h"
#include "cli/EscapedNames.h"

#include <QStringList>
#include <QTextStream>

namespace kavix {

// The lines the commands print, the same whether they ran here or in the running driver.

// "devices": model, state, vendor:product, firmware version, product name.
void PrintDeviceLine(QTextStream& out, const QString& model, const QString& state, int vendorId,
                     int productId, const QString& version, const QString& product);

// "profiles": number (1-5), name (escaped as macro names are: it comes from files anyone may
// hand over), and the marks "current" and "start-up".
inline void PrintProfileLine(QTextStream& out, int profile, const QString& name, bool current,
                             bool startup) {
    QStringList marks;
    if (current) {
        marks << QStringLiteral("current");
    }
    if (startup) {
        marks << QStringLiteral("start-up");
    }
    out << profile + 1 << '\t' << EscapedName(name.toStdU16String()) << '\t' << marks.join(',')
        << '\n';
}

inline QString ActivatedText(int profile, const QString& model) {
    return QStringLiteral("profile %1 is active and written to the %2").arg(profile + 1).arg(model);
}

inline QString ExportedText(int profile, const QString& path) {
    return QStringLiteral("profile %1 exported to %2").arg(profile + 1).arg(path);
}

// "macros": number, name, event count.
inline void PrintMacroLine(QTextStream& out, int index, const QString& name, int events) {
    out << (index + 1) << '\t' << name << '\t' << events << '\n';
}

// Each failure as its own line, in the failures' table: the lower layers and the driver's
// service word them in English.
inline void PrintFailures(QTextStream& err, const TStringTable& messages,
                          const QStringList& failures) {
    for (const QString& failure : failures) {
        err << "kavixctl: " << RewordFailure(failure, messages) << '\n';
    }
}

// "usage: kavixctl USAGE" in the failures' table.
inline void PrintUsageLine(QTextStream& err, const TStringTable& messages, const char* usage) {
    err << messages.Row(STR_CLI_USAGE).arg(QLatin1String(usage)) << '\n';
}

} // namespace kavix
