// Reading the keyboard at attach and taking valid memory into the start-up profile.
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "macro/FunctionCatalogue.h"
#include "macro/MacroStore.h"

#include <cstring>

namespace kavix {

std::vector<TCommandStep> TClassDeviceQK408RB::BeginAttachRead() {
    writeNesting = 0;
    previewActive = false;
    previewBegun = false;
    settingsChangedDuringWrite = false;
    repairDue = false;
    DropLightingPreview();
    // A preview left over from an earlier session ends before the memory is read.
    std::vector<TCommandStep> steps{{KeyboardCommand::LEAVE_PREVIEW, 0, 0, nullptr}};
    const std::vector<TCommandStep> read = ReadSteps();
    steps.insert(steps.end(), read.begin(), read.end());
    return steps;
}

void TClassDeviceQK408RB::EndAttachRead(bool read) {
    if (read) {
        if (HostProfileWins()) {
            // The last write did not end: the host's profile goes in at once, since until then
            // the keyboard's status reports would be taken into it.
            WriteDevice(false, false);
        } else if (!AdoptDevice()) {
            // The keyboard is read: what it holds is known, so a window may open on it while
            // the host's profile goes back in.
            if (context.deferAttachWork) {
                repairDue = true;
            } else {
                WriteDevice(false, false);
            }
        }
    }
    ApplyRepeatSettings(startupProfile, true);
    ready = true;
}

void TClassDeviceQK408RB::RunAttachWorkLeft() {
    // A write that ran meanwhile has written what the keyboard lacked.
    if (repairDue && IsPresent() && !writing) {
        WriteDevice(false, false);
    }
    repairDue = false;
}

void TClassDeviceQK408RB::ReadBack() {
    if (ReadDevice() && (HostProfileWins() || !AdoptDevice())) {
        WriteDevice(false, false);
    }
}

bool TClassDeviceQK408RB::ReadMemory(uint16_t address, int count) {
    std::vector<TCommandStep> steps;
    AppendReadSteps(steps, KeyboardCommand::READ, address, count, KeyboardCommand::MAX_CHUNK);
    return RunCommandSteps(steps);
}

std::vector<TCommandStep> TClassDeviceQK408RB::ReadSteps() {
    std::vector<TCommandStep> steps{{KeyboardCommand::STATUS, 0, 0, [this] {
                                         LoadProfiles(startupProfile);
                                     }}};
    AppendReadSteps(steps, KeyboardCommand::READ, KeyboardMemory::SETTINGS_ADDRESS,
                    KeyboardMemory::SETTINGS_IMAGE_SIZE, KeyboardCommand::MAX_CHUNK);
    AppendReadSteps(steps, KeyboardCommand::READ, KeyboardMemory::BUTTONS_ADDRESS,
                    KeyboardMemory::BUTTONS_IMAGE_SIZE, KeyboardCommand::MAX_CHUNK);
    return steps;
}

bool TClassDeviceQK408RB::ReadDevice() {
    return RunCommandSteps(ReadSteps());
}

bool TClassDeviceQK408RB::AdoptDevice() {
    if (!IsKeyboardSettingsValid(mirror.settings)) {
        return false;
    }
    for (int k = 0; k < KeyboardMemory::KEY_COUNT; ++k) {
        if (!IsKeyBlockValid(mirror.Block(k))) {
            return false;
        }
    }

    TKeyboardProfileRecord& record = Profile(startupProfile);
    // A field the keyboard holds out of range keeps the profile's value, which then goes back
    // in.
    const bool settingsTaken = TakeKeyboardSettings(record, mirror.settings);
    std::memcpy(record.buttonImage, mirror.buttons, sizeof record.buttonImage);

    bool fixed = false;
    for (int k = 0; k < KeyboardMemory::KEY_COUNT; ++k) {
        TFunctionBlock block;
        std::memcpy(block.bytes, mirror.Block(k), sizeof block.bytes);
        if (block.FunctionCode() == 0) {
            IdentifyButtonFunction(block);
            fixed = true;
        }
        TButtonEntry& entry = record.entries[k];
        if (!(block == entry.block)) {
            entry.block = block;
        }
        if (block.Kind() == FK_MACRO && block.EventCount() > 0) {
            MacroStore().AdoptDeviceMacro(entry);
        }
    }
    record.Seal();
    SaveProfiles(startupProfile);
    return !fixed && settingsTaken;
}

} // namespace kavix
