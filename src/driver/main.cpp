// kavix-driver: the tray program. It starts as a single instance, binds the devices and keeps
// them configured until the user exits.
#include "app/core/AppState.h"
#include "app/startup/AccessibilityBusGuard.h"
#include "app/startup/DisplayProbe.h"
#include "app/startup/DriverArguments.h"
#include "app/startup/DriverShell.h"
#include "app/startup/StartupPrefetch.h"
#include "app/startup/XkbKeyNames.h"
#include "app/window/ProgramLook.h"
#include "skin/SkinPrefetch.h"
#include "util/Application.h"
#include "util/UnixSignals.h"
#include "util/Utility.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

// The program keeps little on the heap but pictures, which start-up decodes on worker threads.
// glibc's defaults would keep their memory: the threshold above which a block gets a mapping of
// its own rises to the size of the largest block freed (a picture's), so that later pictures
// come from the heap and stay resident after they are freed, and every thread that allocates
// gets an arena of its own. A fixed threshold gives each picture its own mapping, returned when
// it is freed, and one arena serves every thread (they rarely allocate at once).
void KeepTheHeapSmall() {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 1);
}

// Help, version and a refused option end the program before anything starts; a start without
// a display that its window could use ends with one line that says how to run without one.
// Returns the exit status, or -1 to go on.
int AnswerBeforeStart(int argc, char** argv, bool& windows) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const kavix::TCommandLine commandLine = kavix::ParseCommandLine(arguments);
    const kavix::TDriverArguments checked = kavix::CheckDriverArguments(commandLine);
    switch (checked.request) {
    case kavix::TDriverRequest::Help:
        std::fputs(kavix::DriverUsage().toLocal8Bit().constData(), stdout);
        return 0;
    case kavix::TDriverRequest::Version:
        std::fputs(kavix::DriverVersionText().toLocal8Bit().constData(), stdout);
        return 0;
    case kavix::TDriverRequest::Refused:
        std::fprintf(stderr, "kavix-driver: %s\n\n%s", checked.reason.toLocal8Bit().constData(),
                     kavix::DriverUsage().toLocal8Bit().constData());
        return 2;
    case kavix::TDriverRequest::Run:
        break;
    }
    const kavix::TDisplayProbe display = kavix::ProbeDisplay();
    windows = display.reachable;
    // Closing the running copy needs no window.
    if (!display.reachable && !kavix::ParseStartSwitches(commandLine.rest).destroy) {
        std::fprintf(stderr,
                     "kavix-driver: no display to show the window on (%s); to run without one, "
                     "set QT_QPA_PLATFORM=offscreen (with --screenshot DIR for pictures)\n",
                     display.problem.toLocal8Bit().constData());
        return 1;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    KeepTheHeapSmall();
    bool windows = false;
    if (const int status = AnswerBeforeStart(argc, argv, windows); status >= 0) {
        return status;
    }
    std::unique_ptr<QCoreApplication> app;
    if (windows) {
        kavix::PrefetchStartupSkins(kavix::GetProgramFolder());
        app = std::make_unique<QApplication>(argc, argv);
        // The program lives in the tray: hiding its last window does not end it.
        QApplication::setQuitOnLastWindowClosed(false);
        // A screen reader's property queries must not end the program.
        kavix::GuardAccessibilityBus();
        // Qt's own menus and dialogs look like the skinned windows.
        kavix::ApplyProgramLook();
        // Key fields and the event list name keys as the desktop's layout types them.
        kavix::SetSystemKeyNames(kavix::CreateDesktopKeyNames());
        kavix::PrefetchStartupGui(kavix::GetProgramFolder());
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("kavix-gaming-driver"));
    if (windows) {
        // Ties the windows to the menu entry (Wayland's application id; on X11 the entry's
        // StartupWMClass names the windows' class).
        QGuiApplication::setDesktopFileName(QStringLiteral("com.kavix.GamingDriver"));
    }

    kavix::TDriverShell::TOptions options;
    options.arguments = QCoreApplication::arguments().mid(1);
    options.programFolder = kavix::GetProgramFolder();
    options.windows = true;
    options.desktopSettings = true;
    options.busService = true;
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
