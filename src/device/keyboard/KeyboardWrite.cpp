// Writing a profile into the keyboard: the settings image always, the key blocks that differ
// from the mirror, bracketed by status requests.
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "util/Application.h"

#include <QTimer>
#include <cstring>

namespace kavix {
namespace {

// What the mirror holds for a key block whose write failed: the keyboard may hold anything
// there now. Such a block never equals a packed one, so the next write sends it again.
constexpr uint8_t UNKNOWN_CONTENT = 0xFF;
constexpr uint32_t PUMP_WAIT_MS = 10;

} // namespace

bool TClassDeviceQK408RB::Command(uint8_t command, uint16_t parameter, const uint8_t* data,
                                  int length) {
    uint8_t previewEnd[KeyboardCommand::END_PREVIEW_DATA_SIZE] = {
        0, static_cast<uint8_t>(currentProfile != startupProfile ? 1 : 0)};
    if (command == KeyboardCommand::END_PREVIEW_DATA && data == nullptr) {
        data = previewEnd;
        length = sizeof previewEnd;
    }
    return SendCommand(command, parameter, data, length);
}

bool TClassDeviceQK408RB::WriteMemory(uint16_t address, int count, const uint8_t* data,
                                      bool settings) {
    const uint8_t command =
        settings ? KeyboardCommand::WRITE_SETTINGS : KeyboardCommand::WRITE_BUTTONS;
    for (int done = 0; done < count;) {
        const int chunk = std::min(count - done, KeyboardCommand::MAX_CHUNK);
        if (!Command(command, static_cast<uint16_t>(address + done), data + done, chunk)) {
            return false;
        }
        done += chunk;
    }
    return true;
}

bool TClassDeviceQK408RB::WriteDevice(bool makeStartup, bool force, bool saveProfiles) {
    // The commands' waits run the event loop; a second write started in there would interleave
    // its commands with this one's. It is refused.
    if (writing) {
        return false;
    }
    writing = true;
    repairDue = false;
    if (writeNesting == 0) {
        Command(KeyboardCommand::STATUS);
    }
    ++writeNesting;
    previewRetryTimer->stop();
    rereadTimer->stop();
    if (host != nullptr) {
        host->BeginBusy();
    }
    if (makeStartup) {
        SaveStartupProfile(currentProfile);
    }
    // The keyboard holds the start-up profile; without makeStartup that is the one it gets
    // back, not whatever profile is on screen.
    const int profile = startupProfile;
    PackProfile();
    ApplyRepeatSettings(profile, true);
    // The files are saved before the first command, so that a write cut off can be finished
    // from them (a game switch's profile is finished from its file as last saved).
    if (saveProfiles) {
        SaveProfiles(-1);
    }
    // Without its mark in the model ini a write cut off could not be finished: the keyboard is
    // not written then and keeps what it holds.
    bool ok = BeginDeviceWrite() && Command(KeyboardCommand::BEGIN_WRITE);
    if (ok) {
        TKeyboardProfileRecord& record = Profile(profile);
        settingsChangedDuringWrite = false;
        SealKeyboardSettings(mirror.settings);
        ok = WriteMemory(KeyboardMemory::SETTINGS_ADDRESS, KeyboardMemory::SETTINGS_IMAGE_SIZE,
                         record.settingsImage, true);
        for (int k = 0; ok && k < KeyboardMemory::KEY_COUNT; ++k) {
            const uint8_t* block = record.Block(k);
            if (!force && std::memcmp(block, mirror.Block(k), KeyboardMemory::BLOCK_SIZE) == 0) {
                continue;
            }
            const auto address = static_cast<uint16_t>(KeyboardMemory::BUTTONS_ADDRESS +
                                                       KeyboardMemory::BLOCK_SIZE * k);
            if (WriteMemory(address, KeyboardMemory::BLOCK_SIZE, block, false)) {
                std::memcpy(mirror.Block(k), block, KeyboardMemory::BLOCK_SIZE);
            } else {
                std::memset(mirror.Block(k), UNKNOWN_CONTENT, KeyboardMemory::BLOCK_SIZE);
                ok = false;
            }
        }
        // The keyboard reported other settings meanwhile (its own keys): the host's go in
        // once more, so the write ends with what the profile holds.
        while (settingsChangedDuringWrite && IsPresent()) {
            settingsChangedDuringWrite = false;
            if (IsTerminating()) {
                break;
            }
            if (!WriteMemory(KeyboardMemory::SETTINGS_ADDRESS, KeyboardMemory::SETTINGS_IMAGE_SIZE,
                             record.settingsImage, true)) {
                PumpMessagesOnce(PUMP_WAIT_MS);
            }
        }
        // The sequence is always closed, also after a failure.
        ok = Command(KeyboardCommand::END_WRITE) && ok;
        std::memcpy(mirror.settings, record.settingsImage, sizeof mirror.settings);
    }

    --writeNesting;
    if (writeNesting <= 0) {
        writeNesting = 0;
        Command(KeyboardCommand::STATUS);
    }
    EndDeviceWrite(ok);
    // Saved again: only a profile changed meanwhile is written. A game switch saves nothing, so
    // that the window's unconfirmed edits stay unsaved.
    if (saveProfiles) {
        SaveProfiles(-1);
    }
    previewActive = false;
    if (host != nullptr) {
        host->EndBusy();
    }
    writing = false;
    return NoteDeviceWrite(ok);
}

void TClassDeviceQK408RB::ApplySettings(bool byUser) {
    if (writing || IsBeingRead()) {
        return;
    }
    TClassDevice::ApplySettings(byUser);
    WriteDevice(true, false, byUser);
    RedrawAll();
}

void TClassDeviceQK408RB::ResetProfile() {
    RunOutsideTransfer([this] { ResetProfileNow(); });
}

void TClassDeviceQK408RB::ResetProfileNow() {
    if (writing || IsBeingRead()) {
        return; // the profile being written stays as it is; an unread keyboard gets nothing
    }
    SetFactoryProfile(currentProfile);
    SaveProfiles(currentProfile);
    if (host != nullptr) {
        host->BeginBusy();
    }
    // The keyboard goes back to its factory memory; when it holds the profile being reset,
    // that memory is read back. Another profile it holds is not replaced by factory data: the
    // full write below makes the reset profile the one it holds. The factory memory is a write
    // of its own: cut off before the write below ends, the next attach finishes it with the
    // reset profile. Without that mark the keyboard is not reset at all.
    const bool marked = BeginDeviceWrite(currentProfile);
    if (marked && Command(KeyboardCommand::FACTORY_RESET) && currentProfile == startupProfile) {
        ReadBack();
    }
    RedrawAll();
    if (marked) {
        WriteDevice(true, true);
    } else {
        NoteDeviceWrite(false);
    }
    if (host != nullptr) {
        host->EndBusy();
    }
}

} // namespace kavix
