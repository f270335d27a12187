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
// file that already holds the record is not written again. The model ini's ActiveProfile is the
// start-up profile.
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
    // Records the start-up profile in the model ini; false when the ini could not be saved.
    bool SaveStartupProfile(int profile);
    void SyncGamePaths();
    // Import: the file into the profile and the pages redrawn; export: the profile to the file.
    bool ExchangeProfileFile(bool import, int profile, const QString& path) override;
    void SwitchProfile(int profile, bool byUser) override;

    // TProfileFiles
    void LoadProfileFiles() override { LoadProfiles(-1); }
    bool SaveProfileFile(int profile) override;
    bool LastWriteSucceeded() const override { return lastWriteOk; }
    int SaveFailures() const override { return saveFailures; }
    int DeviceWriteFailures() const override { return deviceWriteFailures; }

    TRecord& Profile(int profile) { return (*profiles)[profile]; }
    const TRecord& Profile(int profile) const { return (*profiles)[profile]; }
    const TImage& Mirror() const { return mirror; }

protected:
    // Every part of the pages, for PagesChanged.
    static constexpr unsigned ALL_PAGE_PARTS = 0xFF;
    // The pages redraw the parts named.
    virtual void PagesChanged(unsigned parts) = 0;
    // After the files were loaded. Without a device the device is taken to hold the start-up
    // profile. A bound device's mirror is what was read from it and written to it, which
    // reading the files does not change: after a failed write it still shows what the device
    // lacks, so that the next write sends it.
    void ProfilesLoaded() {
        if (Device() == nullptr) {
            MirrorStartupProfile();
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
    std::unique_ptr<std::array<TRecord, PROFILE_COUNT>> profiles;
    TSavedFiles savedFiles; // what the profile files held when last read or written
    // Files that could not be read when last loaded: never written over until they read again.
    std::array<bool, PROFILE_COUNT> unreadableFiles{};
    int saveFailures = 0;
    int deviceWriteFailures = 0;
};

} // namespace kavix
