/*
 * Checks the emulated keyboard first as bare memory, then through the keyboard class that talks to
 * it. The memory tests need no fixture and cover the factory contents, the checksums and the
 * storage folder. The others plug the model in during SetUp, act on one side and compare with the
 * other.
 */
#include "sim/VirtualKeyboard.h"

#include "device/keyboard/KeyboardImages.h"
#include "support/KeyboardFixture.h"

#include <QTemporaryDir>
#include <cstring>

namespace kavix::test {
namespace {

using namespace KeyboardCommand;

TEST(VirtualKeyboardMemoryTest, OutOfTheBoxMemoryIsTheFactoryImageWithValidChecksums) {
    TVirtualKeyboard model;
    const TKeyboardDeviceImage factory = FactoryKeyboardImage();
    EXPECT_EQ(std::memcmp(model.Settings(), factory.settings, 21), 0);
    EXPECT_EQ(std::memcmp(model.Buttons(), factory.buttons, 3840), 0);
    EXPECT_TRUE(IsKeyboardSettingsValid(model.Settings()));
    // G3 on layer M2 types M: press, 10 ms, release, 10 ms.
    const uint8_t* g3 = model.Block(7);
    EXPECT_EQ(g3[0], 8);
    EXPECT_EQ(g3[3], 4);
    // M is usage 0x10: the press word holds it plain and the release word adds 0x4000. A delay
    // word is 0xC000 plus the milliseconds, so 10 ms gives 0xC00A.
    EXPECT_EQ(ReadLe16(g3 + 4), 0x0010);
    EXPECT_EQ(ReadLe16(g3 + 6), 0xC00A);
    EXPECT_EQ(ReadLe16(g3 + 8), 0x4010);
}

TEST(VirtualKeyboardMemoryTest, MemoryPersistsInTheStorageFolder) {
    QTemporaryDir dir;
    {
        // This model is gone before the next one is created, so the damage can reach that one only
        // through the folder.
        TVirtualKeyboard model;
        model.SetStorageFolder(dir.path());
        model.DamageChecksum(4);
    }
    TVirtualKeyboard again;
    again.SetStorageFolder(dir.path());
    // Factory blocks are valid, so a bad block 4 proves that the stored memory was loaded; block 3
    // shows that the damage stayed in its block.
    EXPECT_FALSE(IsKeyBlockValid(again.Block(4)));
    EXPECT_TRUE(IsKeyBlockValid(again.Block(3)));
}

class VirtualKeyboardTest : public KeyboardFixture {
protected:
    void SetUp() override {
        KeyboardFixture::SetUp();
        model = PlugKeyboard();
        ASSERT_TRUE(keyboard->IsPresent());
    }
    TVirtualKeyboard* model = nullptr;
};

TEST_F(VirtualKeyboardTest, EveryCommandIsAnsweredWithItsCode) {
    for (uint8_t code : {STATUS, BEGIN_WRITE, END_WRITE, BEGIN_PREVIEW, END_PREVIEW_DATA,
                         LEAVE_PREVIEW, FACTORY_RESET}) {
        EXPECT_TRUE(keyboard->Command(code)) << int(code);
    }
}

TEST_F(VirtualKeyboardTest, APreviewShowsSettingsUntilLeftOrAWriteBegins) {
    const uint8_t dim[1] = {0};
    // Each pass starts a new preview and ends it in a different way.
    for (uint8_t ending : {LEAVE_PREVIEW, BEGIN_WRITE}) {
        SCOPED_TRACE(int(ending));
        ASSERT_TRUE(keyboard->Command(BEGIN_PREVIEW));
        ASSERT_TRUE(keyboard->WriteMemory(KeyboardSettings::BRIGHTNESS, 1, dim, true));
        ASSERT_TRUE(keyboard->Command(END_PREVIEW_DATA));
        ASSERT_TRUE(model->Shown().has_value());
        EXPECT_EQ((*model->Shown())[KeyboardSettings::BRIGHTNESS], 0);
        // The stored brightness stays 3 while 0 is shown: a preview must not reach the settings
        // memory.
        EXPECT_EQ(model->Settings()[KeyboardSettings::BRIGHTNESS], 3);
        ASSERT_TRUE(keyboard->Command(ending));
        EXPECT_FALSE(model->Shown().has_value());
    }
    // The last pass ended with BEGIN_WRITE, so a write is still open here.
    ASSERT_TRUE(keyboard->Command(END_WRITE));
}

TEST_F(VirtualKeyboardTest, FactoryResetRestoresTheFactoryMemory) {
    // Gives the reset something to undo; on untouched memory the comparison would prove nothing.
    model->DamageChecksum(-1);
    model->ChangeSetting(KeyboardSettings::EFFECT, 0);
    ASSERT_TRUE(keyboard->Command(FACTORY_RESET));
    const TKeyboardDeviceImage factory = FactoryKeyboardImage();
    EXPECT_EQ(std::memcmp(model->Memory().data(), &factory, sizeof factory), 0);
}

TEST_F(VirtualKeyboardTest, AnMKeyPressIsReportedWithTheSettingsBlock) {
    model->PressMacroLayer(2);
    // The profile is read only after the events have run, since the press arrives as a report from
    // the device.
    Pump();
    EXPECT_EQ(keyboard->Profile(0).Settings()[KeyboardSettings::MACRO_LAYER], 2);
    EXPECT_EQ(model->Settings()[KeyboardSettings::MACRO_LAYER], 2);
    EXPECT_TRUE(IsKeyboardSettingsValid(model->Settings()));
}

} // namespace
} // namespace kavix::test
