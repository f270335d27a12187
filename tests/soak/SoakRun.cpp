// Runs of the program: start and end, the desktop services a user would answer, the answers to
// modal windows, the damage done to files between runs, and the watch over waits.
#include "Soak.h"
#include "app/bridges/UpdateWindowShell.h"
#include "app/window/HostServices.h"
#include "app/window/MessageBox.h"
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "editors/ColorChoice.h"
#include "editors/ProfileManager.h"
#include "hid/emulated/EmulatedHidBackend.h"
#include "sim/VirtualKeyboard.h"
#include "sim/VirtualMouse.h"
#include "skin/Skin.h"
#include "util/Application.h"
#include "util/AtomicFile.h"
#include "util/FileErrors.h"
#include "util/Tick.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QUrl>
#include <cstdio>

namespace kavix {
namespace {

// The tick runs this many times faster than the clock, so that a reply that never comes ends
// its wait after half a second instead of five.
constexpr uint32_t kTickSpeedUp = 10;
// How long past the transport's time-out a command may stay in flight before it counts as a
// wait that did not end.
constexpr uint32_t kWaitSlackMs = 2000;

// A file that cannot be opened reads the same as an empty one, so DamageFiles treats a missing
// file as empty and its write creates it.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

TSoak::TSoak(uint64_t seed) : rng(seed) {
    clock.start();
    SetTickSource([this] { return static_cast<uint32_t>(clock.elapsed()) * kTickSpeedUp; });
    const QString stage = QStringLiteral(KAVIX_STAGE_DIR "/");
    for (const char* name : {"main_config-set.ini", "PV21HK5_config-set.ini",
                             "QK408RB_config-set.ini", "Icon.ico", "IconUnplug.ico"}) {
        QFile::copy(stage + QLatin1String(name), programDir.filePath(QLatin1String(name)));
    }
    QFile::link(stage + QStringLiteral("skins"), programDir.filePath(QStringLiteral("skins")));
    exportFolder = dataDir.filePath(QStringLiteral("exports"));
    QDir().mkpath(exportFolder);
    InstallFileErrorSink();

    modalAnswerer.setInterval(5);
    QObject::connect(&modalAnswerer, &QTimer::timeout, [this] { AnswerModalWindows(); });
    waitWatch.setInterval(50);
    QObject::connect(&waitWatch, &QTimer::timeout, [this] { WatchWaits(); });
}

TSoak::~TSoak() {
    EndFullDisk();
    StopProgram();
    SetFileErrorSink({});
    ResetTickSource();
}

bool TSoak::StartProgram() {
    ClearTermination();
    TDriverCore::TOptions options;
    options.folders.programFolder = programDir.path() + QLatin1Char('/');
    options.folders.dataFolder = dataDir.path() + QLatin1Char('/');
    options.useHidraw = false;
    options.simulate = {QStringLiteral("mouse"), QStringLiteral("keyboard")};
    options.simulatedLatencyMs = static_cast<uint32_t>(Random(3));
    // As the driver with its window runs (the devices read side by side once the window is
    // up), or as the windowless driver (each read at once, one after the other).
    options.deferAttaches = Random(4) != 0;
    core = std::make_unique<TDriverCore>(options);
    QStringList failure;
    if (!core->LoadConfiguration(failure)) {
        startFailure = failure.join(QLatin1Char(' '));
        return false;
    }
    window = std::make_unique<TMainWindow>(*core, TMainWindow::TOptions{&locale, &fonts});
    if (!window->Construct()) {
        startFailure = QStringLiteral("the main window cannot be built");
        return false;
    }
    core->onDeviceChangeHandled = [this](const TDeviceChangeResult& r) {
        deviceChangedInStep = deviceChangedInStep || r.handled;
        window->OnDeviceChangeHandled(r);
    };
    InstallPlatform();
    WatchDeviceWrites();
    window->FinishStartUp();
    // The window may open a box as soon as it shows (a damaged file it replaced).
    modalAnswerer.start();
    core->EnableEvents();
    endWritesOfUnplugged = {};
    Pump(5);
    window->ShowMainWindow(true, true);
    waitWatch.start();
    return true;
}

// Also works after a start that failed halfway, and when called twice. The window goes before the
// core it refers to, and the last pass handles events still queued once both are gone.
void TSoak::StopProgram() {
    modalAnswerer.stop();
    waitWatch.stop();
    if (core) {
        core->EndLivePreviews();
    }
    window.reset();
    core.reset();
    QCoreApplication::processEvents();
}

// Damage between runs: a byte changed, the file cut short or made longer, or emptied.
void TSoak::DamageFiles() {
    // Corrupt copies are left out because CheckFiles compares them with the damaged bytes they
    // must preserve.
    QStringList candidates;
    const QDir config(dataDir.filePath(QStringLiteral("config")));
    for (const QString& name : config.entryList(QDir::Files)) {
        if (!name.endsWith(QLatin1String(".corrupt"))) {
            candidates << config.filePath(name);
        }
    }
    for (const char* name : {"main_config.ini", "PV21HK5_config.ini", "QK408RB_config.ini"}) {
        candidates << dataDir.filePath(QLatin1String(name));
    }
    const int count = 1 + Random(2);
    for (int i = 0; i < count && !candidates.isEmpty(); ++i) {
        // Taking the path out of the list keeps one round from damaging the same file twice.
        const QString path = candidates.takeAt(Random(static_cast<int>(candidates.size())));
        QByteArray bytes = ReadFile(path);
        switch (Random(4)) {
        case 0:
            if (!bytes.isEmpty()) {
                // The mask is 1 to 255, never 0, so the chosen byte really changes: 0x41 with mask
                // 0x01 becomes 0x40.
                bytes[Random(static_cast<int>(bytes.size()))] ^= static_cast<char>(1 + Random(255));
            }
            break;
        case 1:
            // The new length may be anything from 0 to the full size, so a draw of the full size
            // leaves the file as it was.
            bytes.truncate(Random(static_cast<int>(bytes.size()) + 1));
            break;
        case 2:
            bytes.append(QByteArray(1 + Random(40), static_cast<char>(Random(256))));
            break;
        default:
            bytes.clear();
            break;
        }
        if (WriteFile(path, bytes)) {
            // The exact bytes written are remembered: while the file still holds them, CheckFiles
            // takes it as unread, and afterwards it looks for them in the corrupt copy. A fault is
            // counted even if the draw changed nothing.
            damaged.insert(path, bytes);
            ++faults;
        }
    }
}

// Replaces the calls that would wait for a user with random answers. They live in the window's
// host, so each start installs them again for its new window.
void TSoak::InstallPlatform() {
    THostServices::TPlatform& platform = window->Host().platform;
    platform.execMenu = [this](QMenu* menu, QPoint) -> QAction* {
        const auto actions = menu->actions();
        // A null action is what a menu returns when it is dismissed without a choice.
        if (actions.isEmpty() || Chance(20)) {
            return nullptr;
        }
        return actions[Random(static_cast<int>(actions.size()))];
    };
    platform.openUrl = [](const QUrl&) {
        return true;
    };
    platform.openAssignDialog = [this](const QString&, int, uint8_t*, uint8_t*) {
        // Neither of the two byte pointers is written to, whichever result is returned.
        return Chance(50) ? 1 : 0;
    };
    platform.getSaveFileName = [this](QWidget*, const TFileDialogRequest&) {
        // An empty name means the dialog was cancelled. With only three names, saves overwrite
        // each other and getOpenFileName can draw a file saved earlier.
        return Chance(30) ? QString()
                          : exportFolder + QStringLiteral("/saved%1.PV21HK5").arg(Random(3));
    };
    platform.getOpenFileName = [this](QWidget*, const TFileDialogRequest&) {
        switch (Random(4)) {
        case 0:
            return QString();
        case 1: {
            // A file that is no profile.
            const QString path = exportFolder + QStringLiteral("/damaged.PV21HK5");
            QByteArray bytes(Random(50000), '\0');
            for (char& c : bytes) {
                c = static_cast<char>(Random(256));
            }
            WriteFile(path, bytes);
            return path;
        }
        case 2:
            return exportFolder + QStringLiteral("/missing.PV21HK5");
        default:
            // This name may not have been saved yet, in which case it is one more missing file.
            return exportFolder + QStringLiteral("/saved%1.PV21HK5").arg(Random(3));
        }
    };
}

// Modal windows run their own loop inside a step; this answers them from within, as a user
// clicks around in them until one of their buttons ends them.
void TSoak::AnswerModalWindows() {
    TSkin* skin = nullptr;
    if (window && window->MessageBox().Running()) {
        skin = window->MessageBox().Skin();
        // A failed write's box carries the file layer's message as its second line: that is
        // the failure said, as the file layer's own box would say it.
        if (skin != nullptr && skin->GetCaption(QStringLiteral("Caption Message1"))
                                   .startsWith(QLatin1String("Cannot "))) {
            ++fileErrorsSaid;
        }
    } else if (TColorChoice* choice = TColorChoice::Running()) {
        skin = choice->Skin();
    } else if (TProfileManager* manager = TProfileManager::Running()) {
        profileManagerInStep = true;
        skin = manager->Skin();
    } else if (window && window->Host().IsUpdateWindowVisible()) {
        // Firmware updates have tests of their own; the soak leaves the window at once, before
        // a file is picked.
        window->Host().UpdateWindow().Close();
        return;
    }
    if (skin == nullptr) {
        return;
    }
    if (Chance(60)) {
        ClickIn(*skin);
        return;
    }
    for (const char* name :
         {"BUTTON_OK", "BUTTON_CANCEL", "BUTTON_EXIT", "OK", "Ok", "Cancel", "Exit"}) {
        if (const TSkinButton* b = skin->FindButton(QLatin1String(name));
            b != nullptr && b->visible && b->enabled && Chance(50)) {
            skin->Click(QLatin1String(name));
            return;
        }
    }
}

// A command in flight must end within the transport's time-out: with its reply, or failed.
void TSoak::WatchWaits() {
    for (int model = 0; model < MODEL_COUNT; ++model) {
        const TClassDevice* device = Class(model);
        if (device == nullptr || !device->busy) {
            continue;
        }
        const uint32_t waited = TicksSince(device->lastTransferTick);
        // Both sides are in sped-up ticks: the slack is 2000 * 10 = 20000 ticks, two seconds of
        // real time. A stuck command is reported again on each pass while it stays busy.
        if (waited > TClassDevice::REPLY_TIMEOUT_MS + kWaitSlackMs * kTickSpeedUp) {
            Violation(QStringLiteral("a command to the %1 has waited %2 ms")
                          .arg(ModelName(model))
                          .arg(waited));
        }
    }
}

QString TSoak::ModelName(int model) {
    return model == MOUSE ? QStringLiteral("PV21HK5") : QStringLiteral("QK408RB");
}

// The registry keeps ownership, so the pointer must not be held across StopProgram. Without a
// core, or without a matching model code, the result is null.
TClassDevice* TSoak::Class(int model) const {
    if (!core) {
        return nullptr;
    }
    for (const auto& c : core->registry.Classes()) {
        if (c->GetModelCode() == ModelName(model)) {
            return c.get();
        }
    }
    return nullptr;
}

TClassDevicePV21HK5* TSoak::Mouse() const {
    // A dynamic_cast of null gives null, so callers need a single test for both a missing class
    // and one of another type.
    return dynamic_cast<TClassDevicePV21HK5*>(Class(MOUSE));
}

TClassDeviceQK408RB* TSoak::Keyboard() const {
    return dynamic_cast<TClassDeviceQK408RB*>(Class(KEYBOARD));
}

TEmulatedHidDevice* TSoak::EmulatedDevice(int model) const {
    return core && core->Emulated() ? core->Emulated()->Find(ModelName(model)) : nullptr;
}

// The emulated keyboard's command interface sits on the firmware it shares with its
// bootloader: the model is found behind that.
TVirtualMouse* TSoak::VirtualMouse() const {
    TEmulatedHidDevice* device = EmulatedDevice(MOUSE);
    return device && device->Model() ? dynamic_cast<TVirtualMouse*>(device->Model()->Unwrapped())
                                     : nullptr;
}

TVirtualKeyboard* TSoak::VirtualKeyboard() const {
    TEmulatedHidDevice* device = EmulatedDevice(KEYBOARD);
    return device && device->Model() ? dynamic_cast<TVirtualKeyboard*>(device->Model()->Unwrapped())
                                     : nullptr;
}

// The device goes; the commands ending writes that it took are kept.
void TSoak::Unplug(int model) {
    TEmulatedHidDevice* device = EmulatedDevice(model);
    if (device == nullptr) {
        return;
    }
    // Assigned rather than added, because EndWrites already includes the count kept so far: 3 kept
    // and 2 on the live device give 5, where adding would give 8. It must be read before the
    // device is gone.
    endWritesOfUnplugged[model] = EndWrites()[model];
    core->Emulated()->Unplug(device);
}

// The argument is real time, while PumpMessagesFor measures ticks: 5 ms become 50 ticks. Zero only
// handles what is already queued.
void TSoak::Pump(int milliseconds) {
    QCoreApplication::processEvents();
    if (milliseconds > 0) {
        PumpMessagesFor(static_cast<uint32_t>(milliseconds) * kTickSpeedUp);
    }
    QCoreApplication::processEvents();
}

// Counts and reports but does not stop the run; the total decides the exit status, and the step
// and action help to find the place in a replay.
void TSoak::Violation(const QString& what) {
    ++violations;
    std::fprintf(stderr, "violation at step %d (%s): %s\n", steps, qPrintable(currentAction),
                 qPrintable(what));
}

} // namespace kavix
