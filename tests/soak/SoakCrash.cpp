// The program killed in the middle of what it does, and started again: what the user applied is
// then on the device and in its file, and no other profile lost its file.
#include "Soak.h"
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "device/keyboard/KeyboardProfile.h"
#include "device/keyboard/KeyboardProtocol.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "device/mouse/MouseProfile.h"
#include "device/mouse/MouseProtocol.h"
#include "hid/emulated/EmulatedHidBackend.h"
#include "sim/VirtualKeyboard.h"
#include "sim/VirtualMouse.h"
#include "util/FileFaults.h"
#include "util/IniFile.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstring>

namespace kavix {
namespace {

// How long the devices may take to be read and written back after the start, on the tick.
constexpr int kSettleSteps = 200;

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The settings and button images a profile file holds; empty when it does not decode.
template <class TRecord, class TDecode> QByteArray FileImages(const QString& path, TDecode decode) {
    auto record = std::make_unique<TRecord>();
    if (!decode(ReadFile(path), *record)) {
        return {};
    }
    return QByteArray(reinterpret_cast<const char*>(record->settingsImage),
                      sizeof record->settingsImage) +
           QByteArray(reinterpret_cast<const char*>(record->buttonImage),
                      sizeof record->buttonImage);
}

} // namespace

// The data folder's own files (not the emulated devices' memory, which lives on).
QStringList TSoak::DataFiles() const {
    QStringList files;
    for (const QString& folder : {dataDir.path(), dataDir.filePath(QStringLiteral("config"))}) {
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
            if (info.fileName() != QLatin1String(".kavix.lock")) {
                files << info.filePath();
            }
        }
    }
    return files;
}

void TSoak::WatchDeviceWrites() {
    writesUnderWay = {};
    core->Controller().OnTrace = [this](THidDevice* device, char direction, const uint8_t* report,
                                        size_t size) {
        if (size < 2 || (direction != 'o' && direction != 'i')) {
            return;
        }
        const uint8_t code = report[1];
        for (int model = 0; model < MODEL_COUNT; ++model) {
            if (device != EmulatedDevice(model)) {
                continue;
            }
            TWriteUnderWay& write = writesUnderWay[model];
            const bool factory = model == KEYBOARD && code == KeyboardCommand::FACTORY_RESET;
            if (direction == 'o' && (code == MouseCommand::BEGIN_WRITE || factory)) {
                const TClassDevice* host = Class(model);
                write.active = true;
                write.profile = factory ? host->currentProfile : host->startupProfile;
            } else if (direction == 'i' && code == MouseCommand::END_WRITE) {
                write.active = false;
            }
        }
        const bool counting =
            !crash.inWrite || writesUnderWay[MOUSE].active || writesUnderWay[KEYBOARD].active;
        if (direction == 'o' && crash.armed && !crash.atFileStep && !crash.struck && counting &&
            --crash.outputsLeft < 0) {
            CrashNow();
        }
    };
}

void TSoak::ArmCrash() {
    crash = TCrash{};
    crash.armed = true;
    // Often within a write, most of which are a few blocks long.
    crash.inWrite = Chance(60);
    crash.outputsLeft = Random(crash.inWrite ? 25 : 80);
    if (fullDiskSteps != 0 || Chance(50)) {
        return; // at a command
    }
    // Or just before a file operation of the program's: a write, a flush or a rename in the
    // data folder (the emulated devices' memory files are the devices' own).
    crash.atFileStep = true;
    int stepsLeft = Random(12);
    const QByteArray folder = QFile::encodeName(dataDir.path() + QLatin1Char('/'));
    const QByteArray devices = QFile::encodeName(dataDir.filePath(QStringLiteral("simulated")));
    const QByteArray exports = QFile::encodeName(exportFolder);
    SetFileFaultHook([this, stepsLeft, folder, devices, exports](TFileStep step,
                                                                 const QByteArray& path) mutable {
        if (step != TFileStep::Read && path.startsWith(folder) && !path.startsWith(devices) &&
            !path.startsWith(exports) && crash.armed && !crash.struck && --stepsLeft < 0) {
            CrashNow();
        }
        return 0;
    });
}

