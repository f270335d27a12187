#pragma once

#include "app/texts/StringTables.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QTextStream>
#include <QVariantMap>

namespace kavix {

// One device of the running driver as its service tells it.
struct TDriverDevice {
    QString path;
    QVariantMap properties; // Model, State, VendorId, ... (com.kavix.GamingDriver.Device)
    QString Model() const { return properties.value(QStringLiteral("Model")).toString(); }
    bool IsPresent() const {
        return properties.value(QStringLiteral("State")).toString() == QLatin1String("present");
    }
};

// A command run by the running driver through its service on the session bus: what it gets,
// and the calls it makes.
struct TDriverCall {
    QDBusConnection bus;
    QStringList args;
    QTextStream& out;
    QTextStream& err;
    const TStringTable& messages; // the failures' language, as TCliContext's

    // Calls a method of the manager (path empty) or of a device; a failed call's message goes
    // to err, each line as kavixctl says a failure, and the answer is an error.
    QDBusMessage Call(const QString& path, const char* method, const QVariantList& arguments = {},
                      bool sayErrors = true);
    // The registry's devices with their properties, in registry order; false when the call
    // failed (said).
    bool Devices(QList<TDriverDevice>& devices);
    // The device a profile command works on, from "--model" among args (the rest stays in
    // args); the exit status, CLI_OK when found.
    int ChooseDevice(TDriverDevice& device);
};

// Whether the running driver offers its service for the data folder; false (with the reason in
// why) when it does not, or works on another folder.
bool ReachDriverService(TDriverCall& call, const QString& dataFolder, QString& why);

// Seen from the caller: an absolute path for a file the driver writes, since the driver's
// working folder is another.
QString CallerPath(const QString& path);

} // namespace kavix
