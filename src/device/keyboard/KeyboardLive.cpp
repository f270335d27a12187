// What the keyboard shows without a write (previews, lighting previews), the re-read after the
// keyboard changed its memory, profile selection and the desktop's repeat settings.
#include "device/LightingSettings.h"
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "util/SystemSettings.h"

#include <QTimer>
#include <algorithm>
#include <cstring>
#include <memory>

namespace kavix {
namespace {

// Preview effects (steady, breathing, blink) as the keyboard numbers them.
constexpr uint8_t PREVIEW_EFFECTS[] = {KeyboardSettings::EFFECT_STEADY,
                                       KeyboardSettings::EFFECT_BREATHING,
                                       KeyboardSettings::EFFECT_BLINK};

// The fields of the settings block a lighting preview changes besides the selected colour set.
constexpr int LIGHTING_FIELDS[] = {KeyboardSettings::EFFECT, KeyboardSettings::SPEED,
                                   KeyboardSettings::BRIGHTNESS, KeyboardSettings::RGB};

int ColourSetOf(const uint8_t* settings) {
    return std::min<int>(settings[KeyboardSettings::COLOUR_SET],
                         KeyboardSettings::COLOUR_SET_COUNT - 1);
}

} // namespace

void TClassDeviceQK408RB::Preview() {
    if (IsBeingRead()) {
        return; // the keyboard shows what it holds until it was read
    }
    if (busy || writing) {
        previewRetryTimer->start();
        return;
    }
    if (!IsPresent()) {
        return;
    }
    if (Command(KeyboardCommand::BEGIN_PREVIEW)) {
        previewBegun = true;
        WriteMemory(KeyboardMemory::SETTINGS_ADDRESS, KeyboardMemory::SETTINGS_IMAGE_SIZE,
                    Profile(currentProfile).settingsImage, true);
        Command(KeyboardCommand::END_PREVIEW_DATA);
        previewActive = true;
    }
}

void TClassDeviceQK408RB::PreviewRetryDue() {
    Preview();
}

void TClassDeviceQK408RB::EndPreview(bool exiting) {
    previewRetryTimer->stop();
    if (!previewActive && !(exiting && previewBegun)) {
        return;
    }
    if (exiting) {
        // No later turn of the event loop: the keyboard leaves the preview now.
        LeavePreview(true);
        return;
    }
    RunOutsideTransfer([this] {
        if (previewActive) {
            LeavePreview(false);
        }
    });
}

void TClassDeviceQK408RB::LeavePreview(bool exiting) {
    if (!exiting && host != nullptr) {
        host->BeginBusy();
    }
    if (Command(KeyboardCommand::LEAVE_PREVIEW)) {
        previewActive = false;
        previewBegun = false;
        if (!exiting) {
            ReadBack();
        }
    }
    if (!exiting && host != nullptr) {
        host->EndBusy();
    }
}

void TClassDeviceQK408RB::RereadDue() {
    // A keyboard bound and not read yet is read by its attach first, which ends a preview left
    // over before anything is read; the change is read once that read has ended.
    if (busy || writing || IsBeingRead()) {
        rereadTimer->start();
        return;
    }
    // The read-back reloads the start-up profile from its file and takes the keyboard's memory
    // into it: edits the window shows and has not applied are kept aside and put back, and
    // shown on the keyboard again. APPLY then writes them; CANCEL reloads the file, which now
    // holds what the keyboard holds.
    std::unique_ptr<TKeyboardProfileRecord> onScreen;
    if (WindowVisible() && HasUnsavedEdits(currentProfile)) {
        onScreen = std::make_unique<TKeyboardProfileRecord>(Profile(currentProfile));
    }
    // A write that puts the start-up profile back ends the preview; the profile on screen is
    // shown on the keyboard again.
    const bool previewed = previewActive;
    ReadBack();
    if (onScreen) {
        Profile(currentProfile) = *onScreen;
    }
    RedrawAll();
    if (onScreen ||
        (previewed && !previewActive && currentProfile != startupProfile && WindowVisible())) {
        Preview();
    }
}

void TClassDeviceQK408RB::ApplyRepeatSettings(int profile, bool save) {
    // A keyboard this user may not open is shown on its stored profiles, which it cannot have
    // been read into: they stay off the desktop.
    if (profile < 0 || profile >= PROFILE_COUNT || IsAccessDenied()) {
        return;
    }
    const TKeyboardProfileRecord& record = Profile(profile);
    const int delay = std::clamp<int>(record.RepeatDelay(), 0, KeyboardRepeat::DELAY_MAX);
    const int rate = std::clamp<int>(record.RepeatRate(), 0, KeyboardRepeat::RATE_MAX);
    TSystemSettings& system = SystemSettings();
    // A value that is the desktop's already is not written again. A value tried out without
    // saving may be in force without being kept: saving it is then written all the same.
    int current = 0;
    if (!system.GetRepeatDelay(current) || current != delay || (save && delayTriedOut)) {
        system.SetRepeatDelay(delay, save);
        delayTriedOut = !save;
    }
    if (!system.GetRepeatRate(current) || current != rate || (save && rateTriedOut)) {
        system.SetRepeatRate(rate, save);
        rateTriedOut = !save;
    }
    if (save) {
        appliedRepeatDelay = delay;
        appliedRepeatRate = rate;
    }
}

void TClassDeviceQK408RB::TakeDesktopValues(int profile) {
    TSystemSettings& system = SystemSettings();
    if (!system.ReadsTheDesktop() || profile < 0 || profile >= PROFILE_COUNT) {
        return;
    }
    TKeyboardProfileRecord& record = Profile(profile);
    int value = 0;
    if (system.GetRepeatDelay(value)) {
        record.SetRepeatDelay(std::clamp(value, 0, static_cast<int>(KeyboardRepeat::DELAY_MAX)));
    }
    if (system.GetRepeatRate(value)) {
        record.SetRepeatRate(std::clamp(value, 0, static_cast<int>(KeyboardRepeat::RATE_MAX)));
    }
}

void TClassDeviceQK408RB::RedrawAll() {
    PagesChanged(PAGE_ALL);
    ApplyRepeatSettings(currentProfile, false);
}

void TClassDeviceQK408RB::ApplyProfile(int) {
    // A layer clicked on the page was chosen for the profile shown then: another profile shows
    // the layer its own settings choose.
    if (chosenLayerProfile != currentProfile) {
        chosenLayer = -1;
    }
    // A preview running on the profile left behind moves to the one now shown; the profile
    // left behind gets its own lighting back.
    if (hasLightingBackup && lightingBackupProfile != currentProfile) {
        RestoreLightingBackup();
        if (shownPreview) {
            ShowLightingPreview(*shownPreview, false);
        }
    }
    RedrawAll();
    if (!reloading) {
        Preview();
    }
}

void TClassDeviceQK408RB::Activate(bool) {
    if ((!IsDemo() && !IsPresent()) || IsBeingRead()) {
        return;
    }
    SelectProfile(startupProfile);
    Command(KeyboardCommand::STATUS);
}

void TClassDeviceQK408RB::OnMainWindowClose(bool exiting) {
    // Repeat values only tried out give way to the last saved ones.
    if (appliedRepeatDelay >= 0 && appliedRepeatRate >= 0) {
        SystemSettings().SetRepeatDelay(appliedRepeatDelay, false);
        SystemSettings().SetRepeatRate(appliedRepeatRate, false);
        delayTriedOut = false;
        rateTriedOut = false;
    }
    if (!exiting) {
        // Edits that were not applied are dropped.
        LoadProfiles(-1);
        reloading = true;
        SelectProfile(startupProfile);
        reloading = false;
    }
    EndPreview(exiting);
}

void TClassDeviceQK408RB::PreviewLighting(const TLightingSetting* preview, bool keep, bool) {
    if (IsBeingRead()) {
        return;
    }
    if (preview == nullptr) {
        shownPreview.reset();
        if (!hasLightingBackup) {
            return;
        }
        RestoreLightingBackup();
    } else {
        // A backup of another profile (the preview began before a profile change) goes home
        // before the current profile is touched.
        if (hasLightingBackup && lightingBackupProfile != currentProfile) {
            RestoreLightingBackup();
        }
        ShowLightingPreview(*preview, keep);
    }
    PagesChanged(PAGE_LIGHTING);
    Preview();
}

void TClassDeviceQK408RB::ShowLightingPreview(const TLightingSetting& preview, bool keep) {
    using namespace KeyboardSettings;
    TKeyboardProfileRecord& record = Profile(currentProfile);
    uint8_t* settings = record.settingsImage;
    if (!hasLightingBackup && !keep) {
        std::memcpy(lightingBackup, settings, sizeof lightingBackup);
        hasLightingBackup = true;
        lightingBackupProfile = currentProfile;
    }
    const uint8_t* own = hasLightingBackup ? lightingBackup : settings;
    const int set = ColourSetOf(own);
    uint8_t* colour = settings + COLOURS + 3 * set;
    if (preview.rgbMode != 0) {
        std::memcpy(colour, own + COLOURS + 3 * set, 3);
    } else {
        colour[0] = static_cast<uint8_t>(preview.colour & 0xFF);
        colour[1] = static_cast<uint8_t>((preview.colour >> 8) & 0xFF);
        colour[2] = static_cast<uint8_t>((preview.colour >> 16) & 0xFF);
    }
    if (preview.effect < std::size(PREVIEW_EFFECTS)) {
        settings[EFFECT] = PREVIEW_EFFECTS[preview.effect];
    }
    settings[SPEED] = std::min(preview.speed, SPEED_MAX);
    settings[BRIGHTNESS] = std::min(preview.brightness, BRIGHTNESS_MAX);
    settings[RGB] = preview.rgbMode != 0 ? 1 : 0;
    SealKeyboardSettings(settings);
    record.Seal();
    if (keep) {
        // The preview becomes the profile's own lighting.
        hasLightingBackup = false;
        shownPreview.reset();
    } else {
        shownPreview = preview;
    }
}

void TClassDeviceQK408RB::RestoreLightingBackup() {
    using namespace KeyboardSettings;
    // Only what a preview changes goes back: the keyboard may have changed its layer or the
    // user the polling rate meanwhile, and those changes stay.
    TKeyboardProfileRecord& record = Profile(lightingBackupProfile);
    uint8_t* settings = record.settingsImage;
    for (const int offset : LIGHTING_FIELDS) {
        settings[offset] = lightingBackup[offset];
    }
    const int set = ColourSetOf(lightingBackup);
    std::memcpy(settings + COLOURS + 3 * set, lightingBackup + COLOURS + 3 * set, 3);
    SealKeyboardSettings(settings);
    record.Seal();
    hasLightingBackup = false;
    if (lightingBackupProfile == currentProfile) {
        PagesChanged(PAGE_LIGHTING);
    }
}

void TClassDeviceQK408RB::DropLightingPreview() {
    shownPreview.reset();
    if (hasLightingBackup) {
        RestoreLightingBackup();
    }
}

} // namespace kavix
