/*
 * Saves pictures of the live main window as PNG files and reads two start-up figures of the
 * process from /proc. The picture pass selects each available device in turn, grabs its tabs, puts
 * the first selection back and goes on to the dialogs. A page that cannot be saved ends the pass
 * with the files written so far. The /proc readers do not depend on the pass.
 */
#include "app/startup/Screenshot.h"

#include "app/startup/MacroScreenshot.h"
#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"
#include "editors/ProfileManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTimer>
#include <ctime>
#include <unistd.h>

namespace kavix {

QStringList WriteScreenshots(TMainWindow& window, const QString& folder, QString* error) {
    QStringList written;
    if (!QDir().mkpath(folder)) {
        if (error) {
            *error = QStringLiteral("cannot create %1").arg(folder);
        }
        return written;
    }
    TDeviceRegistry& registry = window.Core().registry;
    const int shownDevice = registry.currentDevice;
    for (int j = 0; j < registry.Count(); ++j) {
        TClassDevice* c = registry.At(j);
        if (!c->IsAvailable(true)) {
            continue;
        }
        window.SelectDevice(j, true, false);
        for (int tab = 0; tab < TMainWindow::TabCount(*c); ++tab) {
            window.ShowMainPage(tab);
            // Lets the events queued by the page change run, so that the grab sees the new page.
            QCoreApplication::processEvents();
            const QString path =
                QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(c->GetModelCode()).arg(tab));
            if (!window.grab().save(path, "PNG")) {
                if (error) {
                    *error = QStringLiteral("cannot write %1").arg(path);
                }
                return written;
            }
            written << path;
        }
    }
    window.SelectDevice(shownDevice, true, false);
    written << WriteMacroManagerScreenshot(window, folder, error);

    // The profile manager of the shown device, as its buttons open it; dismissed unchanged.
    const QString managerPath = QDir(folder).filePath(QStringLiteral("profile-manager.png"));
    bool grabbed = false;
    // Queued before the manager opens: the shot has to fire while the next call is still running,
    // and the result is read right after that call returns. The captured locals outlive it for the
    // same reason.
    QTimer::singleShot(0, &window, [&managerPath, &grabbed] {
        if (TProfileManager* manager = TProfileManager::Running()) {
            grabbed = manager->grab().save(managerPath, "PNG");
            manager->Dismiss();
        }
    });
    window.Host().OpenProfileManager(0, QRect());
    if (grabbed) {
        // With no device at that index there is no manager to picture, so this is not reported as
        // an error.
        written << managerPath;
    } else if (registry.At(shownDevice) != nullptr && error) {
        *error = QStringLiteral("cannot write %1").arg(managerPath);
    }
    return written;
}

long ProcessAgeMs() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray line = stat.readAll();
    // The command name may hold spaces; the fields after it are counted from its ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // The start time is field 22 counted from 1, and the list begins at field 3, so its index is
    // 19.
    constexpr int kStartTimeField = 22 - 3;
    const long ticks = ::sysconf(_SC_CLK_TCK);
    timespec now{};
    if (fields.size() <= kStartTimeField || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now)) {
        return -1;
    }
    // Both times count from boot. At 100 ticks a second, 12350 ticks are 123.5 s; with the clock
    // at 125.0 s the age is 1500 ms.
    const double started = fields[kStartTimeField].toDouble() / static_cast<double>(ticks);
    const double age = static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - started;
    return static_cast<long>(age * 1000.0);
}

long PeakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            bool ok = false;
            // From "VmHWM:   51234 kB" this drops the label and the padding and takes 51234.
            const long kb = line.mid(6).trimmed().split(' ').value(0).toLong(&ok);
            return ok ? kb : -1;
        }
    }
    return -1;
}

} // namespace kavix
