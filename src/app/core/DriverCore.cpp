#include "app/core/DriverCore.h"

#include "app/core/DeviceAccess.h"
#include "app/texts/StringTables.h"
#include "desktop/DesktopSettings.h"
#include "desktop/SleepInhibitor.h"
#include "hid/emulated/EmulatedHidBackend.h"
#include "hid/hidraw/HidrawBackend.h"
#include "sim/VirtualBootloader.h"
#include "sim/VirtualModels.h"
#include "update/FirmwareCheck.h"
#include "util/Application.h"
#include "util/AtomicFile.h"
#include "util/FileErrors.h"
#include "util/IniFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace kavix {
namespace {

const QString kSettingSection = QStringLiteral("Setting");
// How soon attach work that found a transfer in progress looks again.
constexpr int kAttachWorkRetryMs = 10;

// The files the settings clean-up removes from config/, with the copies kept of damaged ones.
const char* const kConfigFiles[] = {"lightSyncData.bin", "customDefineColor.txt", "macro.qor"};

void RemoveWithCorruptCopy(const QString& path) {
    QFile::remove(path);
    QFile::remove(CorruptCopyPath(path));
}

// The emulated devices' files ("NAME.mem", "MODEL.firmware") whose temporary files are in the
// folder.
QStringList SimulatedFileNames(const QString& folder) {
    QStringList names;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries) {
        const QString base = entry.left(entry.size() - 1 - kTemporarySuffixLength);
        if ((base.endsWith(QLatin1String(".mem")) || base.endsWith(QLatin1String(".firmware"))) &&
            IsTemporaryName(entry, base) && !names.contains(base)) {
            names << base;
        }
    }
    return names;
}

} // namespace

TDriverCore::TDriverCore(const TOptions& options, QObject* parent)
    : QObject(parent), options(options), macroStore(options.folders.ConfigFolder()) {
    if (options.useHidraw) {
        THidrawBackend::TOptions hidraw;
        hidraw.accept = [this](uint16_t vendorId, uint16_t productId) {
            return IsOwnDeviceId(vendorId, productId);
        };
        controller.AddBackend(std::make_unique<THidrawBackend>(hidraw));
    }
    if (!options.simulate.isEmpty()) {
        auto backend = std::make_unique<TEmulatedHidBackend>();
        emulated = backend.get();
        emulated->SetLatency(options.simulatedLatencyMs);
        emulated->SetStorageFolder(options.folders.dataFolder + QStringLiteral("simulated/"));
        for (const QString& name : options.simulate) {
            PlugVirtualModel(*emulated, name,
                             options.folders.dataFolder + QStringLiteral("simulated/"));
        }
        controller.AddBackend(std::move(backend));
    }
    controller.OnDeviceChange = [this] {
        HandleDeviceChange();
        emit devicesTouched();
    };
    controller.OnDeviceData = [this](THidDevice* d, uint8_t id, const uint8_t* data,
                                     uint16_t size) {
        HandleDeviceData(d, id, data, size);
        emit devicesTouched();
    };

    context.controller = &controller;
    context.programFolder = options.folders.programFolder;
    context.dataFolder = options.folders.dataFolder;
    context.macroStore = &macroStore;
    // Damaged files that were kept aside and replaced wait here until someone says them.
    const TReplacedFileNotice noteReplaced = [this](const TReplacedFile& replaced) {
        replacedFiles.push_back(replaced);
        if (onFileReplaced) {
            onFileReplaced();
        }
    };
    macroStore.onReplaced = noteReplaced;
    context.onFileReplaced = noteReplaced;
    systemSettings = options.desktopSettings ? CreateDesktopSettings()
                                             : std::make_unique<TMemorySystemSettings>();
    context.systemSettings = systemSettings.get();
    context.deferAttachWork = options.deferAttaches;
    context.onTransferWait = [this] {
        attachReads.AdvanceBeside();
    };
    firmware = std::make_unique<TFirmwareTransfer>(controller);
    // A class whose device is being flashed stays listed while its device is away.
    context.updatingDevice = [this]() -> const TClassDevice* {
        return firmware ? firmware->UpdatingDevice() : nullptr;
    };
    sleepInhibitor = options.sleepInhibitor;
    if (!sleepInhibitor && options.useHidraw) {
        sleepInhibitor = CreateLogindInhibitor();
    }
    firmware->onUpdateStarted = [this] {
        if (sleepInhibitor) {
            sleepInhibitor->Acquire(QStringLiteral("Firmware update in progress"));
        }
        if (onFirmwareUpdate) {
            onFirmwareUpdate(true);
        }
    };
    firmware->onUpdateEnded = [this] {
        if (sleepInhibitor) {
            sleepInhibitor->Release();
        }
        if (onFirmwareUpdate) {
            onFirmwareUpdate(false);
        }
    };
    context.needsFirmware = [this](const TClassDevice& c) {
        return FindDeviceNeedingFirmware(controller, c) != nullptr;
    };
}

