// kavix-driver: the tray program. It starts as a single instance, binds the devices and keeps
// them configured until the user exits.
#include "app/DriverShell.h"
#include "app/ProgramLook.h"
#include "app/StartupPrefetch.h"
#include "app/UnixSignals.h"
#include "skin/SkinPrefetch.h"
#include "util/Application.h"
#include "util/Utility.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

namespace {

// A display is there to show windows on; without one the driver still runs its devices.
bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
    if (HasDisplay()) {
        kavix::PrefetchStartupSkins(kavix::GetProgramFolder());
        app = std::make_unique<QApplication>(argc, argv);
        // The program lives in the tray: hiding its last window does not end it.
        QApplication::setQuitOnLastWindowClosed(false);
        // Qt's own menus and dialogs look like the skinned windows.
        kavix::ApplyProgramLook();
        kavix::PrefetchStartupGui(kavix::GetProgramFolder());
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("kavix-gaming-driver"));

    kavix::TDriverShell::TOptions options;
    options.arguments = QCoreApplication::arguments().mid(1);
    options.programFolder = kavix::GetProgramFolder();
    options.windows = true;
    kavix::TDriverShell shell(options);

    const auto result = shell.Start();
    kavix::EndSkinPrefetch();
    if (result != kavix::TDriverShell::TStartResult::Running) {
        shell.Shutdown();
        return result == kavix::TDriverShell::TStartResult::Failed ? 1 : 0;
    }

    kavix::TUnixSignals unixSignals([&shell](int) { shell.Exit(); });
    // Something that ended the program while start-up was still binding devices (the
    // screenshots taken) has done so already; the event loop would not notice.
    if (!kavix::IsTerminating()) {
        app->exec();
    }
    shell.Shutdown();
    return 0;
}
