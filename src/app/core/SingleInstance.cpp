#include "app/core/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavix {
namespace {

constexpr char kLockName[] = "instance.lock";
constexpr char kSocketName[] = "instance.socket";
constexpr qint64 kMaxPendingBytes = 4 * InstanceMessage::FRAME_SIZE;

bool PeerCredentials(qintptr fd, ucred& cred) {
    socklen_t len = sizeof cred;
    return fd >= 0 && ::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0;
}

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Makes the folder exist with owner-only access, and refuses one that is a link, belongs to
// another user or lets others in: whoever could write into it could steer the lock and the
// socket.
bool PrepareFolder(const QString& folder, QString& error) {
    const QByteArray path = QFile::encodeName(folder);
    QDir().mkpath(QFileInfo(folder).absolutePath());
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        error = QStringLiteral("cannot create the folder %1: %2").arg(folder, SystemError(errno));
        return false;
    }
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        error = QStringLiteral("cannot use the folder %1: %2").arg(folder, SystemError(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = QStringLiteral("%1 is not a folder").arg(folder);
        return false;
    }
    if (st.st_uid != ::getuid()) {
        error = QStringLiteral("the folder %1 belongs to another user").arg(folder);
        return false;
    }
    if ((st.st_mode & 0777) != 0700) {
        error = QStringLiteral("the folder %1 has mode %2; only its owner may use it (mode 700)")
                    .arg(folder)
                    .arg(st.st_mode & 0777, 3, 8, QLatin1Char('0'));
        return false;
    }
    return true;
}

} // namespace

QString TSingleInstance::DefaultFolder() {
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime)) {
        return QStringLiteral("/tmp/kavix-gaming-driver-%1").arg(::getuid());
    }
    return runtime + QStringLiteral("/kavix-gaming-driver");
}

TSingleInstance::TSingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), folder(folder.isEmpty() ? DefaultFolder() : folder) {}

TSingleInstance::~TSingleInstance() {
    if (server != nullptr) {
        server->close();
    }
    if (lockFd >= 0) {
        ::close(lockFd); // releases the lock
    }
}

QString TSingleInstance::SocketPath() const {
    return folder + QLatin1Char('/') + QLatin1String(kSocketName);
}

QString TSingleInstance::LockPath() const {
    return folder + QLatin1Char('/') + QLatin1String(kLockName);
}

TSingleInstance::TAcquire TSingleInstance::Acquire() {
    if (lockFd >= 0) {
        return TAcquire::Owner;
    }
    error.clear();
    if (!PrepareFolder(folder, error)) {
        return TAcquire::Failed;
    }
    const int fd = ::open(QFile::encodeName(LockPath()).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = QStringLiteral("cannot open %1: %2").arg(LockPath(), SystemError(errno));
        return TAcquire::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK) {
            return TAcquire::Taken;
        }
        error = QStringLiteral("cannot lock %1: %2").arg(LockPath(), SystemError(cause));
        return TAcquire::Failed;
    }
    lockFd = fd;

    // We hold the lock, so a socket file still there was left by a copy that crashed.
    QLocalServer::removeServer(SocketPath());
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(SocketPath())) {
        // The copy still works alone; a later copy then cannot reach it.
        error = server->errorString();
    }
    connect(server, &QLocalServer::newConnection, this, &TSingleInstance::OnNewConnection);
    return TAcquire::Owner;
}

void TSingleInstance::OnNewConnection() {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        ucred cred{};
        if (!PeerCredentials(socket->socketDescriptor(), cred) || cred.uid != ::getuid()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0) {
            OnReadyRead(socket);
        }
    }
}

void TSingleInstance::OnReadyRead(QLocalSocket* socket) {
    while (socket->bytesAvailable() >= InstanceMessage::FRAME_SIZE) {
        const auto message = DecodeInstanceMessage(socket->read(InstanceMessage::FRAME_SIZE));
        const TInstanceAction action =
            message ? ClassifyPeerMessage(*message) : TInstanceAction::Ignore;
        if (action != TInstanceAction::Ignore) {
            // Acting on a message can run the event loop (closing writes to the devices), and
            // the peer's socket may be gone by then; so the action runs after this handler.
            QMetaObject::invokeMethod(
                this,
                [this, action] {
                    if (onPeerMessage) {
                        onPeerMessage(action);
                    }
                },
                Qt::QueuedConnection);
        }
    }
    // A peer that keeps a partial frame and sends more than a few frames' worth is not one of
    // ours.
    if (socket->bytesAvailable() > kMaxPendingBytes) {
        socket->abort();
    }
}

TRunningCopy ContactRunningCopy(const QString& folder, const TInstanceMessage* message,
                                int timeoutMs) {
    TRunningCopy copy;
    const QString dir = folder.isEmpty() ? TSingleInstance::DefaultFolder() : folder;
    const QString path = dir + QLatin1Char('/') + QLatin1String(kSocketName);
    QElapsedTimer timer;
    timer.start();
    // The first copy may hold the lock but not listen yet; try again for a moment.
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(std::max(1, timeoutMs - static_cast<int>(timer.elapsed())))) {
            ucred cred{};
            if (!PeerCredentials(socket.socketDescriptor(), cred) || cred.uid != ::getuid()) {
                return copy; // somebody else's socket: not our copy
            }
            copy.found = true;
            copy.pid = cred.pid;
            if (message != nullptr) {
                socket.write(EncodeInstanceMessage(*message));
                socket.flush();
                socket.waitForBytesWritten(timeoutMs);
            }
            socket.disconnectFromServer();
            return copy;
        }
        if (timer.elapsed() >= timeoutMs) {
            return copy;
        }
        QThread::msleep(20);
    }
}

} // namespace kavix
