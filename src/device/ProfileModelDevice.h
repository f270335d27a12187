#pragma once

#include "device/ModelDevice.h"
#include "device/ProfileFiles.h"
#include "device/SavedFiles.h"

#include <QString>
#include <array>
#include <memory>

namespace kavix {

// A model that keeps five profile records in files in config/ and a mirror of the one profile
// its memory holds. TCodec names the record (TRecord), the memory image (TImage) and the
// record's operations: Decode, Encode (a sealed copy), SetFactory and Pack.
//
// The files: a file that fails its checks is kept as its .corrupt copy and replaced by the
// factory profile; a file that cannot be read is said, its profile shows factory settings and
// the file is neither kept aside nor written until it reads again; every write is atomic, and a
// file that already holds the record is not written again. No profile file is written before
// it was read: a save that finds profiles not read yet reads them first, so that their files
// never get the factory records the class starts with. The function blocks of a record read
// from a file are identified as they are read, as those read from the device are.
//
// The model ini records which profile the device holds: ActiveProfile, once a write of it has
// gone through, and PendingProfile from the start of a device write until its end was
// answered. An attach (or a read-back) that finds PendingProfile does not take the device's
// memory: the device gets that profile as the host has it.
template <typename TCodec> class TProfileModelDevice : public TModelDevice, public TProfileFiles {
public:
    using TRecord = typename TCodec::TRecord;
    using TImage = typename TCodec::TImage;

    // Reads the model ini, fills the records with factory profiles and takes the device to hold
    // the start-up one.
    TProfileModelDevice(const TDeviceContext& context, const TModelInfo& info);

    // --- profiles (negative: all five for load/save/factory, current for the others) ---
    void LoadProfiles(int profile);
    bool SaveProfiles(int profile);
    bool ExportProfile(int profile, const QString& path);
    bool ImportProfile(int profile, const QString& path);
    void SetFactoryProfile(int profile);
    // Packs all five records.
    virtual void PackProfile();
    // The profile becomes the start-up profile; the model ini records it once the device holds
    // it (EndDeviceWrite). False for a profile that does not exist.
    bool SaveStartupProfile(int profile);
    // Before the first command of a write to the device that gives it `profile` (the start-up
    // profile when negative): PendingProfile in the model ini; false when it could not be saved,
    // and the write must not begin. The class keeps the mark either way, so that an attach in
    // this run gives the device the host's profile rather than taking the device's memory.
    bool BeginDeviceWrite(int profile = -1);
    // After the write: when every command went through, ActiveProfile in the model ini is the
    // start-up profile and PendingProfile goes; false when the ini could not be saved.
    bool EndDeviceWrite(bool ok);
    // A device write began and has not been seen to end (also in an earlier run).
    bool DeviceWriteUnfinished() const { return pendingProfile >= 0; }
    void SyncGamePaths();
    // Import: the file into the profile and the pages redrawn; export: the profile to the file.
    bool ExchangeProfileFile(bool import, int profile, const QString& path) override;
    void SwitchProfile(int profile, bool byUser) override;

    // TProfileFiles
    void LoadProfileFiles() override { LoadProfiles(-1); }
    bool SaveImportedProfile(int profile) override;
    bool LastWriteSucceeded() const override { return lastWriteOk; }
    int SaveFailures() const override { return saveFailures; }
    int DeviceWriteFailures() const override { return deviceWriteFailures; }

    // The record differs from what its file held when last read or written: edits that were
    // not applied (or a file changed by someone else since).
    bool HasUnsavedEdits(int profile) const {
        return !savedFiles.IsUnchanged(ProfileFilePath(profile), TCodec::Encode(Profile(profile)));
    }
    // The record differs from its file with the changes the device made itself since (its own
    // buttons, its status reports): edits the device does not hold yet.
    bool HasUnappliedEdits(int profile) const;
    bool HasUnappliedChanges() const override;
    void DropUnappliedChanges() override;
    TRecord& Profile(int profile) { return (*profiles)[profile]; }
    const TRecord& Profile(int profile) const { return (*profiles)[profile]; }
    const TImage& Mirror() const { return mirror; }

protected:
    // Every part of the pages, for PagesChanged.
    static constexpr unsigned ALL_PAGE_PARTS = 0xFF;
    // The pages redraw the parts named.
    virtual void PagesChanged(unsigned parts) {
        if (view != nullptr) {
            view->Changed(parts);
        }
    }
    // A profile made new because its file did not exist yet (a first start): the model takes
    // the desktop's values its profile carries, so that applying the profile changes nothing.
    virtual void TakeDesktopValues(int /*profile*/) {}
    // Right after the device's memory was read: when a write was unfinished, the profile that
    // write gave the device becomes the start-up profile, read from its file again (a status
    // report read meanwhile does not count), and true says that the device must get it.
    // False: the memory may be taken.
    bool HostProfileWins();
    // After the files were loaded. Without a device the device is taken to hold the start-up
    // profile. A bound device's mirror is what was read from it and written to it, which
    // reading the files does not change: after a failed write it still shows what the device
    // lacks, so that the next write sends it.
    void ProfilesLoaded() {
        if (Device() == nullptr) {
            MirrorStartupProfile();
        }
    }
    // The device changed the record's settings image itself (a press of its own buttons, which
    // a status report tells): the bytes that differ from `before` are on the device already,
    // so they go into what the record is compared with too. `seal` seals a record whose
    // settings image changed. The file keeps what it holds until the user applies.
    template <typename FSeal>
    void NoteDeviceSettings(int profile, const uint8_t* before, const FSeal& seal) {
        const QByteArray* file = savedFiles.Held(ProfileFilePath(profile));
        const QByteArray* applied = AppliedBytes(profile);
        auto base = std::make_unique<TRecord>();
        // Without a file to compare with the record counts as changed anyway.
        if (applied == nullptr || !TCodec::Decode(*applied, *base)) {
            return;
        }
        TCodec::Identify(*base);
        // Only what the device changed: a report that repeats an edit shown live on the device (a
        // preview) leaves that edit unapplied.
        const TRecord& record = Profile(profile);
        bool changed = false;
        for (size_t i = 0; i < sizeof base->settingsImage; ++i) {
            if (record.settingsImage[i] != before[i]) {
                base->settingsImage[i] = record.settingsImage[i];
                changed = true;
            }
        }
        if (changed) {
            seal(*base);
            deviceHeld[profile] = {*file, TCodec::Encode(*base)};
        }
    }
    // The mirror becomes the start-up profile's images.
    void MirrorStartupProfile();
    int ProfileOrCurrent(int profile) const { return profile < 0 ? currentProfile : profile; }
    // The end of a write to the device: whether every command went through.
    bool NoteDeviceWrite(bool ok) {
        lastWriteOk = ok;
        deviceWriteFailures += ok ? 0 : 1;
        return ok;
    }

    TImage mirror{};
    bool lastWriteOk = true;

private:
    // Reads the profiles whose files were not read yet; false when one could not be read.
    bool LoadMissingProfiles();
    // The record's function blocks get their codes, and the record its checksum.
    void IdentifyBlocks(int profile);

    std::unique_ptr<std::array<TRecord, PROFILE_COUNT>> profiles;
    // The record holds what its file holds, or what the user made of it since: it may be saved.
    std::array<bool, PROFILE_COUNT> profileRead{};
    // The profile a device write is giving the device, from the model ini; -1: none.
    int pendingProfile = -1;
    TSavedFiles savedFiles; // what the profile files held when last read or written
    // A file's bytes with the changes the device made itself since they were read or written;
    // valid while the file still holds `file`.
    struct TDeviceHeld {
        QByteArray file;
        QByteArray held;
    };
    std::array<TDeviceHeld, PROFILE_COUNT> deviceHeld;
    // What a record without unapplied edits would encode to; null when its file is unknown.
    const QByteArray* AppliedBytes(int profile) const;
    // Files that could not be read when last loaded: never written over until they read again.
    std::array<bool, PROFILE_COUNT> unreadableFiles{};
    int saveFailures = 0;
    int deviceWriteFailures = 0;
};

} // namespace kavix
