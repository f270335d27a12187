/*
 * Checks the emulated mouse by sending commands through the real mouse class and looking at the
 * model's memory, or the other way round for reads. Device addresses map onto two images: settings
 * start at 0xBE00 and buttons at 0xC000. The storage test uses bare models without the fixture.
 */
#include "sim/VirtualMouse.h"

#include "support/MouseFixture.h"

#include <QTemporaryDir>
#include <cstring>

namespace kavix::test {
namespace {

// The emulated mouse as the class sees it through the transport.
class VirtualMouseTest : public MouseFixture {
protected:
    void SetUp() override {
        MouseFixture::SetUp();
        model = PlugMouse();
        ASSERT_TRUE(real->IsPresent());
    }
    TVirtualMouse* model = nullptr;
};

TEST_F(VirtualMouseTest, OutOfTheBoxMemoryIsTheFactoryImageWithValidChecksums) {
    const TMouseDeviceImage factory = FactoryDeviceImage();
    EXPECT_EQ(std::memcmp(model->Settings(), factory.settings, 50), 0);
    EXPECT_EQ(std::memcmp(model->Buttons(), factory.buttons, 4096), 0);
}

TEST_F(VirtualMouseTest, EraseFillsOneBlockAndWritesLandInTheirImage) {
    const uint8_t data[3] = {1, 2, 3};
    ASSERT_TRUE(real->SendCommand(MouseCommand::BEGIN_WRITE, 0, nullptr, 0));
    ASSERT_TRUE(real->SendCommand(MouseCommand::ERASE_BLOCK, 0xC200, nullptr, 0));
    // 0xC200 - 0xC000 = 512, so the erased block covers bytes 512 to 1023, and byte 1024 must keep
    // its contents.
    EXPECT_EQ(model->Buttons()[512], 0xFF);
    EXPECT_EQ(model->Buttons()[1023], 0xFF);
    EXPECT_NE(model->Buttons()[1024], 0xFF);
    // Offset 0x3FD is 1021, so the three bytes fill 1021 to 1023 and the last one, 3, ends the
    // block.
    ASSERT_TRUE(real->WriteMemory(0xC3FD, 3, data, false));
    EXPECT_EQ(model->Buttons()[1023], 3);
    ASSERT_TRUE(real->WriteMemory(0xBE05, 3, data, true));
    EXPECT_EQ(model->Settings()[5], 1);
    ASSERT_TRUE(real->SendCommand(MouseCommand::END_WRITE, 0, nullptr, 0));
}

TEST_F(VirtualMouseTest, ReadsEchoAddressAndAtMost59Bytes) {
    model->Buttons()[100] = 0x5A;
    ASSERT_TRUE(real->ReadMemory(0xC000 + 100, 1));
    EXPECT_EQ(real->Mirror().buttons[100], 0x5A);
    // A request for 200 bytes gets 59.
    model->Buttons()[58] = 0x77;
    model->Buttons()[59] = 0x77;
    ASSERT_TRUE(real->SendCommand(MouseCommand::READ, 0xC000, nullptr, 200));
    // Indices 0 to 58 are the 59 bytes that arrive; byte 59 holds the same value in the model but
    // must not reach the mirror.
    EXPECT_EQ(real->Mirror().buttons[58], 0x77);
    EXPECT_NE(real->Mirror().buttons[59], 0x77);
}

TEST(VirtualMouseStorageTest, MemoryPersistsInTheStorageFolder) {
    QTemporaryDir dir;
    {
        TVirtualMouse mouse;
        mouse.SetStorageFolder(dir.path());
        mouse.DamageChecksum(2);
    }
    TVirtualMouse again;
    again.SetStorageFolder(dir.path());
    // A model that ignored the folder would still equal the factory image.
    EXPECT_NE(std::memcmp(again.Buttons(), FactoryDeviceImage().buttons, 4096), 0);
    EXPECT_FALSE(IsButtonBlockValid(again.Buttons() + 2 * 512));
    EXPECT_TRUE(IsButtonBlockValid(again.Buttons() + 1 * 512));
}

} // namespace
} // namespace kavix::test
