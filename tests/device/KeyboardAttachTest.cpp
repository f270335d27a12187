#include "device/LightingSettings.h"
#include "macro/MacroStore.h"
#include "support/KeyboardFixture.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstring>
#include <functional>

namespace kavix::test {
namespace {

using namespace KeyboardCommand;

class KeyboardAttachTest : public KeyboardFixture {};

// A file that can't be opened gives an empty array, so a missing profile file shows up as a wrong
// size in the caller's check.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An emulated keyboard whose keys were identified before: its memory is taken as it is.
std::unique_ptr<TVirtualKeyboard> IdentifiedKeyboard() {
    auto model = std::make_unique<TVirtualKeyboard>();
    for (int k = 0; k < 15; ++k) {
        // A non-zero byte 1 is the sign of an identified key in these tests. The block is sealed
        // after the change, because a block whose checksum doesn't match counts as damaged and is
        // overwritten on attach.
        model->Block(k)[1] = 0x01;
        TVirtualKeyboard::SealBlock(model->Block(k));
    }
    return model;
}

TEST_F(KeyboardAttachTest, AttachLeavesAPreviewReadsAdoptsSavesAppliesRepeatAndKeepsAlive) {
    auto model = std::make_unique<TVirtualKeyboard>();
    // A keyboard whose keys were identified before, with its own lighting.
    for (int k = 0; k < 15; ++k) {
        model->Block(k)[1] = 0x01;
        TVirtualKeyboard::SealBlock(model->Block(k));
    }
    model->ChangeSetting(KeyboardSettings::BRIGHTNESS, 1);
    // Live and saved rate both start at 10, so the 31 expected below can only have come from the
    // attach.
    system.repeatRate = 10;
    system.savedRepeatRate = 10;
    TVirtualKeyboard* raw = PlugKeyboard(std::move(model));
    ASSERT_TRUE(keyboard->IsPresent());
    ASSERT_TRUE(keyboard->ready);

    std::vector<uint8_t> expected = {LEAVE_PREVIEW, STATUS, READ};
    expected.insert(expected.end(), 66, READ); // 3840 bytes in chunks of 59
    EXPECT_EQ(Codes(), expected);
    // Entries 0 and 1 are the leave and the status, so entry 2 is the first read: the 21-byte
    // settings image at address 0. The button image follows from 0x0300.
    EXPECT_EQ(sent[2].parameter, 0x0000);
    EXPECT_EQ(sent[2].length, 21);
    EXPECT_EQ(sent[3].parameter, 0x0300);
    // 65 whole chunks cover 3835 bytes, so the 66th read starts at 0x0300 + 3835 and asks for the
    // 5 bytes left.
    EXPECT_EQ(sent.back().parameter, 0x0300 + 65 * 59);
    EXPECT_EQ(sent.back().length, 3840 - 65 * 59);

    // Adopted into the start-up profile and its file.
    const TKeyboardProfileRecord& record = keyboard->Profile(0);
    EXPECT_EQ(std::memcmp(record.settingsImage, raw->Settings(), 21), 0);
    EXPECT_EQ(std::memcmp(record.buttonImage, raw->Buttons(), 3840), 0);
    const QByteArray file = FileBytes(keyboard->ProfileFilePath(0));
    // Asserted rather than expected, because the next line indexes into the array. The settings
    // image begins at offset 40609 of the file.
    ASSERT_EQ(file.size(), 40640);
    EXPECT_EQ(static_cast<uint8_t>(file[40609 + KeyboardSettings::BRIGHTNESS]), 1);
    // The macros the keys play are in the store.
    EXPECT_GT(keyboard->MacroStore().Count(), 0);
    // The repeat settings of the start-up profile are applied with saving.
    EXPECT_EQ(system.savedRepeatRate, 31);
    EXPECT_EQ(system.repeatRate, 31);
    EXPECT_EQ(keyboard->AppliedRepeatRate(), 31);
    // The keep-alive goes out as for every model.
    features.clear();
    EXPECT_TRUE(keyboard->SendKeepAlive());
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0][0], 0x3F);
}

