// What the mouse shows without a write (the live settings report, lighting previews), profile
// selection, and the desktop's pointer settings of a profile.
#include "device/LightingSettings.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "util/SystemSettings.h"

#include <algorithm>
#include <cstring>

namespace kavix {
namespace {

// Pointer settings a profile may carry; values outside are left to the desktop.
constexpr int POINTER_SPEED_MIN = 1;
constexpr int POINTER_SPEED_MAX = 20;
constexpr int DOUBLE_CLICK_MIN_MS = 200;
constexpr int DOUBLE_CLICK_MAX_MS = 900;
constexpr int WHEEL_LINES_MIN = 1;
constexpr int WHEEL_LINES_MAX = 11;
constexpr int WHEEL_FULL_PAGE = -1;

// Preview effects (steady, breathing, blink) as the mouse numbers them.
constexpr uint8_t PREVIEW_EFFECTS[] = {
    MouseSettings::EFFECT_STEADY, MouseSettings::EFFECT_BREATHING, MouseSettings::EFFECT_BLINK};

// The fields of the settings block a lighting preview changes: offset and size.
struct TSettingsField {
    int offset;
    int size;
};
constexpr TSettingsField LIGHTING_FIELDS[] = {
    {MouseSettings::LIGHTING, 1},     {MouseSettings::SPEED, 1},
    {MouseSettings::BRIGHTNESS, 1},   {MouseSettings::LOGO_COLOUR, 3},
    {MouseSettings::WHEEL_COLOUR, 3},
};

} // namespace

bool TClassDevicePV21HK5::SendLiveSettings(bool closing, bool exiting) {
    uint8_t report[MouseReport::LIVE_SETTINGS_SIZE];
    std::memcpy(report, Profile(currentProfile).settingsImage, MouseSettings::SIZE);
    if (report[MouseSettings::BRIGHTNESS] == MouseSettings::BRIGHTNESS_NOT_SHOWN) {
        report[MouseSettings::BRIGHTNESS] = MouseSettings::BRIGHTNESS_SHOWN_INSTEAD;
    }
    WriteLe16(report + MouseSettings::SIZE,
              closing || exiting ? MouseReport::LIVE_END_MARKER : MouseReport::LIVE_PREVIEW_MARKER);
    return SendFeature(MouseReport::LIVE_SETTINGS_ID, report, sizeof report);
}

void TClassDevicePV21HK5::ApplyProfile(int) {
    // A preview running on the profile left behind moves to the one now shown; the profile
    // left behind gets its own lighting back.
    if (hasLightingBackup && lightingBackupProfile != currentProfile) {
        RestoreLightingBackup();
        if (shownPreview) {
            ShowLightingPreview(*shownPreview, false);
        }
    }
    // Selecting a profile only shows it; the mouse's memory is written on apply. A mouse not
    // read yet shows what it holds.
    PagesChanged(PAGE_ALL);
    if (!IsBeingRead()) {
        SendLiveSettings(false, false);
    }
}

void TClassDevicePV21HK5::Activate(bool) {
    if ((!IsDemo() && !IsPresent()) || IsBeingRead()) {
        return;
    }
    LoadProfiles(-1);
    SendCommand(MouseCommand::STATUS, 0, nullptr, 0);
    SelectProfile(startupProfile);
}

void TClassDevicePV21HK5::OnMainWindowClose(bool exiting) {
    if (IsBeingRead()) {
        return; // nothing was shown on it
    }
    SendLiveSettings(true, exiting);
}

void TClassDevicePV21HK5::PreviewLighting(const TLightingSetting* preview, bool keep, bool) {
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
    SendLiveSettings(false, false);
}

void TClassDevicePV21HK5::ShowLightingPreview(const TLightingSetting& preview, bool keep) {
    using namespace MouseSettings;
    uint8_t* settings = Profile(currentProfile).settingsImage;
    if (!hasLightingBackup && !keep) {
        std::memcpy(lightingBackup, settings, sizeof lightingBackup);
        hasLightingBackup = true;
        lightingBackupProfile = currentProfile;
    }
    const uint8_t* own = hasLightingBackup ? lightingBackup : settings;
    const uint8_t colour[3] = {static_cast<uint8_t>(preview.colour & 0xFF),
                               static_cast<uint8_t>((preview.colour >> 8) & 0xFF),
                               static_cast<uint8_t>((preview.colour >> 16) & 0xFF)};
    uint8_t logo[3];
    uint8_t wheel[3];
    std::memcpy(logo, preview.rgbMode ? own + LOGO_COLOUR : colour, 3);
    std::memcpy(wheel, preview.rgbMode ? own + WHEEL_COLOUR : colour, 3);
    std::memcpy(settings + LOGO_COLOUR, logo, 3);
    std::memcpy(settings + WHEEL_COLOUR, wheel, 3);
    const uint8_t effect = preview.effect < std::size(PREVIEW_EFFECTS)
                               ? PREVIEW_EFFECTS[preview.effect]
                               : (settings[LIGHTING] & LIGHTING_EFFECT_MASK);
    settings[LIGHTING] = static_cast<uint8_t>(effect | (preview.rgbMode ? LIGHTING_RGB : 0));
    settings[SPEED] = static_cast<uint8_t>(preview.speed + 1);
    settings[BRIGHTNESS] = preview.brightness;
    if (keep) {
        // The preview becomes the profile's own lighting.
        hasLightingBackup = false;
        shownPreview.reset();
    } else {
        shownPreview = preview;
    }
}

void TClassDevicePV21HK5::RestoreLightingBackup() {
    using namespace MouseSettings;
    // Only what a preview changes goes back: the mouse's own buttons may have changed the DPI
    // level or the polling rate meanwhile, and those changes stay.
    uint8_t* settings = Profile(lightingBackupProfile).settingsImage;
    for (const auto& [offset, size] : LIGHTING_FIELDS) {
        std::memcpy(settings + offset, lightingBackup + offset, size);
    }
    hasLightingBackup = false;
    if (lightingBackupProfile == currentProfile) {
        PagesChanged(PAGE_LIGHTING);
    }
}

void TClassDevicePV21HK5::TakeDesktopValues(int profile) {
    TSystemSettings& system = SystemSettings();
    if (!system.ReadsTheDesktop() || profile < 0 || profile >= PROFILE_COUNT) {
        return;
    }
    system.SetPointerDevice(vendorId, productId, inputName.toStdString());
    // Values the desktop cannot tell keep the factory's; a value beyond what a profile holds
    // is taken as the nearest one it holds (a profile file beyond them is damaged).
    TMouseProfileRecord& record = Profile(profile);
    bool acceleration = false;
    if (system.GetAcceleration(acceleration)) {
        record.pointerPrecision = acceleration ? 1 : 0;
    }
    int value = 0;
    if (system.GetPointerSpeed(value)) {
        value = std::clamp(value, POINTER_SPEED_MIN, POINTER_SPEED_MAX);
        WriteLe32(record.pointerSpeed, static_cast<uint32_t>(value));
    }
    if (system.GetDoubleClickTime(value)) {
        value = std::clamp(value, DOUBLE_CLICK_MIN_MS, DOUBLE_CLICK_MAX_MS);
        WriteLe32(record.doubleClickTime, static_cast<uint32_t>(value));
    }
    if (system.GetWheelLines(value)) {
        record.wheelFullPage = value == WHEEL_FULL_PAGE ? 1 : 0;
        if (value != WHEEL_FULL_PAGE) {
            value = std::clamp(value, WHEEL_LINES_MIN, WHEEL_LINES_MAX);
            WriteLe32(record.wheelLines, static_cast<uint32_t>(value));
        }
    }
}

void TClassDevicePV21HK5::DropLightingPreview() {
    shownPreview.reset();
    if (hasLightingBackup) {
        RestoreLightingBackup();
    }
}

void TClassDevicePV21HK5::ApplyPointerSettings(int profile) {
    // A mouse this user may not open is shown on its stored profiles, which it cannot have been
    // read into: they stay off the desktop.
    if (profile < 0 || profile >= PROFILE_COUNT || IsAccessDenied()) {
        return;
    }
    const TMouseProfileRecord& record = Profile(profile);
    TSystemSettings& system = SystemSettings();
    system.SetPointerDevice(vendorId, productId, inputName.toStdString());

    const bool precision = record.pointerPrecision != 0;
    bool acceleration = false;
    if (system.GetAcceleration(acceleration) && acceleration != precision) {
        system.SetAcceleration(precision);
    }

    const int speed = record.PointerSpeed();
    int currentSpeed = 0;
    if (speed >= POINTER_SPEED_MIN && speed <= POINTER_SPEED_MAX &&
        system.GetPointerSpeed(currentSpeed) && currentSpeed != speed) {
        system.SetPointerSpeed(speed);
    }

    const int doubleClick = record.DoubleClickTime();
    int currentDoubleClick = 0;
    if (doubleClick >= DOUBLE_CLICK_MIN_MS && doubleClick <= DOUBLE_CLICK_MAX_MS &&
        system.GetDoubleClickTime(currentDoubleClick) && currentDoubleClick != doubleClick) {
        system.SetDoubleClickTime(doubleClick);
    }

    const int lines = record.WheelLines();
    int currentLines = 0;
    if (lines >= WHEEL_LINES_MIN && lines <= WHEEL_LINES_MAX) {
        const int wanted = record.wheelFullPage != 0 ? WHEEL_FULL_PAGE : lines;
        if (system.GetWheelLines(currentLines) && currentLines != wanted) {
            system.SetWheelLines(wanted);
        }
    }
}

} // namespace kavix
