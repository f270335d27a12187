// What must hold after every step.
#include "Soak.h"
#include "app/CustomColors.h"
#include "app/LightingSettings.h"
#include "device/keyboard/KeyboardProfile.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "device/mouse/MouseImages.h"
#include "device/mouse/MouseProtocol.h"
#include "macro/MacroStore.h"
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

TSoak::TProfiles TSoak::SnapshotProfiles() const {
    TProfiles profiles;
    if (const TClassDevicePV21HK5* mouse = Mouse()) {
        for (int p = 0; p < PROFILE_COUNT; ++p) {
            profiles.records[p] = EncodeMouseProfile(mouse->Profile(p));
        }
        profiles.current = mouse->currentProfile;
        profiles.startup = mouse->startupProfile;
    }
    profiles.windowVisible = window && window->isVisible();
    return profiles;
}

int TSoak::EndWrites() const {
    const TVirtualMouse* mouse = VirtualMouse();
    return endWritesOfUnplugged + (mouse ? mouse->CommandCounts()[MouseCommand::END_WRITE] : 0);
}

void TSoak::CheckStep(const TProfiles& before, int endWritesBefore, int faultsBefore) {
    CheckFiles();
    CheckProfileChanges(before, SnapshotProfiles());
    const TClassDevicePV21HK5* mouse = Mouse();
    // A write that went through, with nothing done to the mouse or its replies meanwhile.
    if (EndWrites() > endWritesBefore && faults == faultsBefore && mouse != nullptr &&
        VirtualMouse() != nullptr && mouse->Device() != nullptr && !mouse->Writing() &&
        mouse->LastWriteSucceeded()) {
        ++writes;
        CheckMouseMemory();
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

// After a write that went through, the mouse holds what the host believes it holds: the
// start-up profile's images.
void TSoak::CheckMouseMemory() {
    const TClassDevicePV21HK5* mouse = Mouse();
    const TVirtualMouse* device = VirtualMouse();
    const TMouseDeviceImage& mirror = mouse->Mirror();
    const TMouseProfileRecord& startup = mouse->Profile(mouse->startupProfile);
    const uint8_t* memory = device->Memory().data();
    const uint8_t* buttons = memory + TVirtualMouse::SETTINGS_SIZE;
    if (std::memcmp(memory, mirror.settings, sizeof mirror.settings) != 0 ||
        std::memcmp(buttons, mirror.buttons, sizeof mirror.buttons) != 0) {
        Violation(QStringLiteral("the mouse's memory differs from the host's mirror: settings ") +
                  Difference(memory, mirror.settings, sizeof mirror.settings) +
                  QStringLiteral(", buttons ") +
                  Difference(buttons, mirror.buttons, sizeof mirror.buttons));
    }
    if (std::memcmp(mirror.settings, startup.settingsImage, sizeof mirror.settings) != 0 ||
        std::memcmp(mirror.buttons, startup.buttonImage, sizeof mirror.buttons) != 0) {
        Violation(QStringLiteral("the mirror differs from the start-up profile %1: settings ")
                      .arg(mouse->startupProfile) +
                  Difference(mirror.settings, startup.settingsImage, sizeof mirror.settings) +
                  QStringLiteral(", buttons ") +
                  Difference(mirror.buttons, startup.buttonImage, sizeof mirror.buttons));
    }
    if (!IsSettingsImageValid(memory)) {
        Violation(QStringLiteral("the mouse's settings image is not sealed"));
    }
    for (int b = 0; b < MouseMemory::BUTTON_COUNT; ++b) {
        if (!IsButtonBlockValid(buttons + MouseMemory::BLOCK_SIZE * b)) {
            Violation(QStringLiteral("the mouse's button block %1 is not sealed").arg(b));
        }
    }
}

// A step edits the profile shown before or after it, and the mouse's own buttons and a read at
// attach change the start-up profile. Other profiles change only in what is derived from their
// entries and settings (Apply packs all five), back to what their files hold when the window
// opens or a device comes or goes (unsaved changes are dropped then), or through the game
// profile editor, which names, points and imports any profile.
void TSoak::CheckProfileChanges(const TProfiles& before, const TProfiles& after) {
    if (before.records[0].isEmpty() || after.records[0].isEmpty() || profileManagerInStep) {
        return;
    }
    const TClassDevicePV21HK5* mouse = Mouse();
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        if (p == before.current || p == after.current || p == before.startup ||
            p == after.startup || before.records[p] == after.records[p]) {
            continue;
        }
        auto packed = std::make_unique<TMouseProfileRecord>();
        std::memcpy(static_cast<void*>(packed.get()), before.records[p].constData(),
                    sizeof *packed);
        PackMouseProfile(*packed);
        if (EncodeMouseProfile(*packed) == after.records[p]) {
            continue;
        }
        if ((!before.windowVisible || deviceChangedInStep) && mouse != nullptr &&
            ReadFile(mouse->ProfileFilePath(p)) == after.records[p]) {
            continue;
        }
        Violation(QStringLiteral("profile %1 changed while profile %2 was shown (%3 before, "
                                 "start-up %4, %5 before): ")
                      .arg(p)
                      .arg(after.current)
                      .arg(before.current)
                      .arg(after.startup)
                      .arg(before.startup) +
                  Difference(before.records[p], after.records[p]));
    }
}

} // namespace kavix
