/*
 * Finds out whether a display can be opened by making a short trial connection for each candidate
 * platform and dropping it again. ProbeDisplay goes through the platform names in order, stops at
 * the first that is reachable, and otherwise joins the collected reasons into one message.
 */
#include "app/startup/DisplayProbe.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace kavix {
namespace {

bool X11Reachable(QString& problem) {
    const QByteArray name = qgetenv("DISPLAY");
    if (name.isEmpty()) {
        problem = QStringLiteral("DISPLAY is not set");
        return false;
    }
    xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
    // xcb_connect reports failure through an error state on the object it returns, so the pointer
    // alone proves nothing; a failed connection needs xcb_disconnect too.
    const bool ok = connection != nullptr && xcb_connection_has_error(connection) == 0;
    if (connection != nullptr) {
        xcb_disconnect(connection);
    }
    if (!ok) {
        problem = QStringLiteral("cannot open the X display %1").arg(QString::fromLocal8Bit(name));
    }
    return ok;
}

bool WaylandReachable(QString& problem) {
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty()) {
        problem = QStringLiteral("WAYLAND_DISPLAY is not set");
        return false;
    }
    QByteArray path = name;
    // An absolute name is used as it is; "wayland-0" with the runtime folder "/run/user/1000"
    // becomes "/run/user/1000/wayland-0".
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) {
            problem = QStringLiteral("XDG_RUNTIME_DIR is not set for the Wayland display");
            return false;
        }
        path = runtime + '/' + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly smaller, so that the zeroed address keeps a terminating null after the copy; a
    // longer path counts as unreachable.
    bool ok = path.size() < static_cast<int>(sizeof(address.sun_path));
    if (ok) {
        std::copy(path.begin(), path.end(), address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ok = fd >= 0 &&
             ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
    }
    if (!ok) {
        problem =
            QStringLiteral("cannot reach the Wayland display %1").arg(QString::fromLocal8Bit(name));
    }
    return ok;
}

// Matching by prefix lets variants such as "wayland-egl" take the same check as "wayland".
bool PlatformReachable(const QByteArray& platform, QString& problem) {
    if (platform.startsWith("xcb")) {
        return X11Reachable(problem);
    }
    if (platform.startsWith("wayland")) {
        return WaylandReachable(problem);
    }
    return true; // offscreen, minimal, vnc, eglfs: nothing to reach beforehand
}

} // namespace

TDisplayProbe ProbeDisplay() {
    TDisplayProbe probe;
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    // Qt tries a list of platforms in order; without one it takes Wayland or X11, whichever the
    // session offers.
    const QList<QByteArray> platforms =
        chosen.isEmpty() ? QList<QByteArray>{"wayland", "xcb"} : chosen.split(';');
    QStringList problems;
    for (const QByteArray& platform : platforms) {
        // Drops the plugin's parameters: "offscreen:size=1" is checked as "offscreen".
        const QByteArray name = platform.split(':').first().trimmed();
        if (name.isEmpty()) {
            continue;
        }
        QString problem;
        if (PlatformReachable(name, problem)) {
            probe.reachable = true;
            // Reasons gathered from earlier platforms are dropped here, since one reachable
            // platform is enough.
            return probe;
        }
        problems << problem;
    }
    // The list is empty only if every entry was blank, as with ";". With neither display variable
    // set, the default pair gives "WAYLAND_DISPLAY is not set, DISPLAY is not set".
    probe.problem =
        problems.isEmpty() ? QStringLiteral("no display") : problems.join(QLatin1String(", "));
    return probe;
}

} // namespace kavix
