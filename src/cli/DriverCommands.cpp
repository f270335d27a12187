// The commands that the running driver answers through its service: the same arguments,
// output and exit statuses as when kavixctl works on the devices itself.
#include "app/core/BusNames.h"
#include "cli/CliContext.h"
#include "cli/CommandTexts.h"
#include "cli/DriverCall.h"
#include "cli/EscapedNames.h"
#include "cli/ProfileTarget.h"

#include <QDBusArgument>

namespace kavix {
namespace {

bool Succeeded(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage;
}

// The device and the profile number of "COMMAND N ... [--model CODE]".
int ChooseProfileOf(TDriverCall& call, TDriverDevice& device, int count, const char* usage,
                    int& profile) {
    if (const int status = call.ChooseDevice(device); status != CLI_OK) {
        return status;
    }
    if (!CheckArgCount(call.err, call.messages, call.args, count, usage) ||
        (count > 0 && !ParseProfileNumber(call.err, call.messages, call.args[0], profile))) {
        return CLI_USAGE;
    }
    return CLI_OK;
}

} // namespace

int RunDevicesOnDriver(TDriverCall& call) {
    if (!call.args.isEmpty()) {
        call.err << call.messages.Row(STR_CLI_NO_ARGUMENTS).arg(QLatin1String("devices")) << '\n';
        return CLI_USAGE;
    }
    QList<TDriverDevice> devices;
    if (!call.Devices(devices)) {
        return CLI_FAILED;
    }
    for (const TDriverDevice& d : devices) {
        const QVariantMap& p = d.properties;
        PrintDeviceLine(call.out, d.Model(), p.value(QStringLiteral("State")).toString(),
                        p.value(QStringLiteral("VendorId")).toInt(),
                        p.value(QStringLiteral("ProductId")).toInt(),
                        p.value(QStringLiteral("FirmwareVersion")).toString(),
                        p.value(QStringLiteral("ProductName")).toString());
    }
    return CLI_OK;
}

int RunProfilesOnDriver(TDriverCall& call) {
    TDriverDevice device;
    int unused = 0;
    if (const int status = ChooseProfileOf(call, device, 0, "profiles [--model CODE]", unused);
        status != CLI_OK) {
        return status;
    }
    const QStringList names =
        device.properties.value(QStringLiteral("ProfileNames")).toStringList();
    const int current = device.properties.value(QStringLiteral("CurrentProfile")).toInt() - 1;
    const int startup = device.properties.value(QStringLiteral("StartupProfile")).toInt() - 1;
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        PrintProfileLine(call.out, p, names.value(p), p == current, p == startup);
    }
    return CLI_OK;
}

int RunActivateOnDriver(TDriverCall& call) {
    TDriverDevice device;
    int profile = 0;
    if (const int status = ChooseProfileOf(call, device, 1, "activate N [--model CODE]", profile);
        status != CLI_OK) {
        return status;
    }
    if (!Succeeded(call.Call(device.path, "ActivateProfile", {profile + 1}))) {
        return CLI_FAILED;
    }
    call.out << ActivatedText(profile, device.Model()) << '\n';
    return CLI_OK;
}

int RunExportOnDriver(TDriverCall& call) {
    TDriverDevice device;
    int profile = 0;
    if (const int status =
            ChooseProfileOf(call, device, 2, "export N FILE [--model CODE]", profile);
        status != CLI_OK) {
        return status;
    }
    const QString path = call.args[1];
    if (!Succeeded(call.Call(device.path, "ExportProfile", {profile + 1, CallerPath(path)}))) {
        return CLI_FAILED;
    }
    call.out << ExportedText(profile, path) << '\n';
    return CLI_OK;
}

int RunMacrosOnDriver(TDriverCall& call) {
    if (!call.args.isEmpty()) {
        PrintUsageLine(call.err, call.messages, "macros");
        return CLI_USAGE;
    }
    const QDBusMessage reply = call.Call(QString(), "ListMacros");
    if (!Succeeded(reply) || reply.arguments().isEmpty()) {
        return CLI_FAILED;
    }
    const QDBusArgument macros = reply.arguments().first().value<QDBusArgument>();
    macros.beginArray();
    for (int i = 0; !macros.atEnd(); ++i) {
        QString name;
        uint events = 0;
        macros.beginStructure();
        macros >> name >> events;
        macros.endStructure();
        PrintMacroLine(call.out, i, EscapedName(name.toStdU16String()), static_cast<int>(events));
    }
    macros.endArray();
    return CLI_OK;
}

int RunMacroExportOnDriver(TDriverCall& call) {
    if (call.args.size() != 2) {
        PrintUsageLine(call.err, call.messages, "macro-export NAME FILE");
        return CLI_USAGE;
    }
    // A NAME is the name itself or the escaped form kavixctl prints; the name itself wins.
    const QString name = call.args[0];
    const QString path = CallerPath(call.args[1]);
    QDBusMessage reply = call.Call(QString(), "ExportMacro", {name, path}, false);
    const QString unescaped = QString::fromStdU16String(UnescapedName(name));
    if (reply.errorName() == QLatin1String(bus::kErrorNotFound) && unescaped != name) {
        reply = call.Call(QString(), "ExportMacro", {unescaped, path}, false);
    }
    if (Succeeded(reply)) {
        return CLI_OK;
    }
    // Said in the failures' language, as kavixctl alone says it.
    if (reply.errorName() == QLatin1String(bus::kErrorNotFound)) {
        call.err << "kavixctl: "
                 << call.messages.Row(STR_CLI_NO_MACRO).arg(EscapedName(name.toStdU16String()))
                 << '\n';
    } else {
        PrintFailures(call.err, call.messages, reply.errorMessage().split(QLatin1Char('\n')));
    }
    return CLI_FAILED;
}

} // namespace kavix