TEST_F(KeyboardAttachTest, FactoryKeysAreIdentifiedAndWrittenBackOnce) {
    TVirtualKeyboard* raw = PlugKeyboard();
    ASSERT_TRUE(keyboard->ready);
    EXPECT_EQ(raw->CommandCount(BEGIN_WRITE), 1);
    // 3840 bytes over 15 keys make 256 for each, sent in five commands. 75 in all means one whole
    // write: a partial or a second one would change the count.
    EXPECT_EQ(CountOf(WRITE_BUTTONS), 15 * 5);
    for (int k = 0; k < 15; ++k) {
        EXPECT_NE(raw->Block(k)[1], 0) << k;
        EXPECT_TRUE(IsKeyBlockValid(raw->Block(k))) << k;
    }
    // Read again, the keyboard's memory is taken as it is.
    ClearSent();
    ASSERT_TRUE(keyboard->ReadDevice());
    EXPECT_TRUE(keyboard->AdoptDevice());
}

// What the window may ask of a keyboard in the middle of its attach read (clicks handled inside
// the read's waits).
struct TWhileReadCase {
    const char* what;
    // Run once, from inside the first READ the model takes, on the same object that is being
    // attached.
    std::function<void(TClassDeviceQK408RB&)> call;
};

TEST_F(KeyboardAttachTest, NothingOfTheHostsGoesIntoTheKeyboardBeforeItWasRead) {
    // The colour keeps blue in its third byte and red in the lowest, so 0xFF0000 is pure blue.
    TLightingSetting blue;
    blue.colour = 0xFF0000;
    const TWhileReadCase cases[] = {
        {"apply",
         [](TClassDeviceQK408RB& k) {
             k.ApplySettings(true);
         }},
        {"window shown",
         [](TClassDeviceQK408RB& k) {
             k.Activate(true);
         }},
        {"profile chosen",
         [](TClassDeviceQK408RB& k) {
             k.SelectProfile(3);
         }},
        {"lighting preview",
         [&blue](TClassDeviceQK408RB& k) {
             k.PreviewLighting(&blue, false, false);
         }},
    };
    std::vector<uint8_t> readOnly = {LEAVE_PREVIEW, STATUS};
    // One read for the settings image and 66 for the button image.
    readOnly.insert(readOnly.end(), 67, READ);
    for (const TWhileReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        keyboard->currentProfile = keyboard->startupProfile; // as the case before may have left it
        auto model = IdentifiedKeyboard();
        // A value the factory profile doesn't have, so a host write over the keyboard's settings
        // would be noticed.
        model->ChangeSetting(KeyboardSettings::BRIGHTNESS, 1);
        // The hook has to be in place before the model is plugged in, because the attach read runs
        // inside PlugKeyboard. The pointer is therefore taken before ownership moves.
        TVirtualKeyboard* raw = model.get();
        bool called = false;
        raw->onCommandTaken = [&](uint8_t command) {
            if (command == READ && !called) {
                // Set before the call, so that the remaining 66 reads, or commands caused by the
                // call itself, don't trigger it again.
                called = true;
                c.call(*keyboard);
            }
        };
        ClearSent();
        PlugKeyboard(std::move(model));
        ASSERT_TRUE(called);
        ASSERT_TRUE(keyboard->ready);
        EXPECT_EQ(Codes(), readOnly);
        // A preview that was only postponed would still reach the keyboard later, after the
        // commands were compared; no retry may be pending.
        EXPECT_FALSE(keyboard->PreviewRetryTimer().isActive());
        EXPECT_EQ(raw->Settings()[KeyboardSettings::BRIGHTNESS], 1);
        // What it held is what the host took.
        EXPECT_EQ(std::memcmp(keyboard->Profile(0).settingsImage, raw->Settings(), 21), 0);
        // The same host object serves all four cases, so the keyboard is unplugged to make the
        // next one a fresh attach.
        Unplug(hid);
    }
}

// When the keyboard tells the host its memory changed, and how it is read: at once, as kavixctl
// reads it, or bound first and read with other devices' reads, as the window reads it.
struct TChangeAroundReadCase {
    const char* what;
    bool sideBySide;
    bool beforeTheRead; // told while bound and not read yet, else at the read's first chunk
};

