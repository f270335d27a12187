#pragma once

#include "app/core/AppState.h"
#include "app/core/DataFolderLock.h"
#include "app/core/DriverCore.h"
#include "app/core/SingleInstance.h"
#include "app/startup/FileErrorMessages.h"

#include <QObject>
#include <memory>

namespace kavix {

class TBusService;

class TMainWindow;

// The driver program's start-up, its cooperation with other copies, and its orderly end. With a
// widget application it builds the main window and the tray; without one it runs the devices
// alone. SIGTERM and SIGINT take the tray Exit's path.
class TDriverShell : public QObject {
    Q_OBJECT
public:
    struct TOptions {
        QStringList arguments;  // the program's arguments, without the program name
        QString programFolder;  // read-only assets
        QString instanceFolder; // empty: the user's runtime folder
        bool useHidraw = true;
        bool windows = false;         // build the windows (when a widget application runs)
        bool desktopSettings = false; // write the session desktop's pointer and key settings
        bool busService = false;      // offer the service on the session bus
    };

    enum class TStartResult {
        Running,    // configuration loaded, events enabled
        NotStarted, // another copy runs, or Destroy was given
        Failed,     // the configuration or the single-instance guard could not be used
        Closed,     // a close request came during start-up; Shutdown ends the rest in order
    };

    explicit TDriverShell(const TOptions& options, QObject* parent = nullptr);
    ~TDriverShell() override;

    TStartResult Start();
    // The tray Exit's path: set the exit mark, close the windows, and end the event loop.
    void Exit();
    // Ends the program in order; runs once, also from the destructor.
    void Shutdown();

    TDriverCore* Core() const { return core.get(); }
    TMainWindow* Window() const { return window.get(); }
    // The core's state; a copy that started no core has the defaults.
    const TAppState& State() const;
    TSingleInstance& Instance() { return instance; }

    // Called when another copy asks this one to show its window; by default the tray's Config.
    std::function<void()> onShowRequest;
    // Called once the core exists, before its configuration loads and its devices bind (tests
    // set up the emulated devices here).
    std::function<void(TDriverCore&)> onCoreCreated;
    // Called with the folder's pictures once --screenshot has written them.
    std::function<void(const QStringList&)> onScreenshots;

private:
    void OnPeerMessage(TInstanceAction action);
    TStartResult EndStartUpOnClose(bool windowsBuilt);
    // Sends the running copy the show request, or with Destroy the close request; false when
    // no copy answers.
    bool ReachRunningCopy(const TStartSwitches& switches);
    bool DestroyRunningCopy();
    // While a firmware update runs: the marker that tells a Destroy copy to wait, the tray's
    // Exit disabled; a close request that came meanwhile is answered once it has ended.
    void OnFirmwareUpdate(bool running);
    QString UpdateMarkerPath() const;
    bool WindowsWanted() const;
    // Offers the driver's service on the session bus, when the options ask for it.
    void StartBusService();
    bool BuildWindows();
    void OnDeviceChangeHandled(const TDeviceChangeResult& result);
    void TakeScreenshotsWhenDue();
    void TakeScreenshots();

    TOptions options;
    TStartSwitches switches;
    // Whether to clean up on the end when no core was started (Destroy DestroyDelete, or a
    // close-and-delete request before the core existed); the core's state holds it after.
    bool deleteWithoutCore = false;
    TSingleInstance instance;
    std::unique_ptr<TDataFolderLock> dataLock;
    TFileErrorMessages fileErrors;
    std::unique_ptr<TDriverCore> core;
    std::unique_ptr<TMainWindow> window;
    std::unique_ptr<TBusService> busService;
    TDataFolders folders;
    QString screenshotDir;
    bool screenshotsTaken = false;
    bool shownReported = false; // --screenshot: the moment the window was first shown
    bool shutDown = false;
    bool startsCopy = false;
    bool startupFinished = false;
    bool closeRequested = false;  // during start-up
    bool exitAfterUpdate = false; // a close request came during a firmware update
    bool showRequested = false;   // during start-up; shown once it has finished
};

} // namespace kavix
