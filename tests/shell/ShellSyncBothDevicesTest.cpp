// The synchronize page with the keyboard and the mouse attached: one preview reaches both, OK
// writes both, and a device that leaves in the middle does not disturb the other.
#include "ShellFixture.h"
#include "app/window/SyncPage.h"
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "editors/ColorBar.h"
#include "editors/ColorPanel.h"
#include "sim/VirtualKeyboard.h"
#include "sim/VirtualMouse.h"

namespace kavix::test {
namespace {

using namespace KeyboardSettings;

// Bit 1 stands for the keyboard and bit 2 for the mouse, so the mask is 3 and one preview is meant
// for both.
constexpr uint32_t KEYBOARD_AND_MOUSE = 1u | 2u;
constexpr uint32_t VIOLET = 0x00C01080; // red 0x80, green 0x10, blue 0xC0

// Every test starts with the synchronize page open and a violet blink preview already sent to both
// devices, with OK not yet pressed.
class ShellSyncBothDevicesTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Start({.simulate = {"keyboard", "mouse"}});
        ASSERT_TRUE(Keyboard()->IsAvailable(true));
        ASSERT_TRUE(Mouse()->IsAvailable(true));
        keyboard =
            static_cast<TVirtualKeyboard*>(core->Emulated()->Find("QK408RB")->Model()->Unwrapped());
        mouse = static_cast<TVirtualMouse*>(core->Emulated()->Find("PV21HK5")->Model());
        ClickElement(Main(), "Page4");
        ASSERT_TRUE(window->SyncPage()->IsActive());
        // Filled in after the click on the tab, because opening the page changes the working
        // lighting itself: it puts in the bit of the device it was opened from.
        core->workingLighting.deviceMask = KEYBOARD_AND_MOUSE;
        core->workingLighting.rgbMode = 0;
        core->workingLighting.effect = kLightEffectBlink;
        core->workingLighting.colour = VIOLET;
        window->SyncPage()->SendLightingPreview(-1);
    }
    TClassDeviceQK408RB& KeyboardClass() { return static_cast<TClassDeviceQK408RB&>(*Keyboard()); }
    // The colour of the selected set in a keyboard settings image.
    static uint32_t SetColour(const uint8_t* settings) {
        // Each set takes three bytes, red first. The index is capped at 2, so a set byte of 1
        // reads at COLOURS + 3 and a byte of 7 still reads the third set, at COLOURS + 6.
        const uint8_t* rgb = settings + COLOURS + 3 * std::min<int>(settings[COLOUR_SET], 2);
        return rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
    }
    // Packs the bytes as SetColour does, so 0x80, 0x10, 0xC0 give 0x00C01080 and both devices can
    // be compared with VIOLET.
    static uint32_t MouseLogo(const uint8_t* settings) {
        const uint8_t* rgb = settings + MouseSettings::LOGO_COLOUR;
        return rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
    }

    TVirtualKeyboard* keyboard = nullptr;
    TVirtualMouse* mouse = nullptr;
};

TEST_F(ShellSyncBothDevicesTest, OnePreviewReachesBothDevices) {
    ASSERT_TRUE(keyboard->Shown().has_value());
    EXPECT_EQ(SetColour(keyboard->Shown()->data()), VIOLET);
    EXPECT_EQ((*keyboard->Shown())[EFFECT], EFFECT_BLINK);
    // Shown() holds what the preview displays and Settings() what the device has stored; only the
    // first may have changed so far.
    EXPECT_NE(SetColour(keyboard->Settings()), VIOLET) << "a preview is not stored";
    ASSERT_TRUE(mouse->LiveSettings().has_value());
    EXPECT_EQ(MouseLogo(mouse->LiveSettings()->data()), VIOLET);
}

TEST_F(ShellSyncBothDevicesTest, OkWritesBothDevicesAndTheLightingFile) {
    ClickElement(Main(), "Ok");
    EXPECT_EQ(SetColour(keyboard->Settings()), VIOLET);
    EXPECT_EQ(keyboard->Settings()[EFFECT], EFFECT_BLINK);
    // The written image must still pass the keyboard's own validity check, not just carry the new
    // colour and effect.
    EXPECT_TRUE(IsKeyboardSettingsValid(keyboard->Settings()));
    EXPECT_EQ(MouseLogo(mouse->Settings()), VIOLET);
    TLightingSetting stored;
    ASSERT_TRUE(
        DecodeLightingFile(ReadAll(core->Folders().ConfigFolder() + "lightSyncData.bin"), stored));
    EXPECT_EQ(stored.colour, VIOLET);
    EXPECT_EQ(stored.deviceMask, KEYBOARD_AND_MOUSE);
}

TEST_F(ShellSyncBothDevicesTest, ADeviceThatLeavesDuringThePreviewLeavesTheOtherCorrect) {
    // Read while the preview is running: the stored image still has the keyboard's own colour,
    // which the end of the test expects back.
    const uint32_t own = SetColour(keyboard->Settings()); // what the preview did not store
    ASSERT_NE(own, VIOLET);
    Unplug("PV21HK5");
    // A second colour, with red 0x00, green 0x80 and blue 0xFF, proves that this preview arrived
    // and that the violet one is not just still showing.
    core->workingLighting.colour = 0x00FF8000;
    window->SyncPage()->SendLightingPreview(-1);
    ASSERT_TRUE(keyboard->Shown().has_value());
    EXPECT_EQ(SetColour(keyboard->Shown()->data()), 0x00FF8000u);

    // Leaving the page gives the keyboard its own lighting back, stored and shown.
    ClickElement(Main(), "Page1");
    EXPECT_EQ(SetColour(KeyboardClass().Profile(0).Settings()), own);
    EXPECT_EQ(SetColour(keyboard->Settings()), own);
    // The keyboard may have no shown image once the preview is over; if it has one, it must not
    // keep the preview's colour.
    if (keyboard->Shown()) {
        EXPECT_EQ(SetColour(keyboard->Shown()->data()), own);
    }
}

} // namespace
} // namespace kavix::test
