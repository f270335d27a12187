/*
 * Puts one virtual D-Bus object in the place of another at the accessibility path and sorts the
 * calls that arrive there. Activation of accessibility queues TryInstall, which swaps the
 * registration and keeps the displaced object in bridge_. From then on handleMessage answers or
 * refuses some Properties calls itself and passes the rest, like introspect, to bridge_, so both
 * depend on that pointer still being set.
 */
#include "app/startup/AccessibilityBusGuard.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QLocale>

namespace kavix {
namespace {

// Where the bridge keeps its objects: one virtual object for the whole subtree.
const QString kAccessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString kRootName = QStringLiteral("root");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Resolves the last part of an object path: ".../accessible/root" gives the application's
// interface, ".../accessible/17" the one Qt has under id 17. The bare base path, a foreign path or
// an unknown id gives null.
QAccessibleInterface* InterfaceAt(const QString& path) {
    if (!path.startsWith(kAccessiblePath + u'/')) {
        return nullptr;
    }
    const QString id = path.mid(kAccessiblePath.size() + 1);
    if (id == kRootName) {
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    }
    bool number = false;
    // The flag matters because a failed conversion also returns 0; text such as "17/2" or a number
    // too large for uint clears it.
    const uint value = id.toUInt(&number);
    QAccessibleInterface* iface = number ? QAccessible::accessibleInterface(value) : nullptr;
    // An interface can still be registered after its object has gone, so it must be valid before
    // its text or children are read.
    return iface && iface->isValid() ? iface : nullptr;
}

} // namespace

TAccessibilityBusGuard::TAccessibilityBusGuard(QString connection, QObject* parent)
    : QDBusVirtualObject(parent), connection_(std::move(connection)) {
    QAccessible::installActivationObserver(this);
    // This only queues an attempt; if nothing is registered by then, TryInstall returns false and
    // changes nothing.
    accessibilityActiveChanged(true); // in case the bridge is up already
}

TAccessibilityBusGuard::~TAccessibilityBusGuard() {
    QAccessible::removeActivationObserver(this);
}

void TAccessibilityBusGuard::accessibilityActiveChanged(bool active) {
    if (active) {
        // The bridge registers its objects as soon as this returns.
        QMetaObject::invokeMethod(
            this, [this] { TryInstall(); }, Qt::QueuedConnection);
    }
}

bool TAccessibilityBusGuard::Installed() const {
    const QDBusConnection bus(connection_);
    return bus.isConnected() && bus.objectRegisteredAt(kAccessiblePath) == this;
}

bool TAccessibilityBusGuard::TryInstall() {
    QDBusConnection bus(connection_);
    if (!bus.isConnected()) {
        return false;
    }
    QObject* registered = bus.objectRegisteredAt(kAccessiblePath);
    // Without this check a second call would store the guard as its own bridge, and forwarded
    // messages would recurse without end.
    if (registered == this) {
        return true;
    }
    // Null both when the path is empty and when an ordinary object holds it; such an object stays
    // where it is.
    auto* bridge = qobject_cast<QDBusVirtualObject*>(registered);
    if (bridge == nullptr) {
        return false;
    }
    // The path holds one object at a time, so the old one has to leave before the guard can
    // register.
    bus.unregisterObject(kAccessiblePath, QDBusConnection::UnregisterNode);
    if (!bus.registerVirtualObject(kAccessiblePath, this, QDBusConnection::SubPath)) {
        // Put the bridge back as it was rather than leave the objects unanswered.
        bus.registerVirtualObject(kAccessiblePath, bridge, QDBusConnection::SubPath);
        return false;
    }
    // Set only after the swap has succeeded. The QPointer clears itself if the bridge is
    // destroyed, which is why each use tests it first.
    bridge_ = bridge;
    return true;
}

QString TAccessibilityBusGuard::introspect(const QString& path) const {
    return bridge_ ? bridge_->introspect(path) : QString();
}

// An empty map has two meanings, which known tells apart: false for a path without an object, true
// for an object whose interface has no values listed here, such as Application asked of anything
// but the root.
QVariantMap TAccessibilityBusGuard::Properties(const QString& path, const QString& interface,
                                               bool* known) {
    QAccessibleInterface* iface = InterfaceAt(path);
    if (known != nullptr) {
        *known = iface != nullptr;
    }
    QVariantMap properties;
    if (iface == nullptr) {
        return properties;
    }
    if (interface == QLatin1String("org.a11y.atspi.Accessible")) {
        properties.insert(QStringLiteral("Name"), iface->text(QAccessible::Name));
        properties.insert(QStringLiteral("Description"), iface->text(QAccessible::Description));
        properties.insert(QStringLiteral("ChildCount"), iface->childCount());
        properties.insert(QStringLiteral("Locale"), QLocale().name());
    } else if (interface == QLatin1String("org.a11y.atspi.Application") &&
               path.endsWith(u'/' + kRootName)) {
        properties.insert(QStringLiteral("ToolkitName"), QStringLiteral("Qt"));
        properties.insert(QStringLiteral("Version"), QString::fromLatin1(qVersion()));
        properties.insert(QStringLiteral("AtspiVersion"), QStringLiteral("2.1"));
    }
    return properties;
}

bool TAccessibilityBusGuard::handleMessage(const QDBusMessage& message,
                                           const QDBusConnection& connection) {
    if (message.interface() == kPropertiesInterface) {
        const QList<QVariant> arguments = message.arguments();
        const QString member = message.member();
        if (member == QLatin1String("GetAll") && arguments.size() == 1) {
            bool known = false;
            const QVariantMap properties =
                Properties(message.path(), arguments.at(0).toString(), &known);
            // Wrapping the map in a QVariant sends it as a single reply argument. An empty map for
            // a known object is still a normal reply, not an error.
            connection.send(
                known ? message.createReply(QVariant::fromValue(properties))
                      : message.createErrorReply(QDBusError::UnknownObject, message.path()));
            return true;
        }
        // Get carries an interface and a property name, Set a value as well. Get with one argument
        // is therefore refused, and so is GetAll with none, which ends up at -1 like any unknown
        // member.
        const qsizetype wanted = member == QLatin1String("Get")   ? 2
                                 : member == QLatin1String("Set") ? 3
                                                                  : -1;
        if (wanted < 0 || arguments.size() != wanted) {
            connection.send(message.createErrorReply(
                QDBusError::InvalidArgs,
                QStringLiteral("%1.%2 with %3 arguments")
                    .arg(message.interface(), member, QString::number(arguments.size()))));
            return true;
        }
    }
    // Returning false tells QtDBus that nobody handled the call.
    return bridge_ ? bridge_->handleMessage(message, connection) : false;
}

void GuardAccessibilityBus() {
    // Qt names its connection to the accessibility bus so.
    new TAccessibilityBusGuard(QStringLiteral("a11y"), QCoreApplication::instance());
}

} // namespace kavix