TDriverCore::~TDriverCore() {
    firmware.reset();
    registry.Clear();
    controller.OnDeviceChange = nullptr;
    controller.OnDeviceData = nullptr;
}

bool TDriverCore::LoadConfiguration(QStringList& failure) {
    RemoveStaleTemporaryFiles();
    const QString mainConfig = options.folders.MainConfigPath();
    CopyFileNoOverwrite(options.folders.MainTemplatePath(), mainConfig);

    if (QFile::exists(mainConfig)) {
        TIniFile ini(mainConfig);
        // One that cannot be read is said and left alone; the defaults hold meanwhile.
        if (ini.ReadStatus() == TReadStatus::Unreadable ||
            ini.ReadStatus() == TReadStatus::TooLarge) {
            ReportFileError(
                ReadErrorText(mainConfig, ReadFileBounded(mainConfig, kMaxIniFileBytes)));
        }
        state.webAddress = ini.ReadString(kSettingSection, QStringLiteral("WWW"), QString());
    }

    LoadLightingSettings(options.folders.ConfigFolder(), savedLighting);
    workingLighting = savedLighting;

    if (QFile::exists(mainConfig)) {
        TIniFile ini(mainConfig);
        bool valid = true;
        state.languageSetting =
            IniReadInt(ini, kSettingSection, QStringLiteral("Language"), -1, false, &valid);
        if (!valid) {
            // The user's file is left as it is, so the typo can be mended by hand.
            failure << EnglishText(STR_NOT_AN_INTEGER)
                           .arg(ini.ReadString(kSettingSection, QStringLiteral("Language"),
                                               QString()));
            RequestTermination();
            return false;
        }
    } else {
        state.languageSetting = -1;
    }

    if (!registry.CreateClassDevices(context, state.demoMode, failure)) {
        RequestTermination();
        return false;
    }
    return true;
}

void TDriverCore::EnableEvents() {
    state.hidEventsEnabled = true;
    controller.Enumerate();
}

TDeviceChangeResult TDriverCore::HandleDeviceChange() {
    TDeviceChangeResult result;
    if (!state.hidEventsEnabled || IsTerminating()) {
        return result;
    }
    result.handled = true;
    result.presentBefore = registry.AnyPresent();

    // With deferred attaches no device is read here: the window takes the devices in as being
    // read, and their reads run from the event loop.
    for (int i = 0; i < registry.Count(); ++i) {
        TClassDevice* c = registry.At(i);
        const int change = c->UpdateBinding(options.deferAttaches);
        if (change == 1) {
            result.attached = true;
            if (result.firstNew < 0 && c->IsPresent() && !c->AttachPending()) {
                result.firstNew = i;
            }
        } else if (change == -1) {
            result.detached = true;
        }
    }

    // A device that comes as its bootloader or programming interface alone is announced like
    // one that attaches: the window and the tray offer its update.
    needingFirmware.resize(static_cast<size_t>(registry.Count()), false);
    for (int i = 0; i < registry.Count(); ++i) {
        const bool needs = registry.At(i)->NeedsFirmware();
        if (needs != needingFirmware[static_cast<size_t>(i)]) {
            (needs ? result.attached : result.detached) = true;
            needingFirmware[static_cast<size_t>(i)] = needs;
        }
    }

    LogDeniedDevices();

    firmware->OnDeviceChange();
    result.anyAvailable = registry.AnyAvailable();
    if (result.anyAvailable) {
        for (const auto& c : registry.Classes()) {
            c->SendKeepAlive();
        }
    }
    if (onDeviceChangeHandled) {
        onDeviceChangeHandled(result);
    }
    if (AttachWorkDue()) {
        ScheduleAttachWork();
    }
    return result;
}

