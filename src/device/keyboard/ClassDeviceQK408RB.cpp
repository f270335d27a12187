#include "device/keyboard/ClassDeviceQK408RB.h"

#include "macro/MacroStore.h"
#include "util/SystemSettings.h"

#include <QTimer>
#include <cstring>

namespace kavix {

const TModelInfo kKeyboardModel = {
    .modelCode = "QK408RB",
    .usagePage = 0xFF19,
    .usage = 0xFF19,
    .reportLength = 64,
    .outputReportId = 9,
    .inputReportId = 9,
    .keepAliveReportId = 0x3F,
    .nameStringIndex = 126, // "GAMING KEYBOARD"
    .kindMask = 1,
    .minFirmwareVersion = 1,
    .maxFirmwareVersion = 0x0099,
    .firmwareUpdateMethod = 1, // through the bootloader device
    .bootloaderName = "Quelt ( 0x3938, 0x1149)",
};

TClassDeviceQK408RB::TClassDeviceQK408RB(const TDeviceContext& context)
    : TProfileModelDevice(context, kKeyboardModel), previewRetryTimer(std::make_unique<QTimer>()),
      rereadTimer(std::make_unique<QTimer>()) {
    // Both timers fire once per start, and their callbacks capture this, so neither may outlive
    // the object.
    previewRetryTimer->setSingleShot(true);
    previewRetryTimer->setInterval(PREVIEW_RETRY_MS);
    QObject::connect(previewRetryTimer.get(), &QTimer::timeout, [this] { PreviewRetryDue(); });
    rereadTimer->setSingleShot(true);
    rereadTimer->setInterval(REREAD_DELAY_MS);
    QObject::connect(rereadTimer.get(), &QTimer::timeout, [this] { RereadDue(); });
}

TClassDeviceQK408RB::~TClassDeviceQK408RB() {
    previewRetryTimer->stop();
    rereadTimer->stop();
}

TSystemSettings& TClassDeviceQK408RB::SystemSettings() {
    // Settings from the context win on every call; the in-memory ones are created only when first
    // needed and then keep their values for this object's lifetime.
    if (Context().systemSettings != nullptr) {
        return *Context().systemSettings;
    }
    if (!ownSystemSettings) {
        ownSystemSettings = std::make_unique<TMemorySystemSettings>();
    }
    return *ownSystemSettings;
}

TMacroStore& TClassDeviceQK408RB::MacroStore() {
    if (Context().macroStore != nullptr) {
        return *Context().macroStore;
    }
    if (!ownMacroStore) {
        ownMacroStore = std::make_unique<TMacroStore>(Context().ConfigFolder());
    }
    return *ownMacroStore;
}

int TClassDeviceQK408RB::MacroLayer() const {
    if (chosenLayer >= 0 && chosenLayer < KeyboardMemory::LAYER_COUNT) {
        return chosenLayer;
    }
    return Profile(currentProfile).settingsImage[KeyboardSettings::MACRO_LAYER];
}

void TClassDeviceQK408RB::SelectMacroGroup(int group) {
    if (group < 0 || group >= KeyboardMemory::LAYER_COUNT) {
        return;
    }
    chosenLayer = group;
    chosenLayerProfile = currentProfile;
    PagesChanged(PAGE_KEYS);
}

TButtonEntry* TClassDeviceQK408RB::GetButtonEntry(int g) {
    const int layer = MacroLayer();
    // The layer is a raw byte of the settings image and may be out of range, so it is checked
    // before indexing. Entries lie layer by layer: with five G keys, key 3 on layer 2 is entry 5 *
    // 2 + 3 = 13.
    if (g < 0 || g >= KeyboardMemory::G_KEY_COUNT || layer >= KeyboardMemory::LAYER_COUNT) {
        return nullptr;
    }
    return &Profile(currentProfile).entries[KeyboardMemory::G_KEY_COUNT * layer + g];
}

char16_t* TClassDeviceQK408RB::GetLaunchPath(int) {
    // The record keeps its launch paths at an odd offset, where no UTF-16 pointer may point;
    // the G keys play macros, which need none.
    return nullptr;
}

uint8_t* TClassDeviceQK408RB::GetProfileRecord(int profile, char16_t** gamePath) {
    profile = ProfileOrCurrent(profile);
    // An index past the last profile clears gamePath too, so the caller is not left with a stale
    // pointer beside the null record.
    if (profile >= PROFILE_COUNT) {
        if (gamePath != nullptr) {
            *gamePath = nullptr;
        }
        return nullptr;
    }
    TKeyboardProfileRecord& record = Profile(profile);
    if (gamePath != nullptr) {
        *gamePath = record.gamePath;
    }
    return record.Bytes();
}

bool TClassDeviceQK408RB::WindowVisible() const {
    return host != nullptr && host->MainWindowVisible();
}

void TClassDeviceQK408RB::OnDetached() {
    repairDue = false;
    previewRetryTimer->stop();
    rereadTimer->stop();
    DropLightingPreview();
}

bool TClassDeviceQK408RB::ParseInputReport(uint8_t reportId, const uint8_t* data, uint16_t size) {
    if (!IsOwnReport(reportId, size)) {
        return false;
    }
    switch (data[KeyboardReport::CODE]) {
    case KeyboardCommand::STATUS:
        ParseStatus(data);
        break;
    case KeyboardCommand::READ:
        ParseReadReply(data);
        break;
    case KeyboardCommand::MEMORY_CHANGED:
        // Starting a running timer restarts it, so a burst of notices leads to one re-read, 200 ms
        // after the last. Reading here directly would start a command wait inside the report
        // handler.
        rereadTimer->start();
        break;
    default:
        // Codes without a case still return true: they may be the echo SendCommand waits for, and
        // false would make HandleInputReport take back the recorded reply.
        break;
    }
    return true;
}

void TClassDeviceQK408RB::ParseStatus(const uint8_t* data) {
    const uint8_t* reported = data + KeyboardReport::STATUS_SETTINGS;
    if (writing || writeNesting > 0) {
        // The host's settings are being written (the keyboard gets the start-up profile);
        // different ones on the keyboard get the settings image written once more before the
        // write ends.
        if (std::memcmp(reported, Profile(startupProfile).settingsImage, KeyboardSettings::SIZE) !=
            0) {
            settingsChangedDuringWrite = true;
        }
        return;
    }
    // The report is what the keyboard shows: the profile it holds, or the one on screen while
    // a preview of it runs and the user looks. Any other profile on screen is not on the
    // keyboard (a write ended its preview, or the window is hidden) and keeps its settings.
    if (currentProfile != startupProfile && !(previewActive && WindowVisible())) {
        return;
    }
    TKeyboardProfileRecord& record = Profile(currentProfile);
    // The keyboard's M keys chose a layer: the page shows it again.
    if (reported[KeyboardSettings::MACRO_LAYER] !=
        record.settingsImage[KeyboardSettings::MACRO_LAYER]) {
        chosenLayer = -1;
    }
    uint8_t before[sizeof record.settingsImage];
    std::memcpy(before, record.settingsImage, sizeof before);
    // A value the pages do not offer is not taken: the profile's file could not hold it.
    TakeKeyboardSettings(record, reported);
    // What the keyboard changed itself (its M keys, its lighting keys) is nothing to apply.
    NoteDeviceSettings(currentProfile, before, [](TKeyboardProfileRecord& taken) {
        SealKeyboardSettings(taken.settingsImage);
        taken.Seal();
    });
    if (currentProfile == startupProfile) {
        const bool mirrorKnown = IsKeyboardSettingsValid(mirror.settings);
        std::memcpy(mirror.settings, reported, KeyboardSettings::SIZE);
        if (mirrorKnown) {
            SealKeyboardSettings(mirror.settings);
        }
    }
    PagesChanged(PAGE_KEYS | PAGE_LIGHTING | PAGE_SENSITIVITY);
}

void TClassDeviceQK408RB::ParseReadReply(const uint8_t* data) {
    const uint32_t address = ReadLe16(data + KeyboardReport::ADDRESS);
    // The length byte comes from the report and is capped at one chunk: a claimed 200 bytes is cut
    // to 59.
    const uint32_t length =
        std::min<uint32_t>(data[KeyboardReport::LENGTH], KeyboardCommand::MAX_CHUNK);
    const uint8_t* payload = data + KeyboardReport::PAYLOAD;
    const uint32_t settingsEnd =
        KeyboardMemory::SETTINGS_ADDRESS + KeyboardMemory::SETTINGS_IMAGE_SIZE;
    // Each reply carries its own address, so it is placed without knowing which read asked for it.
    // The sums are 32-bit and cannot wrap: 0xFFFF + 59 stays 65594. A chunk that fits neither
    // image whole is dropped.
    if (address + length <= settingsEnd) {
        std::memcpy(mirror.settings + address, payload, length);
    } else if (address >= KeyboardMemory::BUTTONS_ADDRESS &&
               address + length <= KeyboardMemory::BUTTONS_END) {
        std::memcpy(mirror.buttons + (address - KeyboardMemory::BUTTONS_ADDRESS), payload, length);
    }
}

} // namespace kavix
