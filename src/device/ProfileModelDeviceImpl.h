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
    // A device write that did not end: the device is meant to hold the profile it gave.
    const TIniFile ini(ModelIniPath());
    if (ini.ValueExists(QStringLiteral("Setting"), QStringLiteral("PendingProfile"))) {
        bool number = false;
        const int pending =
            ini.ReadString(QStringLiteral("Setting"), QStringLiteral("PendingProfile"), {})
                .toInt(&number);
        // A value that names no profile still says that the write did not end.
        pendingProfile =
            number && pending >= 0 && pending < PROFILE_COUNT ? pending : startupProfile;
        startupProfile = pendingProfile;
        userProfile = pendingProfile;
        currentProfile = pendingProfile;
    }
    // Until the files are loaded the records hold factory profiles, which are never saved.
    SetFactoryProfile(-1);
    profileRead.fill(false);
    MirrorStartupProfile();
}

template <typename TCodec> void TProfileModelDevice<TCodec>::MirrorStartupProfile() {
    const TRecord& startup = Profile(startupProfile);
    std::memcpy(mirror.settings, startup.settingsImage, sizeof mirror.settings);
    std::memcpy(mirror.buttons, startup.buttonImage, sizeof mirror.buttons);
}

template <typename TCodec> void TProfileModelDevice<TCodec>::LoadProfiles(int profile) {
    // Damaged files are replaced once every profile asked for was read: a save reads the
    // profiles not read yet first, and those asked for are read here only once.
    std::array<bool, PROFILE_COUNT> replace{};
    std::array<bool, PROFILE_COUNT> kept{}; // damaged, and kept as the ".corrupt" copy
    profile_files::ForProfiles(profile, [this, &replace, &kept](int p) {
        const QString path = ProfileFilePath(p);
        const TFileRead read = profile_files::ReadProfileFile(path, sizeof(TRecord));
        unreadableFiles[p] = read.IsUnreadable();
        if (read.IsOk() && TCodec::Decode(read.data, Profile(p))) {
            savedFiles.Remember(path, read.data);
            profileRead[p] = true;
            IdentifyBlocks(p);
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
        // replaced. When it cannot be kept it stays as it is, and is not written over.
        const QFileInfo info(path);
        const bool damaged = info.exists() || info.isSymLink();
        if (!damaged) {
            TakeDesktopValues(p);
        }
        if (damaged && !KeepCorruptCopy(path)) {
            profileRead[p] = false;
            return;
        }
        replace[p] = true;
        kept[p] = damaged;
    });
    if (profile >= PROFILE_COUNT) {
        return;
    }
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        if (replace[p]) {
            SaveProfiles(p);
        }
        if (kept[p] && Context().onFileReplaced) {
            Context().onFileReplaced(
                {CorruptCopyPath(ProfileFilePath(p)), p, GetModelCode(), GetNameStringIndex()});
        }
    }
    SyncGamePaths();
    ProfilesLoaded();
}