bool TDriverCore::AttachWorkDue() const {
    if (!attachReads.Empty()) {
        return true;
    }
    for (const auto& c : registry.Classes()) {
        if ((c->AttachPending() && c->IsPresent()) || c->HasAttachWorkLeft()) {
            return true;
        }
    }
    return false;
}

void TDriverCore::ScheduleAttachWork(int delayMs) {
    if (attachWorkScheduled) {
        return;
    }
    attachWorkScheduled = true;
    QTimer::singleShot(delayMs, this, [this] {
        attachWorkScheduled = false;
        RunAttachWork();
        emit devicesTouched();
    });
}

void TDriverCore::RunAttachWork() {
    // Reads under way end (as failed) when the program terminates, so that no class stays busy.
    if (!state.hidEventsEnabled || (IsTerminating() && attachReads.Empty())) {
        return;
    }
    // Never inside another transfer's wait (a command's or a feature report's): a command sent
    // in there would take the reply the waiting one expects, and a read would end inside its
    // own class's wait. The classes being read are busy with their reads, which go on here.
    bool inTransfer = attachWorkRunning;
    for (const auto& c : registry.Classes()) {
        inTransfer =
            inTransfer || c->transferWaits > 0 || (c->busy && !attachReads.Contains(c.get()));
    }
    if (inTransfer) {
        ScheduleAttachWork(kAttachWorkRetryMs);
        return;
    }
    // Devices waiting for their read come first: until then they cannot be shown. They are
    // separate devices, each with its own pacing, so their reads run side by side.
    attachWorkRunning = true;
    if (!IsTerminating()) {
        for (const auto& c : registry.Classes()) {
            if (c->AttachPending()) {
                attachReads.Start(*c);
            }
        }
    }
    if (!attachReads.Empty()) {
        attachReads.RunUntilOneEnds();
        attachWorkRunning = false;
        while (const auto ended = attachReads.TakeEnded()) {
            FinishAttachRead(*ended);
        }
    } else {
        for (const auto& c : registry.Classes()) {
            if (c->HasAttachWorkLeft()) {
                c->RunAttachWorkLeft();
                break;
            }
        }
        attachWorkRunning = false;
    }
    if (AttachWorkDue()) {
        ScheduleAttachWork();
    } else if (onAttachWorkDone) {
        onAttachWorkDone();
    }
}

void TDriverCore::FinishAttachRead(const TAttachReads::TEnded& ended) {
    TClassDevice* device = ended.device;
    TDeviceChangeResult result;
    result.handled = true;
    int index = -1;
    for (int i = 0; i < registry.Count(); ++i) {
        const TClassDevice* c = registry.At(i);
        index = c == device ? i : index;
        result.presentBefore = result.presentBefore || (c != device && c->IsPresent());
    }
    // A read of a binding that has gone tells nothing: the device change said so, and a device
    // bound again waits for a read of its own.
    const bool current = ended.generation == device->attachGeneration;
    attachWorkRunning = true;
    device->EndPendingAttach(ended.generation, ended.read);
    if (current && device->IsPresent()) {
        result.attached = true;
        result.firstNew = index;
    }
    result.anyAvailable = registry.AnyAvailable();
    if (result.anyAvailable) {
        // A device whose read is under way gets its keep-alive once the read has ended: in
        // between, one would only hold up the read's next command.
        for (const auto& c : registry.Classes()) {
            if (!attachReads.Contains(c.get())) {
                c->SendKeepAlive();
            }
        }
    }
    attachWorkRunning = false;
    if (result.attached && onDeviceChangeHandled) {
        onDeviceChangeHandled(result);
    }
}