TEST_F(KeyboardAttachTest, AMemoryChangeToldAroundTheAttachReadIsReadAfterIt) {
    const TChangeAroundReadCase cases[] = {
        {"one command after the other, in the read", false, false},
        {"side by side, in the read", true, false},
        {"side by side, before the read", true, true},
    };
    std::vector<uint8_t> attachRead = {LEAVE_PREVIEW, STATUS};
    attachRead.insert(attachRead.end(), 67, READ);
    std::vector<uint8_t> reread = {STATUS};
    reread.insert(reread.end(), 67, READ);
    for (const TChangeAroundReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = IdentifiedKeyboard();
        model->ChangeSetting(KeyboardSettings::BRIGHTNESS, 1);
        TVirtualKeyboard* raw = model.get();
        // The keyboard's notice, and its re-read coming due as the timer would bring it.
        const auto tell = [&] {
            raw->NotifyMemoryChanged();
            Pump();
            keyboard->RereadDue();
        };
        bool told = false;
        raw->onCommandTaken = [&](uint8_t command) {
            if (command == READ && !told && !c.beforeTheRead) {
                told = true;
                tell();
            }
        };
        controller.OnDeviceChange = [this, &c] {
            mouse->UpdateBinding();
            keyboard->UpdateBinding(c.sideBySide);
        };
        ClearSent();
        PlugKeyboard(std::move(model));
        if (c.sideBySide) {
            if (c.beforeTheRead) {
                told = true;
                tell();
            }
            ASSERT_NO_FATAL_FAILURE(ReadSideBySide(*keyboard));
        }
        ASSERT_TRUE(told);
        ASSERT_TRUE(keyboard->ready);

        // The attach read comes first, whole, and nothing else before its last chunk.
        ASSERT_GE(sent.size(), attachRead.size());
        const std::vector<uint8_t> codes = Codes();
        EXPECT_EQ(std::vector<uint8_t>(codes.begin(), codes.begin() + attachRead.size()),
                  attachRead);
        size_t commands = 0;
        for (const TWritten& w : written) {
            if (commands == attachRead.size()) {
                break;
            }
            EXPECT_FALSE(w.feature) << "feature report 0x" << std::hex << int{w.code};
            commands += w.feature ? 0 : 1;
        }
        EXPECT_EQ(std::memcmp(keyboard->Profile(0).settingsImage, raw->Settings(), 21), 0);

        // The change is read once the attach read has ended, and nothing is written.
        EXPECT_EQ(sent.size(), attachRead.size());
        ASSERT_TRUE(keyboard->RereadTimer().isActive());
        ClearSent();
        keyboard->RereadDue();
        EXPECT_EQ(Codes(), reread);
        Unplug(hid);
    }
}

TEST_F(KeyboardAttachTest, WithAWindowTheRepairOfFactoryKeysWaitsUntilTheShellRunsIt) {
    context.deferAttachWork = true;
    // The fixture's keyboard object is replaced after the flag is set, so that the flag is already
    // there when the class is built.
    keyboard = std::make_unique<TProbeKeyboard>(context);
    TVirtualKeyboard* raw = PlugKeyboard();
    ASSERT_TRUE(keyboard->ready);
    EXPECT_EQ(CountOf(BEGIN_WRITE), 0);
    ASSERT_TRUE(keyboard->HasAttachWorkLeft());
    // The start-up profile holds the identified keys already.
    EXPECT_NE(keyboard->Profile(0).entries[0].block.FunctionCode(), 0);

    keyboard->RunAttachWorkLeft();
    EXPECT_EQ(raw->CommandCount(BEGIN_WRITE), 1);
    EXPECT_EQ(CountOf(WRITE_BUTTONS), 15 * 5);
    for (int k = 0; k < 15; ++k) {
        EXPECT_NE(raw->Block(k)[1], 0) << k;
    }
    EXPECT_FALSE(keyboard->HasAttachWorkLeft());
    // With nothing left to do, a second run must send nothing: the count of BEGIN_WRITE stays at
    // 1.
    keyboard->RunAttachWorkLeft();
    EXPECT_EQ(raw->CommandCount(BEGIN_WRITE), 1) << "written once";
}

