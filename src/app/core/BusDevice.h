#pragma once

#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace kavix {

class TBusService;
class TClassDevice;

// One registry entry on the bus (com.kavix.GamingDriver.Device). Profiles are numbered 1-5 as
// in kavixctl.
class TBusDevice : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.kavix.GamingDriver.Device")
    Q_PROPERTY(QString Model READ Model)
    Q_PROPERTY(QString State READ State)
    Q_PROPERTY(QString Node READ Node)
    Q_PROPERTY(QString FirmwareVersion READ FirmwareVersion)
    Q_PROPERTY(QString ProductName READ ProductName)
    Q_PROPERTY(int VendorId READ VendorId)
    Q_PROPERTY(int ProductId READ ProductId)
    Q_PROPERTY(int CurrentProfile READ CurrentProfile)
    Q_PROPERTY(int StartupProfile READ StartupProfile)
    Q_PROPERTY(QStringList ProfileNames READ ProfileNames)
public:
    TBusDevice(TBusService& service, TClassDevice& device);

    QString Path() const;
    QString Model() const;
    QString State() const;
    QString Node() const;
    QString FirmwareVersion() const;
    QString ProductName() const;
    int VendorId() const;
    int ProductId() const;
    int CurrentProfile() const;
    int StartupProfile() const;
    QStringList ProfileNames() const;

    // Signals what changed since the last call: Attached, Detached, ProfileChanged, and every
    // property whose value changed (org.freedesktop.DBus.Properties.PropertiesChanged).
    void Refresh();
    // Every property by its name.
    QVariantMap Properties() const;

public slots:
    void ActivateProfile(int profile);
    void ExportProfile(int profile, const QString& path);
    QVariantMap GetProfileSettings(int profile);

signals:
    void ProfileChanged(int current, int startup);
    void Attached();
    void Detached();

private:
    // False (with an error sent) for a profile number outside 1-5.
    bool CheckProfile(int profile);

    TBusService& service;
    TClassDevice& device;
    bool present = false;
    int current = -1;
    int startup = -1;
    QVariantMap told; // the properties as the last Refresh saw them
};

} // namespace kavix
