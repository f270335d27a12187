#pragma once

#include <QAccessible>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace kavix {

// Qt 6.4's AT-SPI bridge reads a second argument of every org.freedesktop.DBus.Properties
// call on its objects without checking that there is one, so GetAll (which has one) ends the
// program; screen readers and other clients that cache properties send it. The guard takes the
// bridge's place on the accessibility bus once the bridge has registered its objects: it
// answers GetAll itself from Qt's accessibility interfaces, refuses Properties calls without
// their arguments, and hands everything else to the bridge.
//
// Qt turns accessibility on (which the guard observes) just before the bridge registers, so
// the guard's turn, queued then, comes before any call can reach the bridge.
class TAccessibilityBusGuard final : public QDBusVirtualObject,
                                     public QAccessible::ActivationObserver {
    Q_OBJECT
public:
    // connection: the name of Qt's connection to the accessibility bus.
    explicit TAccessibilityBusGuard(QString connection, QObject* parent = nullptr);
    ~TAccessibilityBusGuard() override;

    // Puts the guard in front of the bridge's objects when they are registered and the guard
    // is not there yet; true when it is in front now.
    bool TryInstall();
    bool Installed() const;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    void accessibilityActiveChanged(bool active) override;

    // What GetAll answers for an object of the bridge's and an interface.
    static QVariantMap Properties(const QString& path, const QString& interface, bool* known);

private:
    QString connection_;
    QPointer<QDBusVirtualObject> bridge_;
};

// Starts the guard for the driver's own accessibility bus connection (after QApplication).
void GuardAccessibilityBus();

} // namespace kavix
