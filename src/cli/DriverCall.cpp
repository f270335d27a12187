#include "cli/DriverCall.h"

#include "app/core/BusNames.h"
#include "cli/CliContext.h"
#include "cli/CommandTexts.h"
#include "cli/ProfileTarget.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace kavix {
namespace {

// A device write of every image waits for each command's reply; a driver that does not answer
// at all is given up on after this.
constexpr int CALL_TIMEOUT_MS = 120000;
// A device the driver is reading (just plugged in, or the driver just started) or writing is
// busy for a moment: a call is asked again for this long before its refusal is said, so that a
// shortcut pressed at such a moment still does what it says.
constexpr int BUSY_RETRY_MS = 10000;
constexpr int BUSY_PAUSE_MS = 100;

} // namespace

QDBusMessage TDriverCall::Call(const QString& path, const char* method,
                               const QVariantList& arguments, bool sayErrors) {
    const bool manager = path.isEmpty();
    QDBusMessage message = QDBusMessage::createMethodCall(
        QLatin1String(bus::kServiceName), manager ? QLatin1String(bus::kManagerPath) : path,
        QLatin1String(manager ? bus::kManagerInterface : bus::kDeviceInterface),
        QLatin1String(method));
    message.setArguments(arguments);
    QElapsedTimer waited;
    waited.start();
    QDBusMessage reply = bus.call(message, QDBus::Block, CALL_TIMEOUT_MS);
    while (reply.type() == QDBusMessage::ErrorMessage &&
           reply.errorName() == QLatin1String(bus::kErrorBusy) &&
           waited.elapsed() < BUSY_RETRY_MS) {
        QThread::msleep(BUSY_PAUSE_MS);
        reply = bus.call(message, QDBus::Block, CALL_TIMEOUT_MS);
    }
    if (sayErrors && reply.type() == QDBusMessage::ErrorMessage) {
        PrintFailures(err, messages, reply.errorMessage().split(QLatin1Char('\n')));
    }
    return reply;
}

bool TDriverCall::Devices(QList<TDriverDevice>& devices) {
    const QDBusMessage reply = Call(QString(), "GetDevices");
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return false;
    }
    QList<QDBusObjectPath> paths;
    reply.arguments().first().value<QDBusArgument>() >> paths;
    for (const QDBusObjectPath& path : paths) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            QLatin1String(bus::kServiceName), path.path(),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
        get.setArguments({QLatin1String(bus::kDeviceInterface)});
        const QDBusMessage answer = bus.call(get, QDBus::Block, CALL_TIMEOUT_MS);
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
            PrintFailures(err, messages, {answer.errorMessage()});
            return false;
        }
        TDriverDevice device;
        device.path = path.path();
        answer.arguments().first().value<QDBusArgument>() >> device.properties;
        devices << device;
    }
    return true;
}

int TDriverCall::ChooseDevice(TDriverDevice& device) {
    QString model;
    QStringList rest;
    if (const int status = SplitModelArgument(err, messages, args, model, rest); status != CLI_OK) {
        return status;
    }
    args = rest;
    QList<TDriverDevice> devices;
    if (!Devices(devices)) {
        return CLI_FAILED;
    }
    QStringList models;
    QList<bool> present;
    for (const TDriverDevice& d : devices) {
        models << d.Model();
        present << d.IsPresent();
    }
    int index = -1;
    if (const int status = ChooseModel(err, messages, models, present, model, index);
        status != CLI_OK) {
        return status;
    }
    device = devices[index];
    return CLI_OK;
}

bool ReachDriverService(TDriverCall& call, const QString& dataFolder, QString& why) {
    if (!call.bus.isConnected()) {
        why = EnglishText(STR_CLI_NO_SESSION_BUS);
        return false;
    }
    QDBusConnectionInterface* daemon = call.bus.interface();
    if (daemon == nullptr || !daemon->isServiceRegistered(QLatin1String(bus::kServiceName))) {
        why = EnglishText(STR_CLI_SERVICE_ABSENT);
        return false;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        QLatin1String(bus::kServiceName), QLatin1String(bus::kManagerPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({QLatin1String(bus::kManagerInterface), QStringLiteral("DataFolder")});
    const QDBusMessage answer = call.bus.call(get, QDBus::Block, CALL_TIMEOUT_MS);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
        why = answer.errorMessage();
        return false;
    }
    const QString folder = answer.arguments().first().value<QDBusVariant>().variant().toString();
    if (QDir::cleanPath(folder) != QDir::cleanPath(dataFolder)) {
        why = EnglishText(STR_CLI_WORKS_ON).arg(QDir::cleanPath(folder));
        return false;
    }
    return true;
}

QString CallerPath(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

} // namespace kavix
