/*
 * Runs the keyboard's WriteDevice against a virtual keyboard and checks which commands go out, in
 * which order, and what the keyboard and the host's profiles hold afterwards. The fixture plugs
 * the model, lets one write settle it and empties the command log, so a test sees only its own
 * traffic. A test then edits a profile, often sets onCommandTaken to press a key, lose a reply or
 * start a second write in the middle of the first, and reads the log, the model's memory or the
 * fake system's values.
 */
#include "support/FakeDeviceHost.h"
#include "support/KeyboardFixture.h"

#include <cstring>

namespace kavix::test {
namespace {

using namespace KeyboardCommand;

class KeyboardWriteTest : public KeyboardFixture {
protected:
    void SetUp() override {
        KeyboardFixture::SetUp();
        model = PlugKeyboard();
        ASSERT_TRUE(keyboard->ready);
        // The first attach writes the identified macros back; start from a settled keyboard.
        ASSERT_TRUE(keyboard->WriteDevice(false, false));
        ClearSent();
    }
    // Lengths of the button chunks sent into one key's 256 bytes, in sending order. Key blocks
    // start at 0x300, so key 2 covers parameters 0x500 to 0x5FF.
    std::vector<uint8_t> BlockWrites(int key) const {
        std::vector<uint8_t> chunks;
        const uint16_t first = 0x300 + 256 * key;
        for (const auto& c : sent) {
            if (c.code == WRITE_BUTTONS && c.parameter >= first && c.parameter < first + 256) {
                chunks.push_back(c.length);
            }
        }
        return chunks;
    }
    TVirtualKeyboard* model = nullptr;
};

TEST_F(KeyboardWriteTest, NothingChangedSendsStatusBeginTheSettingsImageEndStatus) {
    // The settings image goes out even when nothing changed; key blocks are sent only when they
    // differ or are forced.
    ASSERT_TRUE(keyboard->WriteDevice(false, false));
    EXPECT_EQ(Codes(),
              (std::vector<uint8_t>{STATUS, BEGIN_WRITE, WRITE_SETTINGS, END_WRITE, STATUS}));
    EXPECT_EQ(sent[2].parameter, 0x0000);
    EXPECT_EQ(sent[2].length, 21);
}

TEST_F(KeyboardWriteTest, OneChangedKeyBlockAddsExactlyItsFiveChunks) {
    TButtonEntry* entry = keyboard->GetButtonEntry(2);
    ASSERT_NE(entry, nullptr);
    entry->block.SetEvent(0, 0x0004); // types A instead
    ASSERT_TRUE(keyboard->WriteDevice(false, false));
    // 256 bytes are four chunks of 59 and a rest of 20.
    EXPECT_EQ(BlockWrites(2), (std::vector<uint8_t>{59, 59, 59, 59, 20}));
    EXPECT_EQ(CountOf(WRITE_BUTTONS), 5);
    EXPECT_EQ(std::memcmp(model->Block(2), keyboard->Profile(0).Block(2), 256), 0);
    EXPECT_EQ(Codes().back(), STATUS);
}

TEST_F(KeyboardWriteTest, ForceWritesEveryKeyBlock) {
    ASSERT_TRUE(keyboard->WriteDevice(false, true));
    EXPECT_EQ(CountOf(WRITE_BUTTONS), 15 * 5);
}

TEST_F(KeyboardWriteTest, AWriteInsideAnotherWritesWaitIsRefusedAndOnlyTheOuterIsBracketed) {
    // Starts as true, so the check below fails if the hook never runs.
    bool inner = true;
    model->onCommandTaken = [&](uint8_t command) {
        if (command == BEGIN_WRITE) {
            model->onCommandTaken = nullptr;
            inner = keyboard->WriteDevice(true, true);
        }
    };
    ASSERT_TRUE(keyboard->WriteDevice(false, false));
    EXPECT_FALSE(inner);
    // One bracket only: the refused write, although forced, adds no command of its own.
    EXPECT_EQ(Codes(),
              (std::vector<uint8_t>{STATUS, BEGIN_WRITE, WRITE_SETTINGS, END_WRITE, STATUS}));
    EXPECT_EQ(keyboard->WriteNesting(), 0);
}

TEST_F(KeyboardWriteTest, SettingsTheKeyboardChangesDuringAWriteAreWrittenOverBeforeItEnds) {
    // The M key is pressed while the first key block goes in: the keyboard's status shows
    // another layer, so the host's settings image is written once more before command 7.
    keyboard->GetButtonEntry(0)->block.SetEvent(0, 0x0004);
    // This hook depends on the changed block above, since an unforced write to a settled keyboard
    // sends no button chunk.
    model->onCommandTaken = [&](uint8_t command) {
        if (command == WRITE_BUTTONS) {
            model->onCommandTaken = nullptr;
            model->PressMacroLayer(2);
        }
    };
    ASSERT_TRUE(keyboard->WriteDevice(false, false));
    const std::vector<uint8_t> codes = Codes();
    const auto end = std::find(codes.begin(), codes.end(), END_WRITE);
    ASSERT_NE(end, codes.end());
    EXPECT_EQ(std::count(codes.begin(), end, WRITE_SETTINGS), 2);
    EXPECT_EQ(*(end - 1), WRITE_SETTINGS);
    // The host's layer 0 wins on both sides: the key press is neither left on the keyboard nor
    // taken into the profile.
    EXPECT_EQ(model->Settings()[KeyboardSettings::MACRO_LAYER], 0);
    EXPECT_EQ(keyboard->Profile(0).Settings()[KeyboardSettings::MACRO_LAYER], 0);
}

TEST_F(KeyboardWriteTest, AnMKeyDuringAWriteCountsAlsoWhileAHiddenWindowShowsAnotherProfile) {
    TFakeDeviceHost host;
    host.windowVisible = false;
    keyboard->host = &host;
    keyboard->SelectProfile(2); // previewed on the keyboard
    ClearSent();
    // The edit goes into profile 0, the start-up profile, and not into the selected profile 2,
    // because a write without make-startup sends the start-up profile.
    keyboard->Profile(0).entries[0].block.SetEvent(0, 0x0004);
    model->onCommandTaken = [&](uint8_t command) {
        if (command == WRITE_BUTTONS) {
            model->onCommandTaken = nullptr;
            model->PressMacroLayer(1);
        }
    };
    ASSERT_TRUE(keyboard->WriteDevice(false, false));
    EXPECT_EQ(CountOf(WRITE_SETTINGS), 2);
    EXPECT_EQ(model->Settings()[KeyboardSettings::MACRO_LAYER], 0);
    keyboard->host = nullptr;
}

TEST_F(KeyboardWriteTest, TheWriteKeepsTheWindowBusyAndAppliesTheRepeatSettingsWithSaving) {
    TFakeDeviceHost host;
    keyboard->host = &host;
    int busyDuringWrite = 0;
    model->onCommandTaken = [&](uint8_t command) {
        if (command == BEGIN_WRITE) {
            busyDuringWrite = host.busyDepth;
        }
    };
    keyboard->Profile(0).SetRepeatRate(12);
    ASSERT_TRUE(keyboard->WriteDevice(true, false));
    EXPECT_EQ(busyDuringWrite, 1);
    EXPECT_EQ(host.busyDepth, 0);
    EXPECT_EQ(system.savedRepeatRate, 12);
    EXPECT_EQ(keyboard->AppliedRepeatRate(), 12);
    keyboard->host = nullptr;
}

TEST_F(KeyboardWriteTest, TheStatusThatOpensAWriteDoesNotTakeBackTheHostsEdits) {
    // An edit that was never previewed: the keyboard still reports its old brightness when the
    // write asks for its status first.
    keyboard->Profile(0).Settings()[KeyboardSettings::BRIGHTNESS] = 0;
    // The opening status still carries the old brightness; were it adopted into the profile, the
    // write would send that value back and the edit to 0 would be lost.
    ASSERT_TRUE(keyboard->WriteDevice(true, false));
    EXPECT_EQ(model->Settings()[KeyboardSettings::BRIGHTNESS], 0);
    EXPECT_EQ(keyboard->Profile(0).Settings()[KeyboardSettings::BRIGHTNESS], 0);
}

TEST_F(KeyboardWriteTest, AWriteStoresTheRepeatValuesAlsoWhenTheyWereTriedOutBefore) {
    keyboard->Profile(0).SetRepeatRate(5);
    // Trying out changes the live rate to 5 but leaves the saved one at 31, so the write may not
    // skip saving just because the live rate already matches.
    keyboard->ApplyRepeatSettings(0, false); // the page tries the value out
    ASSERT_EQ(system.repeatRate, 5);
    ASSERT_EQ(system.savedRepeatRate, 31);
    ASSERT_TRUE(keyboard->WriteDevice(true, false));
    EXPECT_EQ(system.savedRepeatRate, 5);
}

TEST_F(KeyboardWriteTest, WithoutMakeStartupTheKeyboardGetsTheProfileItHolds) {
    // Profile 3 is selected while 0 stays the start-up profile, so the first write sends breathing
    // from 0 and the second, which makes 3 the start-up profile, sends blink.
    keyboard->SelectProfile(3);
    keyboard->Profile(3).Settings()[KeyboardSettings::EFFECT] = KeyboardSettings::EFFECT_BLINK;
    keyboard->Profile(0).Settings()[KeyboardSettings::EFFECT] = KeyboardSettings::EFFECT_BREATHING;
    ASSERT_TRUE(keyboard->WriteDevice(false, false));
    EXPECT_EQ(keyboard->startupProfile, 0);
    EXPECT_EQ(model->Settings()[KeyboardSettings::EFFECT], KeyboardSettings::EFFECT_BREATHING);
    ASSERT_TRUE(keyboard->WriteDevice(true, false));
    EXPECT_EQ(keyboard->startupProfile, 3);
    EXPECT_EQ(model->Settings()[KeyboardSettings::EFFECT], KeyboardSettings::EFFECT_BLINK);
}

TEST_F(KeyboardWriteTest, AFailedKeyBlockIsSentAgainByTheNextWrite) {
    keyboard->GetButtonEntry(1)->block.SetEvent(0, 0x0004);
    // The answer to the block's first chunk is lost.
    int seen = 0;
    model->onCommandTaken = [&](uint8_t command) {
        if (command == WRITE_BUTTONS && ++seen == 1) {
            hid->SetFault(TEmulatedFault::DropReply);
        }
    };
    TFakeTick tick(1000, 50);
    EXPECT_FALSE(keyboard->WriteDevice(false, false));
    model->onCommandTaken = nullptr;
    ClearSent();
    ASSERT_TRUE(keyboard->WriteDevice(false, false));
    // The whole block goes again from its first chunk, since a block without all its answers does
    // not count as written.
    EXPECT_EQ(CountOf(WRITE_BUTTONS), 5);
}

TEST_F(KeyboardWriteTest, ReadingTheFilesAgainAfterAFailedWriteKeepsWhatTheKeyboardHolds) {
    keyboard->GetButtonEntry(1)->block.SetEvent(0, 0x0004);
    int seen = 0;
    model->onCommandTaken = [&](uint8_t command) {
        if (command == WRITE_BUTTONS && ++seen == 1) {
            hid->SetFault(TEmulatedFault::DropReply);
        }
    };
    TFakeTick tick(1000, 50);
    EXPECT_FALSE(keyboard->WriteDevice(false, false));
    model->onCommandTaken = nullptr;
    // The window closes and the files are read again; the next write still owes the block.
    keyboard->OnMainWindowClose(false);
    ClearSent();
    ASSERT_TRUE(keyboard->WriteDevice(false, false));
    EXPECT_EQ(CountOf(WRITE_BUTTONS), 5);
    // The host's mirror must match the keyboard's real button memory over the whole image; a
    // mirror refilled from the files would hide the block still owed.
    EXPECT_EQ(std::memcmp(keyboard->Mirror().buttons, model->Buttons(),
                          KeyboardMemory::BUTTONS_IMAGE_SIZE),
              0);
}

} // namespace
} // namespace kavix::test
