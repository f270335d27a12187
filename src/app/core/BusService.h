#pragma once

#include "macro/DescribeAssignment.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

namespace kavix {

class TBusDevice;
class TDriverCore;

// One stored macro as ListMacros answers it: (name, event count).
struct TBusMacro {
    QString name;
    uint events = 0;
};
using TBusMacroList = QList<TBusMacro>;

// The running driver's service on the session bus (com.kavix.GamingDriver): the manager object
// with the device list and the macro store, and one object per registry entry. It is the
// user's own: only the session bus, whose daemon lets only the same user call. A malformed call
// gets an error and changes nothing.
class TBusService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.kavix.GamingDriver.Manager")
    Q_PROPERTY(QString DataFolder READ DataFolder)
public:
    explicit TBusService(TDriverCore& core, QObject* parent = nullptr);
    ~TBusService() override;

    // Registers the objects and takes the name; false (with the reason) when the bus refuses,
    // the driver then runs without the service.
    bool Register(const QDBusConnection& connection, QString& error);
    // Compares what each device shows with what was told, and signals the changes.
    void Refresh();
    // Sends org.freedesktop.DBus.Properties.PropertiesChanged for a device object.
    void TellPropertiesChanged(const QString& path, const QVariantMap& changed);

    TDriverCore& Core() { return core; }
    // The texts that caption the buttons' functions in GetProfileSettings (the window's
    // language); without it the captions are empty.
    TGetText getText;
    // The data folder the driver works on (kavixctl calls only a driver on its own folder).
    QString DataFolder() const;

public slots:
    QList<QDBusObjectPath> GetDevices();
    TBusMacroList ListMacros();
    void ExportMacro(const QString& name, const QString& path);

private:
    TDriverCore& core;
    QDBusConnection connection;
    std::vector<std::unique_ptr<TBusDevice>> devices;
    QTimer poll; // changes made in the window reach no core event
    bool registered = false;
};

} // namespace kavix

Q_DECLARE_METATYPE(kavix::TBusMacro)
