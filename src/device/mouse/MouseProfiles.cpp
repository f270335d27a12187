// The five profile records and their files in config/, the model ini's ActiveProfile, export
// and import.
#include "device/mouse/ClassDevicePV21HK5.h"
#include "util/AtomicFile.h"
#include "util/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace kavix {
namespace {

// A profile file's content, one byte more than a record so that a long file is noticed.
QByteArray ReadProfileFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.read(static_cast<qint64>(sizeof(TMouseProfileRecord)) + 1);
}

// Runs fn for profile p, or for all five when p is negative; nothing for p above 4.
template <typename F> void ForProfiles(int p, F fn) {
    if (p >= PROFILE_COUNT) {
        return;
    }
    const int first = p < 0 ? 0 : p;
    const int last = p < 0 ? PROFILE_COUNT - 1 : p;
    for (int i = first; i <= last; ++i) {
        fn(i);
    }
}

} // namespace

void TClassDevicePV21HK5::LoadProfiles(int profile) {
    ForProfiles(profile, [this](int p) {
        const QString path = ProfileFilePath(p);
        const QByteArray data = ReadProfileFile(path);
        if (DecodeMouseProfile(data, Profile(p))) {
            savedFiles.Remember(path, data);
            return;
        }
        savedFiles.Forget(path);
        SetFactoryProfile(p);
        // A file that is there but fails the checks is the user's data: keep it before it is
        // replaced. When it cannot be kept it stays as it is.
        const QFileInfo info(path);
        if ((info.exists() || info.isSymLink()) && !KeepCorruptCopy(path)) {
            return;
        }
        SaveProfiles(p);
    });
    if (profile >= PROFILE_COUNT) {
        return;
    }
    SyncGamePaths();
    // Without a mouse the mouse is taken to hold the start-up profile. A bound mouse's mirror
    // is what was read from it and written to it, which reading the files does not change.
    if (Device() != nullptr) {
        return;
    }
    const TMouseProfileRecord& startup = Profile(startupProfile);
    std::memcpy(mirror.settings, startup.settingsImage, sizeof mirror.settings);
    std::memcpy(mirror.buttons, startup.buttonImage, sizeof mirror.buttons);
}

bool TClassDevicePV21HK5::SaveProfiles(int profile) {
    if (profile >= PROFILE_COUNT) {
        return true;
    }
    bool ok = QDir().mkpath(Context().ConfigFolder());
    ForProfiles(profile, [this, &ok](int p) {
        // Every apply saves all five profiles; a file that already holds the record is not
        // written again, which spares a flush to disk per unchanged profile.
        const QString path = ProfileFilePath(p);
        const QByteArray bytes = EncodeMouseProfile(Profile(p));
        if (savedFiles.IsUnchanged(path, bytes)) {
            return;
        }
        if (WriteFileAtomic(path, bytes)) {
            savedFiles.Remember(path, bytes);
        } else {
            savedFiles.Forget(path);
            ok = false;
        }
    });
    SyncGamePaths();
    return ok;
}

bool TClassDevicePV21HK5::SaveProfileFile(int profile) {
    return profile >= 0 && profile < PROFILE_COUNT && SaveProfiles(profile);
}

bool TClassDevicePV21HK5::ExportProfile(int profile, const QString& path) {
    profile = ProfileOrCurrent(profile);
    if (profile >= PROFILE_COUNT) {
        return false;
    }
    TMouseProfileRecord& record = Profile(profile);
    record.Seal();
    return WriteFileAtomic(path, EncodeMouseProfile(record));
}

bool TClassDevicePV21HK5::ImportProfile(int profile, const QString& path) {
    profile = ProfileOrCurrent(profile);
    if (profile >= PROFILE_COUNT) {
        return false;
    }
    // Decoded into a copy: a bad file leaves the record untouched. The name and the game path
    // come with the file.
    auto imported = std::make_unique<TMouseProfileRecord>();
    if (!DecodeMouseProfile(ReadProfileFile(path), *imported)) {
        return false;
    }
    Profile(profile) = *imported;
    SyncGamePaths();
    return true;
}

bool TClassDevicePV21HK5::ExchangeProfileFile(bool import, int profile, const QString& path) {
    if (!import) {
        return ExportProfile(profile, path);
    }
    if (!ImportProfile(profile, path)) {
        return false;
    }
    PagesChanged(PAGE_ALL);
    return true;
}

void TClassDevicePV21HK5::SetFactoryProfile(int profile) {
    ForProfiles(profile, [this](int p) { SetFactoryMouseProfile(Profile(p), p); });
}

void TClassDevicePV21HK5::PackProfile() {
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        PackMouseProfile(Profile(p));
    }
    ApplyPointerSettings(currentProfile);
}

void TClassDevicePV21HK5::SaveStartupProfile(int profile) {
    profile = ProfileOrCurrent(profile);
    if (profile >= PROFILE_COUNT) {
        return;
    }
    startupProfile = profile;
    TIniFile ini(ModelIniPath());
    IniWriteInt(ini, QStringLiteral("Setting"), QStringLiteral("ActiveProfile"), profile, false);
}

void TClassDevicePV21HK5::SyncGamePaths() {
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        auto& path = gamePaths[p];
        const char16_t* stored = Profile(p).gamePath;
        if (std::memcmp(path.data(), stored, sizeof(char16_t) * path.size()) != 0) {
            std::memcpy(path.data(), stored, sizeof(char16_t) * path.size());
            path.back() = 0;
        }
    }
}

} // namespace kavix
