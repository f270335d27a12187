// What must hold after every step.
#include "Soak.h"
#include "device/LightingSettings.h"
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "device/keyboard/KeyboardImages.h"
#include "device/keyboard/KeyboardProfile.h"
#include "device/keyboard/KeyboardProtocol.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "device/mouse/MouseImages.h"
#include "device/mouse/MouseProtocol.h"
#include "editors/CustomColors.h"
#include "macro/MacroStore.h"
#include "sim/VirtualKeyboard.h"
#include "sim/VirtualMouse.h"
#include "util/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

namespace kavix {
namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether a file of config/ is one the program could have written whole.
bool IsWholeFile(const QString& name, const QByteArray& bytes) {
    if (name.endsWith(QLatin1String(".PV21HK5"))) {
        auto record = std::make_unique<TMouseProfileRecord>();
        return DecodeMouseProfile(bytes, *record);
    }
    if (name.endsWith(QLatin1String(".QK408RB"))) {
        auto record = std::make_unique<TKeyboardProfileRecord>();
        return DecodeKeyboardProfile(bytes, *record);
    }
    if (name == QLatin1String(kLightingFileName)) {
        TLightingSetting setting;
        return DecodeLightingFile(bytes, setting);
    }
    if (name == QLatin1String(CUSTOM_COLORS_FILE_NAME)) {
        return EncodeCustomColors(ParseCustomColors(bytes)) == bytes;
    }
    if (name == QLatin1String(TMacroStore::FILE_NAME)) {
        // The store checks its file when it loads it; a copy keeps the original as it is.
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QFile copy(folder + name);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size()) {
            return false;
        }
        copy.close();
        return TMacroStore(folder).Load();
    }
    return false;
}

// Files whose damage the program must keep as a corrupt copy when it reads them at start-up.
bool IsReadAtStart(const QString& path) {
    return path.endsWith(QLatin1String(".PV21HK5")) || path.endsWith(QLatin1String(".QK408RB")) ||
           path.endsWith(QLatin1String(kLightingFileName));
}

// Where two byte ranges differ, for the report of a violation.
QString Difference(const uint8_t* a, const uint8_t* b, size_t size) {
    QStringList offsets;
    int count = 0;
    for (size_t i = 0; i < size; ++i) {
        if (a[i] != b[i]) {
            if (++count <= 6) {
                offsets << QStringLiteral("%1: %2/%3").arg(i).arg(a[i]).arg(b[i]);
            }
        }
    }
    return QStringLiteral("%1 bytes differ (%2)")
        .arg(count)
        .arg(offsets.join(QStringLiteral(", ")));
}

QString Difference(const QByteArray& a, const QByteArray& b) {
    return Difference(reinterpret_cast<const uint8_t*>(a.constData()),
                      reinterpret_cast<const uint8_t*>(b.constData()),
                      static_cast<size_t>(std::min(a.size(), b.size())));
}

} // namespace

QByteArray TSoak::PackedRecord(bool mouse, const QByteArray& bytes) {
    if (mouse) {
        auto record = std::make_unique<TMouseProfileRecord>();
        std::memcpy(static_cast<void*>(record.get()), bytes.constData(), sizeof *record);
        PackMouseProfile(*record);
        return EncodeMouseProfile(*record);
    }
    auto record = std::make_unique<TKeyboardProfileRecord>();
    std::memcpy(static_cast<void*>(record.get()), bytes.constData(), sizeof *record);
    PackKeyboardProfile(*record);
    return EncodeKeyboardProfile(*record);
}

TSoak::TProfiles TSoak::SnapshotProfiles() const {
    TProfiles profiles;
    if (const TClassDevicePV21HK5* mouse = Mouse()) {
        TDeviceProfiles& d = profiles.devices[MOUSE];
        for (int p = 0; p < PROFILE_COUNT; ++p) {
            d.records[p] = EncodeMouseProfile(mouse->Profile(p));
        }
        d.current = mouse->currentProfile;
        d.startup = mouse->startupProfile;
    }
    if (const TClassDeviceQK408RB* keyboard = Keyboard()) {
        TDeviceProfiles& d = profiles.devices[KEYBOARD];
        for (int p = 0; p < PROFILE_COUNT; ++p) {
            d.records[p] = EncodeKeyboardProfile(keyboard->Profile(p));
        }
        d.current = keyboard->currentProfile;
        d.startup = keyboard->startupProfile;
    }
    profiles.windowVisible = window && window->isVisible();
    return profiles;
}