// The moment of the kill: the files stand as they are now, and the devices take nothing more
// (the report being sent is lost with the program).
void TSoak::CrashNow() {
    crash.struck = true;
    for (const QString& path : DataFiles()) {
        crash.files.insert(path, ReadFile(path));
    }
    crash.damaged = damaged;
    crash.writes = writesUnderWay;
    for (int model = 0; model < MODEL_COUNT; ++model) {
        // A write cut off by an unplug earlier: the user may have applied another profile
        // since, which the device is owed now.
        const TClassDevice* host = Class(model);
        TWriteUnderWay& write = crash.writes[model];
        if (write.active && host != nullptr && !host->IsPresent()) {
            write.profile = host->startupProfile;
        }
    }
    ++kills;
    if (writesUnderWay[MOUSE].active || writesUnderWay[KEYBOARD].active) {
        ++killedInWrite;
    }
    for (int model = 0; model < MODEL_COUNT; ++model) {
        if (TEmulatedHidDevice* device = EmulatedDevice(model)) {
            device->SetFault(TEmulatedFault::UnplugDuringTransfer);
        }
    }
    ++faults;
}

// After the step: the program is gone as it stood at the kill, and starts again.
bool TSoak::RestartAfterCrash() {
    if (!crash.struck) {
        CrashNow(); // no command went out in the step: killed at its end
    }
    currentAction = QStringLiteral("restart after a kill");
    if (crash.atFileStep) {
        SetFileFaultHook({});
    }
    EndFullDisk();
    // What the program did after the kill never happened; the devices keep their memory.
    StopProgram();
    for (const QString& path : DataFiles()) {
        if (!crash.files.contains(path)) {
            QFile::remove(path);
        }
    }
    for (auto it = crash.files.constBegin(); it != crash.files.constEnd(); ++it) {
        QFile file(it.key());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(it.value()) != it.value().size()) {
            Violation(QStringLiteral("the soak cannot put back %1").arg(it.key()));
        }
    }
    damaged = crash.damaged;
    crash.armed = false;
    if (!StartProgram() && !StartAfterIniRefused()) {
        return false;
    }
    CheckFiles();
    // The devices are read (side by side, or one after the other) and written back where
    // needed.
    for (int i = 0; i < kSettleSteps; ++i) {
        bool settled = true;
        for (int model = 0; model < MODEL_COUNT; ++model) {
            const TClassDevice* device = Class(model);
            settled = settled && device != nullptr &&
                      (!device->IsPresent() || (device->ready && !device->AttachPending() &&
                                                !device->HasAttachWorkLeft() && !device->busy));
        }
        if (settled) {
            break;
        }
        Pump(5);
    }
    for (int model = 0; model < MODEL_COUNT; ++model) {
        CheckAfterCrash(model);
    }
    return true;
}

