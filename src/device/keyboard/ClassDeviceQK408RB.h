#pragma once

#include "device/LightingSettings.h"
#include "device/ProfileModelDevice.h"
#include "device/keyboard/KeyboardImages.h"
#include "device/keyboard/KeyboardProfile.h"

#include <array>
#include <memory>
#include <optional>

class QTimer;

namespace kavix {

extern const TModelInfo kKeyboardModel;
extern template class TProfileModelDevice<TKeyboardProfileCodec>;

class TSystemSettings;
class TMacroStore;

// The gaming keyboard. Like the mouse it holds one profile in its memory (a settings image and
// a button image of fifteen G-key blocks) while the class keeps five profiles in files and a
// mirror of the keyboard's memory. Lighting and polling changes are shown on the keyboard with
// the preview commands; the keyboard tells when it changed its memory itself.
class TClassDeviceQK408RB : public TProfileModelDevice<TKeyboardProfileCodec> {
public:
    explicit TClassDeviceQK408RB(const TDeviceContext& context);
    ~TClassDeviceQK408RB() override;

    // What a change touches on the pages (the pages redraw it).
    enum TPagePart : unsigned {
        PAGE_KEYS = 1,
        PAGE_LIGHTING = 2,
        PAGE_SENSITIVITY = 4,
        PAGE_ALL = 0xFF,
    };

    static constexpr int PREVIEW_RETRY_MS = 100;
    static constexpr int REREAD_DELAY_MS = 200;

    // --- class operations ---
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
    bool HasAttachWorkLeft() const override { return repairDue && IsPresent(); }
    void RunAttachWorkLeft() override;
    QVariantMap DescribeProfile(int profile, const TGetText& text) override;
    // G key g (0-4) on the layer the BUTTON page highlights.
    TButtonEntry* GetButtonEntry(int g) override;
    // The user clicked M1-M3 (0-2) on the BUTTON page: the G keys of that layer are edited,
    // until the keyboard reports another layer of its own (its M keys).
    void SelectMacroGroup(int group) override;
    char16_t* GetLaunchPath(int index) override; // none: the G keys play macros
    uint8_t* GetProfileRecord(int profile, char16_t** gamePath) override;
    void PreviewLighting(const TLightingSetting* setting, bool keep, bool unused) override;

    // --- device commands ---
    // Every command goes through here; 0x22 gets its two data bytes when none are given.
    bool Command(uint8_t command, uint16_t parameter = 0, const uint8_t* data = nullptr,
                 int length = 0);
    // Command 3 for successive chunks of at most 59 bytes; false at the first failure.
    bool ReadMemory(uint16_t address, int count);
    // Command 5 (settings) or 4 (buttons) in chunks of at most 59 bytes.
    bool WriteMemory(uint16_t address, int count, const uint8_t* data, bool settings);
    // Loads the start-up profile, asks for the status and reads both images into the mirror.
    bool ReadDevice();
    // ReadDevice's commands; the first loads the start-up profile before it is sent.
    std::vector<TCommandStep> ReadSteps();
    // Takes valid memory into the start-up profile; false when the keyboard needs the host's
    // profile written back.
    bool AdoptDevice();
    // Packs and saves the profiles and writes the profile the keyboard holds: the settings image
    // always, the key blocks that differ from the mirror (all with force). makeStartup: the
    // current profile becomes that profile. A write asked for inside another one's waits is
    // refused. True when every command went through.
    bool WriteDevice(bool makeStartup, bool force, bool saveProfiles = true);
    // Shows the current profile's settings on the keyboard without storing them; retried after
    // 100 ms while another command runs.
    void Preview();
    // Leaves a running preview; unless exiting, reads the keyboard back, once no command runs.
    void EndPreview(bool exiting);
    // The profile's repeat delay and rate to the desktop; with save they are kept and become
    // the applied values that a hidden window puts back.
    void ApplyRepeatSettings(int profile, bool save);
    // The timers' work: the preview retry and the re-read after the keyboard changed its memory.
    void PreviewRetryDue();
    void RereadDue();
    const QTimer& PreviewRetryTimer() const { return *previewRetryTimer; }
    const QTimer& RereadTimer() const { return *rereadTimer; }

    // --- state, for the pages and tests ---
    bool Writing() const { return writing; }
    int WriteNesting() const { return writeNesting; }
    bool PreviewActive() const { return previewActive; }
    int AppliedRepeatDelay() const { return appliedRepeatDelay; }
    int AppliedRepeatRate() const { return appliedRepeatRate; }
    // The layer (0-2) the BUTTON page highlights and edits: the one chosen there, else the one
    // the current profile shows; 3 or more when the record holds no valid one.
    int MacroLayer() const;
    TSystemSettings& SystemSettings();
    TMacroStore& MacroStore();

    // Suppresses the keyboard's preview while it reloads a profile.
    bool reloading = false;

protected:
    void TakeDesktopValues(int profile) override;

private:
    void ParseStatus(const uint8_t* data);
    void ParseReadReply(const uint8_t* data);
    bool WindowVisible() const;
    // Reads the keyboard and writes the host's profile back when its memory cannot be taken.
    void ReadBack();
    void RedrawAll();
    void ResetProfileNow();
    // Sends 0x23; unless exiting, with the window busy, and reads the keyboard back.
    void LeavePreview(bool exiting);
    void ShowLightingPreview(const TLightingSetting& preview, bool keep);
    void RestoreLightingBackup();
    // A keyboard that goes or comes takes no part in a preview shown before: the profile gets
    // its own lighting back in the host and nothing is left to restore later.
    void DropLightingPreview();

    int writeNesting = 0;
    // The layer chosen on the BUTTON page; -1 to show the keyboard's own.
    int chosenLayer = -1;
    int chosenLayerProfile = -1; // the profile shown when chosenLayer was clicked
    bool settingsChangedDuringWrite = false;
    bool previewActive = false;
    // A preview began on the keyboard since it was last left with 0x23; a write ends what the
    // preview shows, but a program that ends still leaves the preview explicitly.
    bool previewBegun = false;
    int appliedRepeatDelay = -1;
    int appliedRepeatRate = -1;
    // A repeat value was set without saving since the last save: live, not kept.
    bool delayTriedOut = false;
    bool rateTriedOut = false;
    // A lighting preview changes the lighting fields of one profile; the backup holds that
    // profile's own settings image and which profile it is, and the preview shown.
    uint8_t lightingBackup[KeyboardMemory::SETTINGS_IMAGE_SIZE]{};
    bool hasLightingBackup = false;
    int lightingBackupProfile = 0;
    std::optional<TLightingSetting> shownPreview;
    bool writing = false;
    // The keyboard was read but needs the host's profile written back; with a window the write
    // waits until the window has opened (RunAttachWorkLeft), and any write does it.
    bool repairDue = false;
    std::unique_ptr<QTimer> previewRetryTimer;
    std::unique_ptr<QTimer> rereadTimer;
    std::unique_ptr<TSystemSettings> ownSystemSettings;
    std::unique_ptr<TMacroStore> ownMacroStore;
};

} // namespace kavix