TSoak::TEndWrites TSoak::EndWrites() const {
    TEndWrites counts = endWritesOfUnplugged;
    if (const TVirtualMouse* mouse = VirtualMouse()) {
        counts[MOUSE] += mouse->CommandCounts()[MouseCommand::END_WRITE];
    }
    if (const TVirtualKeyboard* keyboard = VirtualKeyboard()) {
        counts[KEYBOARD] += keyboard->CommandCount(KeyboardCommand::END_WRITE);
    }
    return counts;
}

void TSoak::CheckStep(const TProfiles& before, const TEndWrites& endWritesBefore,
                      int faultsBefore) {
    CheckFiles();
    const TProfiles after = SnapshotProfiles();
    const TEndWrites endWrites = EndWrites();
    for (int model = 0; model < MODEL_COUNT; ++model) {
        CheckProfileChanges(model, before, after);
        // A write that went through, with nothing done to the device or its replies meanwhile.
        if (endWrites[model] <= endWritesBefore[model] || faults != faultsBefore) {
            continue;
        }
        const TClassDevicePV21HK5* mouse = model == MOUSE ? Mouse() : nullptr;
        const TClassDeviceQK408RB* keyboard = model == KEYBOARD ? Keyboard() : nullptr;
        if (mouse && mouse->Device() && VirtualMouse() && !mouse->Writing() &&
            mouse->LastWriteSucceeded()) {
            ++writes;
            CheckMouseMemory();
        } else if (keyboard && keyboard->Device() && VirtualKeyboard() && !keyboard->Writing() &&
                   keyboard->LastWriteSucceeded()) {
            ++writes;
            CheckKeyboardMemory();
        }
    }
}

// Every file in config/ is whole or absent; damage the soak did is either still unread or kept
// as the file's corrupt copy.
void TSoak::CheckFiles() {
    const QDir config(dataDir.filePath(QStringLiteral("config")));
    for (const QString& name : config.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.endsWith(QLatin1String(".corrupt"))) {
            continue;
        }
        const QString path = config.filePath(name);
        const QByteArray bytes = ReadFile(path);
        const auto found = damaged.constFind(path);
        if (found != damaged.constEnd() && *found == bytes) {
            continue; // not read since it was damaged
        }
        if (!IsWholeFile(name, bytes)) {
            Violation(QStringLiteral("%1 is not whole (%2 bytes)").arg(name).arg(bytes.size()));
        }
    }
    for (auto it = damaged.begin(); it != damaged.end();) {
        if (ReadFile(it.key()) == it.value()) {
            ++it;
            continue;
        }
        // The program has read or replaced the damaged file: what it held is kept.
        if (IsReadAtStart(it.key()) && ReadFile(CorruptCopyPath(it.key())) != it.value() &&
            !IsWholeFile(QFileInfo(it.key()).fileName(), it.value())) {
            Violation(QStringLiteral("the damaged %1 was replaced without a corrupt copy")
                          .arg(QFileInfo(it.key()).fileName()));
        }
        it = damaged.erase(it);
    }
}

