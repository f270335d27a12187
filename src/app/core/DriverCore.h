#pragma once

#include "app/core/AppState.h"
#include "app/core/DataFolders.h"
#include "app/core/DeviceRegistry.h"
#include "device/AttachReads.h"
#include "device/LightingSettings.h"
#include "hid/HidController.h"
#include "macro/MacroStore.h"
#include "update/FirmwareTransfer.h"
#include "util/SystemSettings.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace kavix {

class TEmulatedHidBackend;
class TSleepInhibitor;

// What one device-change event did, for the window layer that reacts to it.
struct TDeviceChangeResult {
    bool handled = false; // false when the event was dropped
    bool presentBefore = false;
    bool attached = false;
    bool detached = false;
    int firstNew = -1;
    bool anyAvailable = false;
};

// The windowless core of the program: the HID controller with its backends, the device
// registry, the application configuration and the lighting settings, and the handling of
// device changes and input reports. The driver and kavixctl both run on it.
class TDriverCore : public QObject {
    Q_OBJECT
public:
    struct TOptions {
        TDataFolders folders;
        bool useHidraw = true; // look at the kernel's hidraw devices
        QStringList simulate;  // emulated devices to plug ("mouse", "keyboard")
        uint32_t simulatedLatencyMs = 0;
        bool desktopSettings = false; // the session's desktop backend; false: in memory
        // A window opens before any device is read: the devices a change binds are read side by
        // side from the event loop after the change was handled (TAttachReads), each reported
        // as attached once its own read has ended, and then the work their attach left is done
        // (TClassDevice::RunAttachWorkLeft), one class at a time; until its read ends a device
        // is being read.
        bool deferAttaches = false;
        // Holds off shutdown and sleep during a firmware update; null: logind's when the
        // kernel's devices are used, none otherwise.
        std::shared_ptr<TSleepInhibitor> sleepInhibitor;
    };

    explicit TDriverCore(const TOptions& options, QObject* parent = nullptr);
    ~TDriverCore() override;

    // Copies the template, reads WWW and Language, loads the lighting settings and creates the
    // registry. On failure the messages to show are in failure.
    bool LoadConfiguration(QStringList& failure);

    // Lets events through and asks the controller to enumerate, which raises the first device
    // change.
    void EnableEvents();

    // Whether the kernel's devices with these ids are the program's: a registered model's, or
    // one a model's firmware update goes through. The hidraw backend leaves every other alone.
    bool IsOwnDeviceId(uint16_t vendorId, uint16_t productId) const;

    // The controller's events.
    TDeviceChangeResult HandleDeviceChange();
    void HandleDeviceData(THidDevice* device, uint8_t reportId, const uint8_t* data, uint16_t size);

    // Starts the reads of the devices whose attach waits and runs the reads under way until one
    // ends, or does the next class's attach work left once no read is due; schedules itself
    // again while some is due. A device read reports as a device change with that class
    // attached.
    void RunAttachWork();
    // Some bound device still waits for its read, or some class has attach work left.
    bool AttachWorkDue() const;

    // Ends what the devices show live (the settings previews), as the window's close at exit
    // does; a program that attached the devices calls it before it ends.
    void EndLivePreviews();
    // Deletes the settings files and every model's files (with or without the classes), their
    // .corrupt copies and temporary files left by a killed write.
    void SettingsCleanUp();
    // Removes the temporary files "NAME.XXXXXX" that a killed write left of the program's own
    // files (LoadConfiguration does it first; the caller holds the data folder's lock).
    void RemoveStaleTemporaryFiles();
    // The program's own files in the data folder and in config/, by name.
    static QStringList DataFolderFileNames();
    static QStringList ConfigFolderFileNames();
    // Destroys the classes in registry order.
    void DestroyClasses() {
        attachReads.Clear();
        registry.Clear();
    }

    TAppState state; // the one application state; the shell and the windows use this one
    TDeviceRegistry registry;
    TLightingSetting savedLighting{};
    TLightingSetting workingLighting{};

    THidController& Controller() { return controller; }
    TEmulatedHidBackend* Emulated() const { return emulated; }
    const TDataFolders& Folders() const { return options.folders; }
    TDeviceContext DeviceContext() { return context; }
    // The one macro store and the one set of desktop settings of the data folder, shared by
    // every class, the macro window and kavixctl.
    TMacroStore& MacroStore() { return macroStore; }
    TSystemSettings& SystemSettings() { return *systemSettings; }
    // The firmware transfer, which sees every device change and input report.
    TFirmwareTransfer& Firmware() { return *firmware; }
    // Replaces what holds off shutdown and sleep during a firmware update (null: nothing).
    void SetSleepInhibitor(std::shared_ptr<TSleepInhibitor> inhibitor) {
        sleepInhibitor = std::move(inhibitor);
    }

    // The damaged files replaced since the last call (the macro store, profile files), each
    // once, in the order they were found; onFileReplaced is called whenever one is added.
    std::vector<TReplacedFile> TakeReplacedFiles() { return std::exchange(replacedFiles, {}); }
    std::function<void()> onFileReplaced;

    // Called with true when a firmware transfer is about to touch a device and with false once
    // it has ended (the shell defers close requests in between).
    std::function<void(bool running)> onFirmwareUpdate;
    // Called after every handled device change (the window layer hooks in here).
    std::function<void(const TDeviceChangeResult&)> onDeviceChangeHandled;
    // Selects the profile of the class at the registry index and writes it to the device as its
    // start-up profile, for a switch asked for from outside the window (ActivateProfile): the
    // shell sets it to the window's own switch, which a game switch takes too. Null: the class
    // selects and applies the profile itself.
    std::function<void(int index, int profile)> switchProfile;
    // Called when the attach work left by device changes is done.
    std::function<void()> onAttachWorkDone;
    // Receivers of every input report after the classes had their turn (firmware transfers).
    std::vector<std::function<void(THidDevice*, uint8_t, const uint8_t*, uint16_t)>>
        transferReceivers;

signals:
    // Emitted after a device change, an input report or an attach read was handled: what the
    // devices show may have changed (the driver's service compares and tells).
    void devicesTouched();

private:
    void LogDeniedDevices();
    void ScheduleAttachWork(int delayMs = 0);
    // Ends the attach of a read that has ended and reports it.
    void FinishAttachRead(const TAttachReads::TEnded& ended);

    TOptions options;
    std::set<QString> deniedNodesLogged; // nodes whose missing access the log has explained
    THidController controller;
    TEmulatedHidBackend* emulated = nullptr;
    TMacroStore macroStore;
    std::unique_ptr<TSystemSettings> systemSettings;
    TDeviceContext context;
    std::unique_ptr<TFirmwareTransfer> firmware;
    std::vector<TReplacedFile> replacedFiles;
    std::shared_ptr<TSleepInhibitor> sleepInhibitor;
    std::vector<bool> needingFirmware; // by registry index, as the last device change left it
    TAttachReads attachReads;
    bool attachWorkScheduled = false;
    bool attachWorkRunning = false;
};

} // namespace kavix
