#pragma once

#include "app/core/InstanceMessages.h"

#include <QObject>
#include <QString>
#include <functional>
#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

namespace kavix {

// The single-instance guard. The first copy holds a lock in the user's runtime folder and
// listens on a socket beside it that only the owner may reach; a later copy finds the lock
// taken and talks to the first copy through the socket. A lock left by a crashed copy is
// released by the kernel, and its stale socket is replaced.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where the lock and the socket live; empty picks the user's runtime folder.
    explicit TSingleInstance(const QString& folder = QString(), QObject* parent = nullptr);
    ~TSingleInstance() override;

    enum class TAcquire {
        Owner,  // this copy holds the lock and listens
        Taken,  // another process holds the lock
        Failed, // the folder or the lock cannot be used; Error() says why
    };

    // Takes the lock and starts listening. The folder is made with owner-only access when it
    // does not exist; an existing one must be a real folder (not a link) of this user with mode
    // 0700, or it is refused.
    TAcquire Acquire();
    bool IsOwner() const { return lockFd >= 0; }
    QString Error() const { return error; }

    // Called with every message a peer of the same user sends.
    std::function<void(TInstanceAction)> onPeerMessage;

    QString SocketPath() const;
    QString LockPath() const;

    static QString DefaultFolder();

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QString folder;
    QString error;
    int lockFd = -1;
    QLocalServer* server = nullptr;
};

// The client side, used by a second copy and by kavixctl.
struct TRunningCopy {
    bool found = false;
    pid_t pid = 0; // the running copy's process, from the socket's peer credentials
};

// Connects to the running copy's socket; found stays false when nobody listens. When a
// message is given, it is sent and flushed before the call returns.
TRunningCopy ContactRunningCopy(const QString& folder, const TInstanceMessage* message,
                                int timeoutMs = 1000);

} // namespace kavix
