#include "app/startup/DriverShell.h"

#include "app/core/BusService.h"
#include "app/core/CommandLine.h"
#include "app/core/Trace.h"
#include "app/startup/Screenshot.h"
#include "app/startup/StartupMessage.h"
#include "app/window/MainWindow.h"
#include "app/window/TrayIcon.h"
#include "skin/SkinPrefetch.h"
#include "util/Application.h"
#include "util/AtomicFile.h"
#include "util/Process.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace kavix {
namespace {

constexpr int kDestroyWaitMs = 5000;
// How long a Destroy copy waits for a running copy's firmware update to end.
constexpr uint32_t kDestroyUpdateWaitMs = 30 * 60 * 1000;
constexpr int kShowRequestPauseMs = 200;

} // namespace

TDriverShell::TDriverShell(const TOptions& options, QObject* parent)
    : QObject(parent), options(options), instance(options.instanceFolder) {}

TDriverShell::~TDriverShell() {
    Shutdown();
}

const TAppState& TDriverShell::State() const {
    static const TAppState none;
    return core ? core->state : none;
}

TDriverShell::TStartResult TDriverShell::Start() {
    const TCommandLine cl = ParseCommandLine(options.arguments);
    switches = ParseStartSwitches(cl.rest);
    if (!cl.error.isEmpty()) {
        ShowStartupMessage(cl.error);
        return TStartResult::Failed;
    }
    folders = ResolveDataFolders(options.programFolder, cl.dataDir);
    screenshotDir = cl.screenshotDir;

    // Until the core exists, only a copy that cleans up without one needs this.
    deleteWithoutCore = switches.destroy && switches.destroyDelete;

    // Single instance: a copy that finds another one, or that was asked to destroy, does not
    // start. Only a copy that answers counts as running; any other trouble with the guard is a
    // start-up failure, never a silent end.
    const TSingleInstance::TAcquire guard = instance.Acquire();
    if (guard == TSingleInstance::TAcquire::Failed) {
        ShowStartupMessage(QStringLiteral("Cannot start: %1.").arg(instance.Error()));
        RequestTermination();
        return TStartResult::Failed;
    }
    if (guard == TSingleInstance::TAcquire::Taken || switches.destroy) {
        if (guard == TSingleInstance::TAcquire::Taken && !ReachRunningCopy(switches)) {
            ShowStartupMessage(QStringLiteral("Cannot start: another process holds %1 but no "
                                              "running copy answers there.")
                                   .arg(instance.LockPath()));
            RequestTermination();
            return TStartResult::Failed;
        }
        RequestTermination();
        return TStartResult::NotStarted;
    }
    startsCopy = true;
    instance.onPeerMessage = [this](TInstanceAction action) {
        OnPeerMessage(action);
    };

    dataLock = std::make_unique<TDataFolderLock>(folders.dataFolder);
    const TDataFolderLock::TLock lock = dataLock->TryLock();
    if (lock != TDataFolderLock::TLock::Locked) {
        ShowStartupMessage(lock == TDataFolderLock::TLock::Held
                               ? QStringLiteral("Another program (kavixctl) is working on %1; "
                                                "start the driver again when it has finished.")
                                     .arg(folders.dataFolder)
                               : QStringLiteral("Cannot start: %1.").arg(dataLock->Error()));
        RequestTermination();
        return TStartResult::Failed;
    }

    TDriverCore::TOptions coreOptions;
    coreOptions.folders = folders;
    coreOptions.useHidraw = options.useHidraw;
    coreOptions.simulate = cl.simulate;
    // Emulated devices are for trying the program out; they leave the desktop as it is.
    coreOptions.desktopSettings = options.desktopSettings && !cl.simulateGiven;
    // The window opens before any device is read, busy on the device it shows until that one
    // has been read; the devices are read from the event loop.
    coreOptions.deferAttaches = WindowsWanted();
    fileErrors.Install();
    core = std::make_unique<TDriverCore>(coreOptions);
    core->state = InitialAppState(switches);
    core->onFirmwareUpdate = [this](bool running) {
        OnFirmwareUpdate(running);
    };
    if (cl.trace) {
        EnableTrace(core->Controller());
    }
    if (onCoreCreated) {
        onCoreCreated(*core);
    }

    QStringList failure;
    if (!core->LoadConfiguration(failure)) {
        for (const QString& message : failure) {
            ShowStartupMessage(message);
        }
        return TStartResult::Failed;
    }
    const bool built = BuildWindows();
    if (closeRequested) {
        return EndStartUpOnClose(built);
    }
    if (!built) {
        EndSkinPrefetch();
        ShowStartupMessage(QStringLiteral("Application Init Fail!!"));
        RequestTermination();
        return TStartResult::Failed;
    }
    core->state.initDone = true;
    core->EnableEvents();
    // The window has opened on the first device present (the devices are read from the event
    // loop); what it did not take is not needed.
    EndSkinPrefetch();
    if (closeRequested) {
        return EndStartUpOnClose(true);
    }
    startupFinished = true;
    StartBusService();
    if (showRequested) {
        showRequested = false;
        OnPeerMessage(TInstanceAction::Show);
    }
    return TStartResult::Running;
}

