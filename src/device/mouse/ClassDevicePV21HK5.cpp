#include "device/mouse/ClassDevicePV21HK5.h"

#include "macro/MacroStore.h"
#include "util/SystemSettings.h"

#include <cstring>

namespace kavix {

// The designated initialisers have to stay in the order in which TModelInfo declares its members,
// or this does not compile.
const TModelInfo kMouseModel = {
    .modelCode = "PV21HK5",
    .usagePage = 0xFF32,
    .usage = 0xFF32,
    .reportLength = 64,
    .outputReportId = 4,
    .inputReportId = 4,
    .keepAliveReportId = 0x3F,
    .nameStringIndex = 127, // "GAMING MOUSE"
    .kindMask = 2,
    .minFirmwareVersion = 1,
    .maxFirmwareVersion = 0x9999,
    .firmwareUpdateMethod = 2, // through the device itself
    .bootloaderName = nullptr,
};

TClassDevicePV21HK5::TClassDevicePV21HK5(const TDeviceContext& context)
    : TProfileModelDevice(context, kMouseModel) {}

TClassDevicePV21HK5::~TClassDevicePV21HK5() = default;

TSystemSettings& TClassDevicePV21HK5::SystemSettings() {
    // The context is asked on each call and takes precedence. The fallback lives as long as the
    // device, so the returned reference must not outlive it.
    if (Context().systemSettings != nullptr) {
        return *Context().systemSettings;
    }
    if (!ownSystemSettings) {
        ownSystemSettings = std::make_unique<TMemorySystemSettings>();
    }
    return *ownSystemSettings;
}

TMacroStore& TClassDevicePV21HK5::MacroStore() {
    if (Context().macroStore != nullptr) {
        return *Context().macroStore;
    }
    if (!ownMacroStore) {
        ownMacroStore = std::make_unique<TMacroStore>(Context().ConfigFolder());
    }
    return *ownMacroStore;
}

// The pointer leads into the profile that is current at the time of the call. It does not follow a
// later change of profile, so callers should fetch it anew.
TButtonEntry* TClassDevicePV21HK5::GetButtonEntry(int index) {
    if (index < 0 || index >= TMouseProfileRecord::ENTRY_COUNT) {
        return nullptr;
    }
    return &Profile(currentProfile).Entry(index);
}

char16_t* TClassDevicePV21HK5::GetLaunchPath(int index) {
    if (index < 0 || index >= TMouseProfileRecord::ENTRY_COUNT) {
        return nullptr;
    }
    return Profile(currentProfile).launchPaths[index];
}

uint8_t* TClassDevicePV21HK5::GetProfileRecord(int profile, char16_t** gamePath) {
    // Only the upper bound is tested afterwards, so ProfileOrCurrent has to turn a negative number
    // into a usable one.
    profile = ProfileOrCurrent(profile);
    if (profile >= PROFILE_COUNT) {
        if (gamePath != nullptr) {
            *gamePath = nullptr;
        }
        return nullptr;
    }
    TMouseProfileRecord& record = Profile(profile);
    if (gamePath != nullptr) {
        *gamePath = record.gamePath;
    }
    return record.Bytes();
}

// The index decides only between null and a pointer: the data is held once per profile, so every
// valid index gets the same address.
uint8_t* TClassDevicePV21HK5::GetSmartKeyData(int index) {
    if (index < 0 || index >= TMouseProfileRecord::ENTRY_COUNT) {
        return nullptr;
    }
    return Profile(currentProfile).settingsImage + MouseSettings::SMART_KEY_DELAY;
}

void TClassDevicePV21HK5::OnDetached() {
    dpiValuesKnown = false;
    DropLightingPreview();
}

bool TClassDevicePV21HK5::ParseInputReport(uint8_t reportId, const uint8_t* data, uint16_t size) {
    // The parsers read at fixed offsets without looking at the size, so reports that are foreign
    // or too short must be turned away here. An own report with an unhandled code still counts as
    // taken.
    if (!IsOwnReport(reportId, size)) {
        return false;
    }
    switch (data[MouseReport::CODE]) {
    case MouseCommand::STATUS:
        ParseStatus(data);
        break;
    case MouseCommand::READ:
        ParseReadReply(data);
        break;
    default:
        break;
    }
    return true;
}

void TClassDevicePV21HK5::ParseStatus(const uint8_t* data) {
    using namespace MouseSettings;
    // The mouse holds the start-up profile; a press of its own buttons changes it there.
    uint8_t* settings = Profile(startupProfile).settingsImage;
    uint8_t before[sizeof TMouseProfileRecord::settingsImage];
    std::memcpy(before, settings, sizeof before);
    // Values the pages do not offer are not taken: the profile's file could not hold them.
    if (data[MouseReport::STATUS_LIGHTING_VALID] != 0 &&
        (data[MouseReport::STATUS_LIGHTING] & LIGHTING_EFFECT_MASK) <= EFFECT_STEADY) {
        settings[LIGHTING] = data[MouseReport::STATUS_LIGHTING];
    }
    unsigned parts = PAGE_RATE | PAGE_LIGHTING | PAGE_DPI;
    if (!dpiValuesKnown) {
        for (int i = 0; i < MouseReport::DPI_STEP_COUNT; ++i) {
            dpiValues[i] = ReadLe16(data + MouseReport::STATUS_DPI_VALUES + 2 * i);
        }
        dpiValuesKnown = true;
        parts |= PAGE_DPI_CAPTIONS;
    }
    if (IsPollingCode(data[MouseReport::STATUS_POLLING])) {
        settings[POLLING] = data[MouseReport::STATUS_POLLING];
    }
    if (data[MouseReport::STATUS_DPI_LEVEL] < LEVEL_COUNT) {
        settings[DPI_LEVEL] = data[MouseReport::STATUS_DPI_LEVEL];
    }
    // The level the mouse is on cannot be a disabled one.
    if (settings[DPI_LEVEL] < LEVEL_COUNT) {
        settings[LEVELS + LEVEL_SIZE * settings[DPI_LEVEL] + LEVEL_ENABLED] = 1;
    }

    // A mirror part marked unknown after a failed write stays unknown.
    const bool mirrorKnown = IsSettingsImageValid(mirror.settings);
    mirror.settings[POLLING] = settings[POLLING];
    mirror.settings[DPI_LEVEL] = settings[DPI_LEVEL];
    mirror.settings[LIGHTING] = settings[LIGHTING];
    // The images stay sealed: a status report may arrive in the middle of a write, whose
    // settings image goes out as it stands.
    SealSettingsImage(settings);
    if (mirrorKnown) {
        SealSettingsImage(mirror.settings);
    }
    Profile(startupProfile).Seal();
    // The mouse holds what it reported: that is nothing to apply.
    NoteDeviceSettings(startupProfile, before, [](TMouseProfileRecord& record) {
        SealSettingsImage(record.settingsImage);
        record.Seal();
    });
    if (currentProfile == startupProfile) {
        PagesChanged(parts);
        // A mouse being read gets nothing of the host's: its live settings follow the read,
        // from the profile it and the host agree on then.
        if (!IsBeingRead()) {
            SendLiveSettings(false, false);
        }
    } else if (parts & PAGE_DPI_CAPTIONS) {
        PagesChanged(PAGE_DPI_CAPTIONS);
    }
}

void TClassDevicePV21HK5::ParseReadReply(const uint8_t* data) {
    // Held in 32 bits so that the end of the range cannot wrap: 0xFFFF plus 1 gives 0x10000, not
    // 0, and fails the tests below.
    const uint32_t address = ReadLe16(data + MouseReport::ADDRESS);
    const uint32_t length = std::min<uint32_t>(data[MouseReport::LENGTH], MouseCommand::MAX_CHUNK);
    const uint8_t* payload = data + MouseReport::PAYLOAD;
    const uint32_t settingsEnd = MouseMemory::SETTINGS_ADDRESS + MouseMemory::SETTINGS_IMAGE_SIZE;
    const uint32_t buttonsEnd = MouseMemory::BUTTONS_ADDRESS + MouseMemory::BUTTONS_IMAGE_SIZE;
    // A reply must lie wholly inside one image. One that crosses the end is dropped entirely, so
    // nothing is written past the mirror.
    if (address >= MouseMemory::SETTINGS_ADDRESS && address + length <= settingsEnd) {
        std::memcpy(mirror.settings + (address - MouseMemory::SETTINGS_ADDRESS), payload, length);
    } else if (address >= MouseMemory::BUTTONS_ADDRESS && address + length <= buttonsEnd) {
        std::memcpy(mirror.buttons + (address - MouseMemory::BUTTONS_ADDRESS), payload, length);
    }
}

} // namespace kavix
