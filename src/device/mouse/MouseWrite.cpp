// Writing a profile into the mouse: only the images that differ from the mirror.
#include "device/mouse/ClassDevicePV21HK5.h"

#include <cstring>

namespace kavix {
namespace {

// What the mirror holds for a part whose write failed: the mouse may hold anything there now
// (an erased or half-written block). Such a part never equals a packed image, whose checksum is
// always valid, so the next write sends it again.
constexpr uint8_t UNKNOWN_CONTENT = 0xFF;
// How often the settings image goes out in one write when status reports keep changing it.
constexpr int MAX_SETTINGS_WRITES = 3;

} // namespace

bool TClassDevicePV21HK5::WriteMemory(uint16_t address, int count, const uint8_t* data,
                                      bool settings) {
    const uint8_t command = settings ? MouseCommand::WRITE_SETTINGS : MouseCommand::WRITE_BUTTONS;
    for (int done = 0; done < count;) {
        const int chunk = std::min(count - done, MouseCommand::MAX_CHUNK);
        if (!SendCommand(command, static_cast<uint16_t>(address + done), data + done, chunk)) {
            return false;
        }
        done += chunk;
    }
    return true;
}

bool TClassDevicePV21HK5::WriteDevice(bool makeStartup, bool force, bool saveProfiles) {
    // The commands' waits run the event loop; a second write started in there (another OK, a
    // reset) would interleave its commands with this one's. It is refused.
    if (writing) {
        return false;
    }
    writing = true;
    if (host != nullptr) {
        host->BeginBusy();
    }
    if (makeStartup) {
        SaveStartupProfile(currentProfile);
    }
    PackProfile();
    // A game switch writes the device and leaves the window's unconfirmed edits unsaved (a write
    // of it cut off is finished from the profile's file as last saved).
    if (saveProfiles) {
        SaveProfiles(-1);
    }
    // The mouse holds the start-up profile; without makeStartup that is the one it gets back,
    // not whatever profile is being previewed. Its files are saved before the first command,
    // so that a write cut off can be finished from them. Without its mark in the model ini a
    // write cut off could not be finished: the mouse is not written then and keeps what it holds.
    const bool ok = BeginDeviceWrite() && WriteImages(startupProfile, force);
    EndDeviceWrite(NoteDeviceWrite(ok));
    if (host != nullptr) {
        host->EndBusy();
    }
    writing = false;
    return lastWriteOk;
}

bool TClassDevicePV21HK5::WriteImages(int profile, bool force) {
    if (!SendCommand(MouseCommand::BEGIN_WRITE, 0, nullptr, 0)) {
        return false;
    }
    const TMouseProfileRecord& record = Profile(profile);
    bool ok = true;

    if (force || std::memcmp(record.settingsImage, mirror.settings, sizeof mirror.settings) != 0) {
        // The mouse holds what was sent. A status report taken in while the image went out (a
        // press of the mouse's own buttons) changes the record after the mouse took the old
        // image; the new one then goes out as well.
        uint8_t sent[MouseMemory::SETTINGS_IMAGE_SIZE];
        for (int attempt = 0; ok && attempt < MAX_SETTINGS_WRITES; ++attempt) {
            std::memcpy(sent, record.settingsImage, sizeof sent);
            if (!WriteMemory(MouseMemory::SETTINGS_ADDRESS, MouseMemory::SETTINGS_IMAGE_SIZE, sent,
                             true)) {
                std::memset(mirror.settings, UNKNOWN_CONTENT, sizeof mirror.settings);
                ok = false;
                break;
            }
            std::memcpy(mirror.settings, sent, sizeof mirror.settings);
            if (std::memcmp(record.settingsImage, sent, sizeof sent) == 0) {
                break;
            }
        }
    }
    for (int b = 0; ok && b < MouseMemory::BUTTON_COUNT; ++b) {
        const uint8_t* block = record.Block(b);
        if (!force && std::memcmp(block, mirror.Block(b), MouseMemory::BLOCK_SIZE) == 0) {
            continue;
        }
        const auto address =
            static_cast<uint16_t>(MouseMemory::BUTTONS_ADDRESS + MouseMemory::BLOCK_SIZE * b);
        if (SendCommand(MouseCommand::ERASE_BLOCK, address, nullptr, 0) &&
            WriteMemory(address, MouseMemory::BLOCK_SIZE, block, false)) {
            std::memcpy(mirror.Block(b), block, MouseMemory::BLOCK_SIZE);
        } else {
            std::memset(mirror.Block(b), UNKNOWN_CONTENT, MouseMemory::BLOCK_SIZE);
            ok = false;
        }
    }
    // The sequence is always closed, also after a failure.
    ok = SendCommand(MouseCommand::END_WRITE, 0, nullptr, 0) && ok;
    return ok;
}

void TClassDevicePV21HK5::ApplySettings(bool byUser) {
    if (writing || IsBeingRead()) {
        return;
    }
    TClassDevice::ApplySettings(byUser);
    WriteDevice(true, false, byUser);
}

void TClassDevicePV21HK5::ResetProfile() {
    RunOutsideTransfer([this] { ResetProfileNow(); });
}

void TClassDevicePV21HK5::ResetProfileNow() {
    if (writing || IsBeingRead()) {
        return; // the profile being written stays as it is; an unread mouse gets nothing
    }
    SetFactoryProfile(currentProfile);
    PagesChanged(PAGE_ALL);
    WriteDevice(true, true);
}

} // namespace kavix