TEST_F(KeyboardAttachTest, AWriteBeforeTheDeferredRepairDoesItsWork) {
    context.deferAttachWork = true;
    keyboard = std::make_unique<TProbeKeyboard>(context);
    TVirtualKeyboard* raw = PlugKeyboard();
    ASSERT_TRUE(keyboard->HasAttachWorkLeft());
    // This write carries the identified keys of the profile, which is just what the pending repair
    // would have sent. It therefore clears the pending work, and the later RunAttachWorkLeft adds
    // no second BEGIN_WRITE.
    keyboard->ApplySettings(true);
    EXPECT_FALSE(keyboard->HasAttachWorkLeft());
    for (int k = 0; k < 15; ++k) {
        EXPECT_NE(raw->Block(k)[1], 0) << k;
    }
    keyboard->RunAttachWorkLeft();
    EXPECT_EQ(raw->CommandCount(BEGIN_WRITE), 1);
}

// A settings byte the keyboard holds that the pages do not offer.
struct TOutOfRangeCase {
    const char* what;
    int offset;
    uint8_t onKeyboard;
};

TEST_F(KeyboardAttachTest, OutOfRangeSettingsKeepTheProfilesValuesAndGoBackToTheKeyboard) {
    using namespace KeyboardSettings;
    const TOutOfRangeCase cases[] = {
        {"effect", EFFECT, 3},     {"colour set", COLOUR_SET, 3}, {"brightness", BRIGHTNESS, 4},
        {"layer", MACRO_LAYER, 7}, {"polling", POLLING, 4},       {"colour cycle", RGB, 2},
        {"speed", SPEED, 3},
    };
    const TKeyboardDeviceImage factoryImage = FactoryKeyboardImage();
    const uint8_t* factory = factoryImage.settings;
    // A colour the owner set on the keyboard, different in every case: the valid bytes are
    // taken.
    uint8_t owned = 0x10;
    for (const TOutOfRangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ++owned;
        auto model = IdentifiedKeyboard();
        model->Settings()[c.offset] = c.onKeyboard;
        model->Settings()[COLOURS] = owned;
        TVirtualKeyboard::SealSettings(model->Settings());
        ClearSent();
        TVirtualKeyboard* raw = PlugKeyboard(std::move(model));
        ASSERT_TRUE(keyboard->ready);

        const TKeyboardProfileRecord& record = keyboard->Profile(keyboard->startupProfile);
        EXPECT_EQ(record.settingsImage[c.offset], factory[c.offset]);
        EXPECT_EQ(record.settingsImage[COLOURS], owned);
        // The keyboard holds what the host holds, once the whole read went before the write.
        EXPECT_EQ(raw->CommandCount(WRITE_SETTINGS), 1);
        EXPECT_EQ(std::memcmp(raw->Settings(), record.settingsImage, 21), 0);

        // The files load again as they were saved.
        keyboard->LoadProfiles(-1);
        EXPECT_TRUE(QDir(context.ConfigFolder()).entryList({"*.corrupt"}).isEmpty());
        EXPECT_EQ(record.settingsImage[c.offset], factory[c.offset]);
        EXPECT_EQ(record.settingsImage[COLOURS], owned);
        Unplug(hid);
    }
}

struct TDamageCase {
    const char* what;
    int key; // -1: the settings image
};

TEST_F(KeyboardAttachTest, DamagedMemoryGetsTheHostsProfileWrittenBack) {
    // Keys 0 and 14 are the first and last blocks, so a validity check that stopped short of
    // either end would be caught.
    const TDamageCase cases[] = {{"settings", -1}, {"key 0", 0}, {"key 14", 14}};
    for (const TDamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = std::make_unique<TVirtualKeyboard>();
        for (int k = 0; k < 15; ++k) {
            model->Block(k)[1] = 0x01;
            TVirtualKeyboard::SealBlock(model->Block(k));
        }
        // The damage comes after the sealing loop, since sealing a block afterwards would make its
        // checksum right again.
        model->DamageChecksum(c.key);
        ClearSent();
        TVirtualKeyboard* raw = PlugKeyboard(std::move(model));
        EXPECT_EQ(raw->CommandCount(BEGIN_WRITE), 1);
        EXPECT_TRUE(IsKeyboardSettingsValid(raw->Settings()));
        for (int k = 0; k < 15; ++k) {
            EXPECT_TRUE(IsKeyBlockValid(raw->Block(k))) << k;
        }
        Unplug(hid);
    }
}

} // namespace
} // namespace kavix::test
