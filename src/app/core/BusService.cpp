/*
 * Puts the driver on the session bus as a manager object with one object below it for each class
 * in the registry. The constructor builds the device objects, and Register then publishes them,
 * claims the service name and starts the polling. The core's devicesTouched signal and the timer
 * both lead to Refresh, where each device tells its own changes. Macro calls load the macro file
 * into a store of their own and leave the core's store alone.
 */
#include "app/core/BusService.h"

#include "app/core/BusDevice.h"
#include "app/core/BusNames.h"
#include "app/core/DriverCore.h"
#include "app/texts/StringTables.h"
#include "macro/MacroEntry.h"
#include "util/AtomicFile.h"
#include "util/FileErrors.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QFileInfo>
#include <cstring>

namespace kavix {

// QtDBus takes the type's signature from what is written here, so the reading operator must take
// the same fields in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const TBusMacro& macro) {
    argument.beginStructure();
    argument << macro.name << macro.events;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TBusMacro& macro) {
    argument.beginStructure();
    argument >> macro.name >> macro.events;
    argument.endStructure();
    return argument;
}

namespace {

// Changes that devicesTouched does not announce are found by this polling, about a quarter of a
// second late at worst while the event loop is free.
constexpr int POLL_MS = 250;

// Reads the macro file as kavixctl does, with what the file layer says for the caller rather
// than the window; a missing file is an empty store, and is not written for a mere look.
bool LoadMacroFile(TMacroStore& store, QStringList& said) {
    const QFileInfo info(store.FilePath());
    // exists() follows links, so a link to a missing target looks absent. The second test sends it
    // on to Load instead of passing it off as an empty store.
    if (!info.exists() && !info.isSymLink()) {
        return true;
    }
    TFileErrorCapture capture(said);
    store.Load();
    // Silence means success, so said has to be empty when it is passed in.
    return said.isEmpty();
}

} // namespace

// QDBusConnection has no default constructor; the connection made from an empty name only holds
// the place until Register replaces it.
TBusService::TBusService(TDriverCore& core, QObject* parent)
    : QObject(parent), core(core), connection(QString()) {
    // Both types must be known to QtDBus before the slots that use them can be exported.
    qDBusRegisterMetaType<TBusMacro>();
    qDBusRegisterMetaType<TBusMacroList>();
    for (const auto& c : core.registry.Classes()) {
        // Each object keeps a reference to its class, so the classes must outlive the service. A
        // class added to the registry later gets no object here.
        devices.push_back(std::make_unique<TBusDevice>(*this, *c));
    }
    connect(&core, &TDriverCore::devicesTouched, this, &TBusService::Refresh);
    poll.setInterval(POLL_MS);
    connect(&poll, &QTimer::timeout, this, &TBusService::Refresh);
}

TBusService::~TBusService() {
    if (registered) {
        connection.unregisterService(QLatin1String(bus::kServiceName));
        // UnregisterTree takes the device objects along, since their paths lie below the
        // manager's.
        connection.unregisterObject(QLatin1String(bus::kManagerPath),
                                    QDBusConnection::UnregisterTree);
    }
}

bool TBusService::Register(const QDBusConnection& bus, QString& error) {
    connection = bus;
    if (!connection.isConnected()) {
        error = connection.lastError().message();
        return false;
    }
    constexpr auto exports = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                             QDBusConnection::ExportAllProperties;
    // The objects are registered before the name is claimed, so a program that sees the name
    // appear finds them in place.
    if (!connection.registerObject(QLatin1String(bus::kManagerPath), this, exports)) {
        error = QStringLiteral("the object %1 is taken").arg(QLatin1String(bus::kManagerPath));
        return false;
    }
    for (const auto& device : devices) {
        connection.registerObject(device->Path(), device.get(), exports);
    }
    // Another driver's name is not taken over; that copy keeps it.
    if (!connection.registerService(QLatin1String(bus::kServiceName))) {
        error = connection.lastError().message();
        // Without the name nothing stays published: the manager and the device objects below it
        // are withdrawn together.
        connection.unregisterObject(QLatin1String(bus::kManagerPath),
                                    QDBusConnection::UnregisterTree);
        return false;
    }
    // Until this is set, TellPropertiesChanged sends nothing and the destructor has nothing to
    // withdraw.
    registered = true;
    poll.start();
    return true;
}

void TBusService::Refresh() {
    for (const auto& device : devices) {
        device->Refresh();
    }
}

void TBusService::TellPropertiesChanged(const QString& path, const QVariantMap& changed) {
    if (!registered) {
        return;
    }
    // QtDBus does not send this standard signal for exported properties by itself, so it is built
    // by hand under the device's path. The last argument lists properties announced without a
    // value; it is empty because each change carries its new one.
    QDBusMessage signal =
        QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    signal << QLatin1String(bus::kDeviceInterface) << changed << QStringList();
    connection.send(signal);
}

QString TBusService::DataFolder() const {
    return core.Folders().dataFolder;
}

QList<QDBusObjectPath> TBusService::GetDevices() {
    QList<QDBusObjectPath> paths;
    for (const auto& device : devices) {
        paths << QDBusObjectPath(device->Path());
    }
    return paths;
}

TBusMacroList TBusService::ListMacros() {
    // What the file holds, as kavixctl reads it: the macro window's edits count once saved.
    TMacroStore store(core.Folders().ConfigFolder());
    TBusMacroList macros;
    QStringList said;
    if (!LoadMacroFile(store, said)) {
        sendErrorReply(QLatin1String(bus::kErrorFailed), said.join(QLatin1Char('\n')));
        return macros;
    }
    for (int i = 0; i < store.Count(); ++i) {
        const TButtonEntry& entry = store.Entry(i);
        macros << TBusMacro{QString::fromStdU16String(entry.Name()), entry.block.EventCount()};
    }
    return macros;
}

void TBusService::ExportMacro(const QString& name, const QString& path) {
    if (!QFileInfo(path).isAbsolute()) {
        sendErrorReply(QLatin1String(bus::kErrorInvalidArgs),
                       EnglishText(STR_ABSOLUTE_PATH).arg(path));
        return;
    }
    TMacroStore store(core.Folders().ConfigFolder());
    QStringList said;
    if (!LoadMacroFile(store, said)) {
        sendErrorReply(QLatin1String(bus::kErrorFailed), said.join(QLatin1Char('\n')));
        return;
    }
    // An empty name is not looked up and counts as not found, so it cannot pick an unnamed macro.
    const int index = name.isEmpty() ? -1 : store.FindMacroByName(name.toStdU16String());
    if (index < 0) {
        sendErrorReply(QLatin1String(bus::kErrorNotFound), EnglishText(STR_CLI_NO_MACRO).arg(name));
        return;
    }
    int error = 0;
    if (!WriteFileAtomic(path, EncodeMacroFile(store.Entry(index)), &error)) {
        sendErrorReply(QLatin1String(bus::kErrorFailed),
                       EnglishText(STR_CLI_CANNOT_WRITE_WHY)
                           .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
}

} // namespace kavix
