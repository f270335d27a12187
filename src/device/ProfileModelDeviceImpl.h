#pragma once

// The definitions of TProfileModelDevice; a model's source instantiates it for its codec.
#include "device/ProfileModelDevice.h"
#include "util/AtomicFile.h"
#include "util/FileErrors.h"
#include "util/FileRead.h"
#include "util/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace kavix {
namespace profile_files {

// A profile file's content, bounded by the record's size (a longer file reads as TooLarge).
inline TFileRead ReadProfileFile(const QString& path, qint64 recordSize) {
    return ReadFileBounded(path, recordSize);
}

// The bytes to decode: only a file read whole can be valid.
inline QByteArray WholeContent(const TFileRead& read) {
    return read.IsOk() ? read.data : QByteArray();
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

} // namespace profile_files

template <typename TCodec>
TProfileModelDevice<TCodec>::TProfileModelDevice(const TDeviceContext& context,
                                                 const TModelInfo& info)
    : TModelDevice(context, info),
      profiles(std::make_unique<std::array<TRecord, PROFILE_COUNT>>()) {
    LoadModelIni();
    // Until the files are loaded the records hold factory profiles.
    SetFactoryProfile(-1);
    MirrorStartupProfile();
}

template <typename TCodec> void TProfileModelDevice<TCodec>::MirrorStartupProfile() {
    const TRecord& startup = Profile(startupProfile);
    std::memcpy(mirror.settings, startup.settingsImage, sizeof mirror.settings);
    std::memcpy(mirror.buttons, startup.buttonImage, sizeof mirror.buttons);
}

template <typename TCodec> void TProfileModelDevice<TCodec>::LoadProfiles(int profile) {
    profile_files::ForProfiles(profile, [this](int p) {
        const QString path = ProfileFilePath(p);
        const TFileRead read = profile_files::ReadProfileFile(path, sizeof(TRecord));
        unreadableFiles[p] = read.IsUnreadable();
        if (read.IsOk() && TCodec::Decode(read.data, Profile(p))) {
            savedFiles.Remember(path, read.data);
            return;
        }
        savedFiles.Forget(path);
        SetFactoryProfile(p);
        // A file that cannot be read is not damaged: it is said, and neither kept aside nor
        // replaced (SaveProfiles leaves it alone until it reads again).
        if (ReportReadError(path, read)) {
            return;
        }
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
    ProfilesLoaded();
}

template <typename TCodec> bool TProfileModelDevice<TCodec>::SaveProfiles(int profile) {
    if (profile >= PROFILE_COUNT) {
        return true;
    }
    bool ok = QDir().mkpath(Context().ConfigFolder());
    profile_files::ForProfiles(profile, [this, &ok](int p) {
        // Every apply saves all five profiles; a file that already holds the record is not
        // written again, which spares a flush to disk per unchanged profile.
        const QString path = ProfileFilePath(p);
        if (unreadableFiles[p]) {
            ok = false;
            return;
        }
        const QByteArray bytes = TCodec::Encode(Profile(p));
        if (savedFiles.IsUnchanged(path, bytes)) {
            return;
        }
        int error = 0;
        if (WriteFileAtomic(path, bytes, &error)) {
            savedFiles.Remember(path, bytes);
        } else {
            savedFiles.Forget(path);
            ReportWriteError(path, error);
            ok = false;
        }
    });
    SyncGamePaths();
    saveFailures += ok ? 0 : 1;
    return ok;
}

template <typename TCodec> bool TProfileModelDevice<TCodec>::SaveProfileFile(int profile) {
    return profile >= 0 && profile < PROFILE_COUNT && SaveProfiles(profile);
}

template <typename TCodec>
bool TProfileModelDevice<TCodec>::ExportProfile(int profile, const QString& path) {
    profile = ProfileOrCurrent(profile);
    if (profile >= PROFILE_COUNT) {
        return false;
    }
    TRecord& record = Profile(profile);
    record.Seal();
    int error = 0;
    if (!WriteFileAtomic(path, TCodec::Encode(record), &error)) {
        ReportWriteError(path, error);
        return false;
    }
    return true;
}

template <typename TCodec>
bool TProfileModelDevice<TCodec>::ImportProfile(int profile, const QString& path) {
    profile = ProfileOrCurrent(profile);
    if (profile >= PROFILE_COUNT) {
        return false;
    }
    // Decoded into a copy: a bad file leaves the record untouched. The name and the game path
    // come with the file.
    auto imported = std::make_unique<TRecord>();
    const TFileRead read = profile_files::ReadProfileFile(path, sizeof(TRecord));
    ReportReadError(path, read);
    if (!TCodec::Decode(profile_files::WholeContent(read), *imported)) {
        return false;
    }
    Profile(profile) = *imported;
    SyncGamePaths();
    return true;
}

template <typename TCodec>
bool TProfileModelDevice<TCodec>::ExchangeProfileFile(bool import, int profile,
                                                      const QString& path) {
    if (!import) {
        return ExportProfile(profile, path);
    }
    if (!ImportProfile(profile, path)) {
        return false;
    }
    PagesChanged(ALL_PAGE_PARTS);
    return true;
}

template <typename TCodec>
void TProfileModelDevice<TCodec>::SwitchProfile(int profile, bool byUser) {
    if (profile < 0 || profile >= PROFILE_COUNT) {
        return;
    }
    // The device gets every profile as its file holds it, so the apply saves nothing; then the
    // records take the window's edits back, still to be confirmed or dropped.
    auto edited = std::make_unique<std::array<TRecord, PROFILE_COUNT>>(*profiles);
    auto stored = std::make_unique<TRecord>();
    bool changed = false;
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        const QByteArray* bytes = savedFiles.Held(ProfileFilePath(p));
        if (bytes != nullptr && TCodec::Decode(*bytes, *stored) &&
            TCodec::Encode(Profile(p)) != *bytes) {
            Profile(p) = *stored;
            changed = true;
        }
    }
    if (changed) {
        SyncGamePaths();
    }
    TClassDevice::SwitchProfile(profile, byUser);
    if (changed) {
        *profiles = *edited;
        SyncGamePaths();
        PagesChanged(ALL_PAGE_PARTS);
    }
}

template <typename TCodec> void TProfileModelDevice<TCodec>::SetFactoryProfile(int profile) {
    profile_files::ForProfiles(profile, [this](int p) { TCodec::SetFactory(Profile(p), p); });
}

template <typename TCodec> void TProfileModelDevice<TCodec>::PackProfile() {
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        TCodec::Pack(Profile(p));
    }
}

template <typename TCodec> bool TProfileModelDevice<TCodec>::SaveStartupProfile(int profile) {
    profile = ProfileOrCurrent(profile);
    if (profile >= PROFILE_COUNT) {
        return false;
    }
    startupProfile = profile;
    TIniFile ini(ModelIniPath());
    if (!IniWriteInt(ini, QStringLiteral("Setting"), QStringLiteral("ActiveProfile"), profile,
                     false)) {
        ++saveFailures;
        return false;
    }
    return true;
}

template <typename TCodec> void TProfileModelDevice<TCodec>::SyncGamePaths() {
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