// The device holds its start-up profile as that profile's file has it; when a write was under
// way at the kill, that is the profile the write was giving it, with what the host had then
// (the mouse's own buttons may change its settings meanwhile: its button image). Every other
// profile file is as the kill left it.
void TSoak::CheckAfterCrash(int model) {
    const bool mouse = model == MOUSE;
    TClassDevice* device = Class(model);
    if (device == nullptr || !device->IsPresent() || !device->ready) {
        return;
    }
    const auto* files = dynamic_cast<const TProfileFiles*>(device);
    if (files == nullptr || !files->LastWriteSucceeded()) {
        return; // a write that failed again is owed to the next attach
    }
    const QString name = ModelName(model);
    const int startup = device->startupProfile;
    const auto* modelDevice = dynamic_cast<const TModelDevice*>(device);
    const QString startupFile = modelDevice->ProfileFilePath(startup);
    const std::vector<uint8_t>* memory = nullptr;
    if (mouse && VirtualMouse()) {
        memory = &VirtualMouse()->Memory();
    } else if (!mouse && VirtualKeyboard()) {
        memory = &VirtualKeyboard()->Memory();
    }
    if (memory == nullptr) {
        return;
    }
    const QByteArray held(reinterpret_cast<const char*>(memory->data()),
                          static_cast<qsizetype>(memory->size()));
    const QByteArray images =
        mouse ? FileImages<TMouseProfileRecord>(startupFile, DecodeMouseProfile)
              : FileImages<TKeyboardProfileRecord>(startupFile, DecodeKeyboardProfile);
    if (!damaged.contains(startupFile) && images != held) {
        Violation(QStringLiteral("%1: after the kill the device does not hold profile %2 as its "
                                 "file has it")
                      .arg(name)
                      .arg(startup));
    }
    const TWriteUnderWay& write = crash.writes[model];
    const QString writtenFile =
        write.profile >= 0 ? modelDevice->ProfileFilePath(write.profile) : QString();
    // A write begins only once the model ini holds its mark, full disk or not.
    const QByteArray ini = crash.files.value(device->ModelIniPath());
    const bool marked = ini.contains("PendingProfile=" + QByteArray::number(write.profile));
    if (write.active && !marked && !crash.damaged.contains(device->ModelIniPath())) {
        Violation(
            QStringLiteral("%1: a write of profile %2 began without its mark in the model ini")
                .arg(name)
                .arg(write.profile));
    }
    if (write.active && !crash.damaged.contains(writtenFile)) {
        if (startup != write.profile) {
            Violation(QStringLiteral("%1: a write of profile %2 was cut off, and the start-up "
                                     "profile is %3")
                          .arg(name)
                          .arg(write.profile)
                          .arg(startup));
        }
        // What the host had saved of that profile when it was killed, as a write packs it.
        const QByteArray saved = crash.files.value(writtenFile);
        const qsizetype recordSize =
            mouse ? sizeof(TMouseProfileRecord) : sizeof(TKeyboardProfileRecord);
        const QByteArray applied =
            saved.size() == recordSize ? PackedRecord(mouse, saved) : QByteArray();
        const int buttonsAt = mouse ? offsetof(TMouseProfileRecord, buttonImage)
                                    : offsetof(TKeyboardProfileRecord, buttonImage);
        const int settingsAt = mouse ? offsetof(TMouseProfileRecord, settingsImage)
                                     : offsetof(TKeyboardProfileRecord, settingsImage);
        const int settingsSize =
            mouse ? TVirtualMouse::SETTINGS_SIZE : TVirtualKeyboard::SETTINGS_SIZE;
        const int buttonsSize =
            mouse ? TVirtualMouse::BUTTONS_SIZE : TVirtualKeyboard::BUTTONS_SIZE;
        const bool buttonsHeld = applied.mid(buttonsAt, buttonsSize) == held.mid(settingsSize);
        const bool settingsHeld =
            mouse || applied.mid(settingsAt, settingsSize) == held.left(settingsSize);
        if (!applied.isEmpty() && (!buttonsHeld || !settingsHeld)) {
            Violation(QStringLiteral("%1: a write of profile %2 was cut off, and the device does "
                                     "not hold what was applied")
                          .arg(name)
                          .arg(write.profile));
        }
    }
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        const QString path = modelDevice->ProfileFilePath(p);
        const auto before = crash.files.constFind(path);
        if (p == startup || before == crash.files.constEnd() || crash.damaged.contains(path)) {
            continue;
        }
        const QByteArray now = ReadFile(path);
        if (now != *before &&
            (now.size() != before->size() || now != PackedRecord(mouse, *before))) {
            Violation(QStringLiteral("%1: profile %2's file changed at the start after the kill")
                          .arg(name)
                          .arg(p));
        }
    }
}

} // namespace kavix