// After a write that went through, the device holds what the host believes it holds: the
// start-up profile's images, each part sealed.
template <class TClass, class TVirtual, class TSettingsValid, class TBlockValid>
void TSoak::CheckDeviceMemory(const QString& model, const TClass& host, const TVirtual& device,
                              TSettingsValid settingsValid, TBlockValid blockValid, int blocks,
                              int blockSize) {
    const auto& mirror = host.Mirror();
    const auto& startup = host.Profile(host.startupProfile);
    const uint8_t* memory = device.Memory().data();
    const uint8_t* buttons = memory + TVirtual::SETTINGS_SIZE;
    if (std::memcmp(memory, mirror.settings, sizeof mirror.settings) != 0 ||
        std::memcmp(buttons, mirror.buttons, sizeof mirror.buttons) != 0) {
        Violation(model + QStringLiteral(": the memory differs from the host's mirror: settings ") +
                  Difference(memory, mirror.settings, sizeof mirror.settings) +
                  QStringLiteral(", buttons ") +
                  Difference(buttons, mirror.buttons, sizeof mirror.buttons));
    }
    if (std::memcmp(mirror.settings, startup.settingsImage, sizeof mirror.settings) != 0 ||
        std::memcmp(mirror.buttons, startup.buttonImage, sizeof mirror.buttons) != 0) {
        Violation(model +
                  QStringLiteral(": the mirror differs from the start-up profile %1: "
                                 "settings ")
                      .arg(host.startupProfile) +
                  Difference(mirror.settings, startup.settingsImage, sizeof mirror.settings) +
                  QStringLiteral(", buttons ") +
                  Difference(mirror.buttons, startup.buttonImage, sizeof mirror.buttons));
    }
    if (!settingsValid(memory)) {
        Violation(model + QStringLiteral(": the settings image is not sealed"));
    }
    for (int b = 0; b < blocks; ++b) {
        if (!blockValid(buttons + blockSize * b)) {
            Violation(model + QStringLiteral(": button block %1 is not sealed").arg(b));
        }
    }
}

void TSoak::CheckMouseMemory() {
    CheckDeviceMemory(ModelName(MOUSE), *Mouse(), *VirtualMouse(), IsSettingsImageValid,
                      IsButtonBlockValid, MouseMemory::BUTTON_COUNT, MouseMemory::BLOCK_SIZE);
}

void TSoak::CheckKeyboardMemory() {
    CheckDeviceMemory(ModelName(KEYBOARD), *Keyboard(), *VirtualKeyboard(), IsKeyboardSettingsValid,
                      IsKeyBlockValid, KeyboardMemory::KEY_COUNT, KeyboardMemory::BLOCK_SIZE);
}

// A step edits the profile shown before or after it, and the mouse's own buttons and a read at
// attach change the start-up profile. Other profiles change only in what is derived from their
// entries and settings (Apply packs all five), back to what their files hold when the window
// opens or closes or a device comes or goes (unsaved changes are dropped then), or through the game
// profile editor, which names, points and imports any profile.
void TSoak::CheckProfileChanges(int model, const TProfiles& before, const TProfiles& after) {
    const TDeviceProfiles& was = before.devices[model];
    const TDeviceProfiles& is = after.devices[model];
    if (was.records[0].isEmpty() || is.records[0].isEmpty() || profileManagerInStep) {
        return;
    }
    const TClassDevicePV21HK5* mouse = model == MOUSE ? Mouse() : nullptr;
    const TClassDeviceQK408RB* keyboard = model == KEYBOARD ? Keyboard() : nullptr;
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        if (p == was.current || p == is.current || p == was.startup || p == is.startup ||
            was.records[p] == is.records[p]) {
            continue;
        }
        if (PackedRecord(model == MOUSE, was.records[p]) == is.records[p]) {
            continue;
        }
        const QString file = mouse      ? mouse->ProfileFilePath(p)
                             : keyboard ? keyboard->ProfileFilePath(p)
                                        : QString();
        if ((!before.windowVisible || !after.windowVisible || deviceChangedInStep) &&
            !file.isEmpty() && ReadFile(file) == is.records[p]) {
            continue;
        }
        Violation(QStringLiteral("%1 profile %2 changed while profile %3 was shown (%4 before, "
                                 "start-up %5, %6 before): ")
                      .arg(ModelName(model))
                      .arg(p)
                      .arg(is.current)
                      .arg(was.current)
                      .arg(is.startup)
                      .arg(was.startup) +
                  Difference(was.records[p], is.records[p]));
    }
}

} // namespace kavix
