// Reading the mouse at attach and taking valid memory into the start-up profile.
#include "device/mouse/ClassDevicePV21HK5.h"
#include "macro/FunctionCatalogue.h"
#include "macro/MacroEntry.h"
#include "macro/MacroStore.h"

#include <cstring>

namespace kavix {
namespace {

// What the mirror holds for memory not yet read: never a valid image.
constexpr uint8_t UNKNOWN_MEMORY = 0xFF;

} // namespace

std::vector<TCommandStep> TClassDevicePV21HK5::BeginAttachRead() {
    DropLightingPreview();
    return ReadSteps();
}

void TClassDevicePV21HK5::EndAttachRead(bool read) {
    const int32_t generation = attachGeneration;
    // A mouse whose memory cannot be taken over, or whose last write did not end, gets the
    // profile it is meant to hold.
    if (read && (HostProfileWins() || !AdoptDevice())) {
        WriteDevice(false, false);
    }
    ApplyPointerSettings(startupProfile);
    ready = true;
    // The status reply in the read showed nothing on the mouse: the live settings go now, from
    // the start-up profile as adopted or written back, and only to the mouse that was read.
    if (read && currentProfile == startupProfile && generation == attachGeneration && IsPresent()) {
        SendLiveSettings(false, false);
    }
}

bool TClassDevicePV21HK5::ReadMemory(uint16_t address, int count) {
    std::vector<TCommandStep> steps;
    AppendReadSteps(steps, MouseCommand::READ, address, count, MouseCommand::MAX_CHUNK);
    return RunCommandSteps(steps);
}

std::vector<TCommandStep> TClassDevicePV21HK5::ReadSteps() {
    std::vector<TCommandStep> steps;
    // Until its memory is read the mouse may hold anything; a part that is not read is sent
    // whole by the next write.
    steps.push_back({MouseCommand::STATUS, 0, 0, [this] {
                         LoadProfiles(startupProfile);
                         std::memset(&mirror, UNKNOWN_MEMORY, sizeof mirror);
                     }});
    AppendReadSteps(steps, MouseCommand::READ, MouseMemory::SETTINGS_ADDRESS,
                    MouseMemory::SETTINGS_IMAGE_SIZE, MouseCommand::MAX_CHUNK);
    AppendReadSteps(steps, MouseCommand::READ, MouseMemory::BUTTONS_ADDRESS,
                    MouseMemory::BUTTONS_IMAGE_SIZE, MouseCommand::MAX_CHUNK);
    return steps;
}

bool TClassDevicePV21HK5::ReadDevice() {
    return RunCommandSteps(ReadSteps());
}

bool TClassDevicePV21HK5::AdoptDevice() {
    if (!IsSettingsImageValid(mirror.settings)) {
        return false;
    }
    for (int b = 0; b < MouseMemory::BUTTON_COUNT; ++b) {
        if (!IsButtonBlockValid(mirror.Block(b))) {
            return false;
        }
    }

    TMouseProfileRecord& record = Profile(startupProfile);
    // A field the mouse holds out of range keeps the profile's value, which then goes back in.
    const bool settingsTaken = TakeMouseSettings(record, mirror.settings);
    std::memcpy(record.buttonImage, mirror.buttons, sizeof record.buttonImage);

    bool fixed = false;
    const int layerOffsets[2] = {MouseMemory::BLOCK_PRIMARY, MouseMemory::BLOCK_SHIFT};
    for (int b = 0; b < MouseMemory::BUTTON_COUNT; ++b) {
        for (int layer = 0; layer < 2; ++layer) {
            TFunctionBlock block;
            std::memcpy(block.bytes, mirror.Block(b) + layerOffsets[layer], sizeof block.bytes);
            if (block.FunctionCode() == 0) {
                IdentifyButtonFunction(block);
                fixed = true;
            }
            TButtonEntry& entry = record.entries[b][layer];
            if (!(block == entry.block)) {
                entry.block = block;
            }
            if (block.Kind() == FK_MACRO && block.EventCount() > 0) {
                MacroStore().AdoptDeviceMacro(entry);
            } else if (block.Kind() == FK_SINGLE_KEY) {
                RestoreShortcutFlags(entry);
            }
        }
    }
    record.Seal();
    SaveProfiles(startupProfile);
    return !fixed && settingsTaken;
}

} // namespace kavix
