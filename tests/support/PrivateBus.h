#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>

namespace kavix::test {

// A session bus of the test's own (dbus-daemon --session), so that no test reaches the user's.
class TPrivateBus {
public:
    TPrivateBus() {
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--print-address=1"),
                      QStringLiteral("--nofork")});
        if (daemon.waitForStarted(10000) && daemon.waitForReadyRead(10000)) {
            address = QString::fromUtf8(daemon.readLine()).trimmed();
        }
    }
    ~TPrivateBus() {
        daemon.terminate();
        daemon.waitForFinished(5000);
    }
    TPrivateBus(const TPrivateBus&) = delete;
    TPrivateBus& operator=(const TPrivateBus&) = delete;

    bool IsRunning() const { return !address.isEmpty(); }

    // An environment whose session bus is this one.
    QProcessEnvironment Environment(QProcessEnvironment env) const {
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        return env;
    }

    QString address;

private:
    QProcess daemon;
};

// What a client program run against the bus said.
struct TClientRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs a client (gdbus, dbus-send, kavixctl) while this process's event loop keeps running, so
// that a service in this process answers it.
inline TClientRun RunClient(const TPrivateBus& bus, const QString& program, const QStringList& args,
                            int limitMs = 30000) {
    QProcess p;
    p.setProcessEnvironment(bus.Environment(QProcessEnvironment::systemEnvironment()));
    p.start(program, args);
    TClientRun r;
    if (!p.waitForStarted(10000)) {
        return r;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    while (p.state() != QProcess::NotRunning && elapsed.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        p.waitForFinished(5);
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace kavix::test
