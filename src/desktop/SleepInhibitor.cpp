/*
 * Asks logind over D-Bus for an inhibitor lock and keeps it as a file descriptor in one member.
 * Acquire makes the call and stores the descriptor from the reply. Release, or the end of the
 * object, drops the descriptor and with it the lock.
 */
#include "desktop/SleepInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

namespace kavix {
namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kInterface = QStringLiteral("org.freedesktop.login1.Manager");
constexpr int kCallTimeoutMs = 2000;

class TLogindInhibitor : public TSleepInhibitor {
public:
    bool Acquire(const QString& why) override {
        // An object has one hold at most: the earlier one goes first, so a failure further down
        // leaves nothing held.
        Release();
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected()) {
            return false;
        }
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
        call << QStringLiteral("shutdown:sleep") << QStringLiteral("Kavix Gaming Driver") << why
             << QStringLiteral("block");
        // Stops the calling thread for up to two seconds. A refusal or a time-out comes back as an
        // error message, not as a ReplyMessage.
        const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return false;
        }
        const auto fd = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
        if (!fd.isValid()) {
            return false;
        }
        hold = fd; // a copy of the descriptor, closed when the hold is dropped
        return true;
    }
    void Release() override { hold = QDBusUnixFileDescriptor(); }

private:
    QDBusUnixFileDescriptor hold;
};

} // namespace

std::unique_ptr<TSleepInhibitor> CreateLogindInhibitor() {
    return std::make_unique<TLogindInhibitor>();
}

} // namespace kavix