template <typename TCodec> bool TProfileModelDevice<TCodec>::SaveProfiles(int profile) {
    if (profile >= PROFILE_COUNT) {
        return true;
    }
    // A record whose file was not read yet holds factory data: its file is read first.
    bool ok = LoadMissingProfiles();
    ok = QDir().mkpath(Context().ConfigFolder()) && ok;
    profile_files::ForProfiles(profile, [this, &ok](int p) {
        if (!profileRead[p]) {
            ok = false;
            return;
        }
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

template <typename TCodec> bool TProfileModelDevice<TCodec>::SaveImportedProfile(int profile) {
    if (profile < 0 || profile >= PROFILE_COUNT || !SaveProfiles(profile)) {
        return false;
    }
    // The start-up profile is owed to the device; without that mark its memory would win.
    return profile != startupProfile || BeginDeviceWrite(profile);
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
    profileRead[profile] = true;
    IdentifyBlocks(profile);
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

template <typename TCodec>
const QByteArray* TProfileModelDevice<TCodec>::AppliedBytes(int profile) const {
    const QByteArray* file = savedFiles.Held(ProfileFilePath(profile));
    const TDeviceHeld& device = deviceHeld[profile];
    if (file != nullptr && !device.held.isEmpty() && device.file == *file) {
        return &device.held;
    }
    return file;
}

template <typename TCodec> bool TProfileModelDevice<TCodec>::HasUnappliedEdits(int profile) const {
    const QByteArray* applied = AppliedBytes(profile);
    return applied == nullptr || TCodec::Encode(Profile(profile)) != *applied;
}

template <typename TCodec> bool TProfileModelDevice<TCodec>::HasUnappliedChanges() const {
    if (currentProfile < 0 || currentProfile >= PROFILE_COUNT || IsBeingRead()) {
        return false;
    }
    if (HasUnappliedEdits(currentProfile)) {
        return true;
    }
    // Saved, but the device that holds the profile did not take it (all of it) yet.
    return IsPresent() && currentProfile == startupProfile &&
           (!lastWriteOk || DeviceWriteUnfinished());
}

template <typename TCodec> void TProfileModelDevice<TCodec>::DropUnappliedChanges() {
    if (currentProfile < 0 || currentProfile >= PROFILE_COUNT || IsBeingRead()) {
        return;
    }
    LoadProfiles(currentProfile);
    // What the device changed itself stays: it holds it.
    const QByteArray* applied = AppliedBytes(currentProfile);
    if (applied == &deviceHeld[currentProfile].held) {
        auto held = std::make_unique<TRecord>();
        if (TCodec::Decode(*applied, *held)) {
            Profile(currentProfile) = *held;
            IdentifyBlocks(currentProfile);
        }
    }
    SyncGamePaths();
    PagesChanged(ALL_PAGE_PARTS);
}

template <typename TCodec> void TProfileModelDevice<TCodec>::SetFactoryProfile(int profile) {
    profile_files::ForProfiles(profile, [this](int p) {
        TCodec::SetFactory(Profile(p), p);
        profileRead[p] = true;
        IdentifyBlocks(p);
    });
}

template <typename TCodec> void TProfileModelDevice<TCodec>::IdentifyBlocks(int profile) {
    TCodec::Identify(Profile(profile));
}

template <typename TCodec> bool TProfileModelDevice<TCodec>::LoadMissingProfiles() {
    bool ok = true;
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        if (!profileRead[p]) {
            LoadProfiles(p);
            ok = ok && profileRead[p];
        }
    }
    return ok;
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
    return true;
}

template <typename TCodec> bool TProfileModelDevice<TCodec>::BeginDeviceWrite(int profile) {
    pendingProfile = profile >= 0 && profile < PROFILE_COUNT ? profile : startupProfile;
    TIniFile ini(ModelIniPath());
    if (!IniWriteInt(ini, QStringLiteral("Setting"), QStringLiteral("PendingProfile"),
                     pendingProfile, false)) {
        ++saveFailures;
        return false;
    }
    return true;
}

template <typename TCodec> bool TProfileModelDevice<TCodec>::EndDeviceWrite(bool ok) {
    if (!ok) {
        return true; // the next attach writes the device again
    }
    // ActiveProfile first: an end cut off in between leaves both, and the next attach writes
    // the same profile once more.
    TIniFile ini(ModelIniPath());
    if (!IniWriteInt(ini, QStringLiteral("Setting"), QStringLiteral("ActiveProfile"),
                     startupProfile, false) ||
        !ini.DeleteKey(QStringLiteral("Setting"), QStringLiteral("PendingProfile"))) {
        ++saveFailures;
        return false;
    }
    pendingProfile = -1;
    return true;
}

template <typename TCodec> bool TProfileModelDevice<TCodec>::HostProfileWins() {
    if (pendingProfile < 0) {
        return false;
    }
    startupProfile = pendingProfile;
    LoadProfiles(startupProfile);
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
