#pragma once

#include "device/LightingSettings.h"
#include "device/ProfileModelDevice.h"
#include "device/mouse/MouseImages.h"
#include "device/mouse/MouseProfile.h"

#include <array>
#include <memory>
#include <optional>

namespace kavix {

extern const TModelInfo kMouseModel;
extern template class TProfileModelDevice<TMouseProfileCodec>;

class TSystemSettings;
class TMacroStore;

// The gaming mouse. It holds one profile in its memory (a settings image and a button image);
// the class keeps five profiles in files and a mirror of what it believes the mouse holds, and
// writes only what differs from the mirror.
class TClassDevicePV21HK5 : public TProfileModelDevice<TMouseProfileCodec> {
public:
    explicit TClassDevicePV21HK5(const TDeviceContext& context);
    ~TClassDevicePV21HK5() override;

    // What a change touches on the pages (the pages redraw it).
    enum TPagePart : unsigned {
        PAGE_RATE = 1,
        PAGE_LIGHTING = 2,
        PAGE_DPI = 4,
        PAGE_DPI_CAPTIONS = 8,
        PAGE_ALL = 0xFF,
    };

    // --- class operations ---
    bool HasSmartKey() const override { return true; }
    void OnDetached() override;
    // The attach read: the start-up profile's file, the status and both images into the mirror
    // (the keyboard first ends a preview left over); then the memory is adopted or the host's
    // profile goes back in.
    std::vector<TCommandStep> BeginAttachRead() override;
    void EndAttachRead(bool read) override;
    bool ParseInputReport(uint8_t reportId, const uint8_t* data, uint16_t size) override;
    void ApplyProfile(int profile) override;
    void Activate(bool windowVisible) override;
    void OnMainWindowClose(bool exiting) override;
    void ApplySettings(bool byUser) override;
    void ResetProfile() override;
    QVariantMap DescribeProfile(int profile, const TGetText& text) override;
    TButtonEntry* GetButtonEntry(int index) override;
    char16_t* GetLaunchPath(int index) override;
    uint8_t* GetProfileRecord(int profile, char16_t** gamePath) override;
    uint8_t* GetSmartKeyData(int index) override;
    void PreviewLighting(const TLightingSetting* setting, bool keep, bool unused) override;

    // --- device commands ---
    // Command 3 for successive chunks of at most 59 bytes; false at the first failure.
    bool ReadMemory(uint16_t address, int count);
    // Command 5 (settings) or 4 (buttons) in chunks of at most 59 bytes.
    bool WriteMemory(uint16_t address, int count, const uint8_t* data, bool settings);
    // Loads the start-up profile, asks for the status and reads both images into the mirror.
    bool ReadDevice();
    // ReadDevice's commands; the first loads the start-up profile before it is sent.
    std::vector<TCommandStep> ReadSteps();
    // Takes valid memory into the start-up profile; false when the mouse needs the host's
    // profile written back (damaged or unidentified blocks).
    bool AdoptDevice();
    // Packs and saves the profiles, then writes the images that differ from the mirror (all with
    // force). makeStartup: the current profile becomes the one the mouse holds; otherwise the
    // start-up profile is written. True when every command went through.
    bool WriteDevice(bool makeStartup, bool force, bool saveProfiles = true);
    // Feature report 0x20: the current profile's settings shown live (marker 0 when closing).
    bool SendLiveSettings(bool closing, bool exiting);
    void ApplyPointerSettings(int profile);
    // Packs all five records and applies the current profile's pointer settings.
    void PackProfile() override;

    // --- state, for the pages and tests ---
    bool Writing() const { return writing; }
    bool DpiValuesKnown() const { return dpiValuesKnown; }
    const std::array<uint32_t, MouseReport::DPI_STEP_COUNT>& DpiValues() const { return dpiValues; }
    TSystemSettings& SystemSettings();
    TMacroStore& MacroStore();

protected:
    void TakeDesktopValues(int profile) override;

private:
    void ParseStatus(const uint8_t* data);
    // Shows the preview in the current profile's lighting fields, backing them up first.
    void ShowLightingPreview(const TLightingSetting& preview, bool keep);
    // Puts the backed-up lighting fields back into the profile they came from.
    void RestoreLightingBackup();
    // A device that goes or comes takes no part in a preview shown before: the profile gets its
    // own lighting back in the host and nothing is left to restore later.
    void DropLightingPreview();
    void ParseReadReply(const uint8_t* data);
    bool WriteImages(int profile, bool force);
    void ResetProfileNow();

    std::array<uint32_t, MouseReport::DPI_STEP_COUNT> dpiValues{};
    bool dpiValuesKnown = false;
    // A lighting preview changes the lighting fields of one profile; the backup holds that
    // profile's own settings image and which profile it is, and the preview shown.
    uint8_t lightingBackup[MouseMemory::SETTINGS_IMAGE_SIZE]{};
    bool hasLightingBackup = false;
    int lightingBackupProfile = 0;
    std::optional<TLightingSetting> shownPreview;
    bool writing = false; // a WriteDevice is in progress
    std::unique_ptr<TSystemSettings> ownSystemSettings;
    std::unique_ptr<TMacroStore> ownMacroStore;
};

} // namespace kavix