bool TDriverCore::IsOwnDeviceId(uint16_t vendorId, uint16_t productId) const {
    for (const auto& c : registry.Classes()) {
        if ((vendorId == c->vendorId && productId == c->productId) ||
            IsFirmwareInterfaceId(*c, vendorId, productId)) {
            return true;
        }
    }
    return false;
}

void TDriverCore::LogDeniedDevices() {
    // A supported device that cannot be opened is never a silent absence: the log says once
    // per node how to give the user access.
    for (const auto& c : registry.Classes()) {
        const THidDevice* denied = FindDeniedDevice(*c, controller);
        if (denied != nullptr && deniedNodesLogged.insert(denied->Path()).second) {
            qWarning().noquote() << DeniedAccessHint(c->GetModelCode(), denied->Path());
        }
    }
}

void TDriverCore::HandleDeviceData(THidDevice* device, uint8_t reportId, const uint8_t* data,
                                   uint16_t size) {
    if (!state.hidEventsEnabled || IsTerminating()) {
        return;
    }
    for (const auto& c : registry.Classes()) {
        if (c->HandleInputReport(device, reportId, data, size)) {
            break;
        }
    }
    firmware->OnReport(device, reportId, data, size);
    for (const auto& receiver : transferReceivers) {
        receiver(device, reportId, data, size);
    }
}

void TDriverCore::EndLivePreviews() {
    for (const auto& c : registry.Classes()) {
        if (c->IsPresent()) {
            c->OnMainWindowClose(true);
        }
    }
}

QStringList TDriverCore::DataFolderFileNames() {
    QStringList names{QStringLiteral("main_config.ini")};
    for (const QString& code : TDeviceRegistry::ModelCodes()) {
        names << ModelIniName(code);
    }
    return names;
}

QStringList TDriverCore::ConfigFolderFileNames() {
    QStringList names;
    for (const char* name : kConfigFiles) {
        names << QLatin1String(name);
    }
    for (const QString& code : TDeviceRegistry::ModelCodes()) {
        for (int p = 0; p < PROFILE_COUNT; ++p) {
            names << ProfileFileName(code, p);
        }
    }
    return names;
}

void TDriverCore::RemoveStaleTemporaryFiles() {
    const TDataFolders& folders = options.folders;
    RemoveStaleTemporaries(folders.dataFolder, DataFolderFileNames());
    RemoveStaleTemporaries(folders.ConfigFolder(), ConfigFolderFileNames());
    const QString simulated = folders.dataFolder + QStringLiteral("simulated/");
    RemoveStaleTemporaries(simulated, SimulatedFileNames(simulated));
}

void TDriverCore::SettingsCleanUp() {
    // The same set whether or not the classes exist (a copy started only to clean up has
    // none): the files are known by name, with their damaged copies and torn temporaries.
    RemoveStaleTemporaryFiles();
    for (const QString& name : DataFolderFileNames()) {
        RemoveWithCorruptCopy(options.folders.dataFolder + name);
    }
    const QString config = options.folders.ConfigFolder();
    for (const QString& name : ConfigFolderFileNames()) {
        RemoveWithCorruptCopy(config + name);
    }
    // Succeeds only when nothing else is left in it.
    QDir().rmdir(config);
    // The memory of emulated devices; a link there is removed, never followed.
    const QString simulated = options.folders.dataFolder + QStringLiteral("simulated");
    const QFileInfo info(simulated);
    if (info.isSymLink()) {
        QFile::remove(simulated);
    } else if (info.isDir()) {
        QDir(simulated).removeRecursively();
    }
}

} // namespace kavix
