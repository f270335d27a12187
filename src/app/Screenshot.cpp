/*
 * Walks the registered devices, shows each tab of the available ones in the real main window and
 * saves a grab of it as a PNG. It works by changing the window's selection, so the device shown at
 * the start is remembered and selected again after the last picture.
 */
#include "app/Screenshot.h"

#include "app/MainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>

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
            // Lets pending events of the page switch run before the window is grabbed.
            QCoreApplication::processEvents();
            const QString path =
                QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(c->GetModelCode()).arg(tab));
            if (!window.grab().save(path, "PNG")) {
                if (error) {
                    *error = QStringLiteral("cannot write %1").arg(path);
                }
                // The list then holds the pictures saved before the failure.
                return written;
            }
            written << path;
        }
    }
    window.SelectDevice(shownDevice, true, false);
    return written;
}

} // namespace kavix