TDriverShell::TStartResult TDriverShell::EndStartUpOnClose(bool windowsBuilt) {
    // The transfers have ended already; a window that was not completed is only destroyed.
    if (windowsBuilt) {
        Exit();
    }
    return TStartResult::Closed;
}

bool TDriverShell::WindowsWanted() const {
    return options.windows && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool TDriverShell::BuildWindows() {
    if (!WindowsWanted()) {
        if (!screenshotDir.isEmpty()) {
            std::fprintf(stderr, "--screenshot needs a display (or QT_QPA_PLATFORM=offscreen)\n");
            return false;
        }
        return true;
    }
    if (!screenshotDir.isEmpty()) {
        core->state.showOnFirstAttach = true; // the pictures show the window as it opens
    }
    window = std::make_unique<TMainWindow>(*core, TMainWindow::TOptions{});
    if (!window->Construct()) {
        return false;
    }
    window->onExit = [this] {
        Exit();
    };
    fileErrors.SetShow([this](const QString& message) {
        if (window) {
            window->ShowMessageBox(QStringLiteral("skin_message.ini"), message, QString(),
                                   QString());
        }
    });
    core->onDeviceChangeHandled = [this](const TDeviceChangeResult& r) {
        OnDeviceChangeHandled(r);
    };
    core->onAttachWorkDone = [this] {
        TakeScreenshotsWhenDue();
    };
    if (!onShowRequest) {
        onShowRequest = [this] {
            if (window) {
                window->ShowOnRequest();
            }
        };
    }
    window->FinishStartUp();
    return true;
}

void TDriverShell::OnDeviceChangeHandled(const TDeviceChangeResult& result) {
    if (!window) {
        return;
    }
    window->OnDeviceChangeHandled(result);
    if (screenshotDir.isEmpty()) {
        return;
    }
    if (!shownReported && window->isVisible()) {
        shownReported = true;
        const long shownAfter = ProcessAgeMs();
        if (shownAfter >= 0) {
            std::fprintf(stderr, "window shown %ld ms after the process started\n", shownAfter);
        }
    }
    TakeScreenshotsWhenDue();
}

void TDriverShell::TakeScreenshotsWhenDue() {
    // The pictures show every device, so they wait until the last one has been read.
    if (screenshotDir.isEmpty() || screenshotsTaken || !window || !core ||
        !core->registry.AnyAvailable() || core->AttachWorkDue()) {
        return;
    }
    screenshotsTaken = true;
    // After the event: the window is up and the device change has run to its end.
    QTimer::singleShot(0, this, [this] { TakeScreenshots(); });
}

void TDriverShell::TakeScreenshots() {
    // Start-up is over: the window is up and every device has been read. The pictures that
    // follow open every tab, which start-up does not.
    const long readAfter = ProcessAgeMs();
    if (readAfter >= 0) {
        // The repair writes that reads asked for count: the window is busy for them too.
        std::fprintf(stderr, "every device read and repaired %ld ms after the process started\n",
                     readAfter);
    }
    const long startupPeak = PeakResidentKb();
    if (startupPeak >= 0) {
        std::fprintf(stderr, "start-up peak resident memory %ld kB\n", startupPeak);
    }
    QString error;
    const QStringList written = WriteScreenshots(*window, screenshotDir, &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
    }
    if (onScreenshots) {
        onScreenshots(written);
    }
    Exit();
}

bool TDriverShell::ReachRunningCopy(const TStartSwitches& switches) {
    if (switches.destroy) {
        return DestroyRunningCopy();
    }
    const TInstanceMessage show{InstanceMessage::SHOW_REQUEST, InstanceMessage::CLOSE_CODE,
                                InstanceMessage::GUARD};
    if (!ContactRunningCopy(options.instanceFolder, &show).found) {
        return false;
    }
    QThread::msleep(kShowRequestPauseMs);
    return true;
}

bool TDriverShell::DestroyRunningCopy() {
    const TInstanceMessage close{InstanceMessage::CLOSE_REQUEST,
                                 deleteWithoutCore ? InstanceMessage::CLOSE_DELETE_CODE
                                                   : InstanceMessage::CLOSE_CODE,
                                 InstanceMessage::GUARD};
    const TRunningCopy copy = ContactRunningCopy(options.instanceFolder, &close);
    if (!copy.found) {
        return false;
    }
    if (copy.pid <= 0 || copy.pid == ::getpid()) {
        return true;
    }
    bool running = WaitForProcessEnd(copy.pid, kDestroyWaitMs);
    // A copy in the middle of a firmware update answers once the update is over; ending it
    // now could leave the device unusable.
    for (uint32_t waited = 0; running && waited < kDestroyUpdateWaitMs; waited += kDestroyWaitMs) {
        QFile marker(UpdateMarkerPath());
        if (!marker.open(QIODevice::ReadOnly) ||
            marker.read(32).trimmed().toLongLong() != static_cast<qint64>(copy.pid)) {
            break;
        }
        running = WaitForProcessEnd(copy.pid, kDestroyWaitMs);
    }
    if (running) {
        TerminateProcess(copy.pid);
    }
    return true;
}

QString TDriverShell::UpdateMarkerPath() const {
    const QString folder = options.instanceFolder.isEmpty() ? TSingleInstance::DefaultFolder()
                                                            : options.instanceFolder;
    return QDir(folder).filePath(QStringLiteral("firmware-update"));
}

void TDriverShell::OnFirmwareUpdate(bool running) {
    if (window) {
        window->Tray().SetExitEnabled(!running);
    }
    if (running) {
        WriteFileAtomic(UpdateMarkerPath(), QByteArray::number(static_cast<qint64>(::getpid())));
        return;
    }
    QFile::remove(UpdateMarkerPath());
    if (exitAfterUpdate) {
        exitAfterUpdate = false;
        // From the event loop, once the update flow has returned.
        QMetaObject::invokeMethod(
            this, [this] { Exit(); }, Qt::QueuedConnection);
    }
}

void TDriverShell::OnPeerMessage(TInstanceAction action) {
    switch (action) {
    case TInstanceAction::Close:
    case TInstanceAction::CloseAndDelete:
        if (core) {
            core->state.deleteSettingsOnExit = action == TInstanceAction::CloseAndDelete;
        } else {
            deleteWithoutCore = action == TInstanceAction::CloseAndDelete;
        }
        if (!startupFinished) {
            // Start-up runs the event loop while it binds the devices, and a silent device
            // keeps it there for seconds. Ending now makes every transfer stop; start-up then
            // unwinds and ends in order.
            closeRequested = true;
            if (core) {
                core->state.exitMark = true;
            }
            RequestTermination();
            break;
        }
        Exit();
        break;
    case TInstanceAction::Show:
        // A close always wins over a show. One that comes during start-up waits until the
        // window is complete.
        if (closeRequested || (core && core->state.exitMark)) {
            break;
        }
        if (!startupFinished) {
            showRequested = true;
            break;
        }
        if (onShowRequest) {
            onShowRequest();
        }
        break;
    case TInstanceAction::Ignore:
        break;
    }
}

void TDriverShell::Exit() {
    if (core && core->Firmware().Running()) {
        exitAfterUpdate = true;
        return;
    }
    if (core) {
        core->state.exitMark = true;
        if (window) {
            window->close(); // with the exit mark set, this is the real close
        } else {
            for (const auto& c : core->registry.Classes()) {
                c->OnMainWindowClose(true);
            }
        }
    }
    RequestTermination();
}

void TDriverShell::Shutdown() {
    if (shutDown) {
        return;
    }
    shutDown = true;
    // Callers are told the name has gone before the devices do.
    busService.reset();
    const bool deleteSettings = core ? core->state.deleteSettingsOnExit : deleteWithoutCore;
    if (core) {
        core->onDeviceChangeHandled = nullptr;
        core->onAttachWorkDone = nullptr;
        core->state.hidEventsEnabled = false;
    }
    // The window goes first, and with it the skins and every class's pages.
    fileErrors.SetShow({});
    window.reset();
    if (deleteSettings) {
        if (core) {
            core->SettingsCleanUp();
        } else {
            // A copy started with Destroy DestroyDelete has no classes; it removes what it
            // can name, and the lock file only when no other program holds it.
            dataLock = std::make_unique<TDataFolderLock>(folders.dataFolder);
            if (dataLock->TryLock() != TDataFolderLock::TLock::Locked) {
                dataLock.reset();
            }
            TDriverCore::TOptions bare;
            bare.folders = folders;
            bare.useHidraw = false;
            TDriverCore cleaner(bare);
            cleaner.SettingsCleanUp();
        }
    }
    if (core) {
        core->DestroyClasses();
        core.reset();
    }
    const bool removeFolder =
        deleteSettings && dataLock && dataLock->RemoveFile() && folders.ownDataFolder;
    dataLock.reset();
    if (removeFolder) {
        // Only when nothing else is left in it.
        QDir().rmdir(folders.dataFolder);
    }
}

void TDriverShell::StartBusService() {
    if (!options.busService || !core) {
        return;
    }
    busService = std::make_unique<TBusService>(*core);
    busService->getText = [this](int row) {
        return window ? window->GetText(row) : QString();
    };
    QString error;
    if (!busService->Register(QDBusConnection::sessionBus(), error)) {
        // Without a session bus (or with the name taken) the driver runs as before, and
        // kavixctl says that it runs.
        qInfo().noquote() << "kavix-driver: no service on the session bus:" << error;
        busService.reset();
    }
}

} // namespace kavix
