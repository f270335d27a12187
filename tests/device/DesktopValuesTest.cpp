// The desktop's pointer and repeat values on a first start, and values the desktop holds
// already.
#include "support/KeyboardFixture.h"
#include "support/MouseFixture.h"

namespace kavix::test {
namespace {

TEST_F(MouseFixture, AFirstStartTakesTheDesktopsPointerValuesAndChangesNothing) {
    system.desktop = true;
    system.acceleration = true;
    system.pointerSpeed = 14;
    system.doubleClickTime = 700;
    system.wheelLines = -1; // a page per notch
    PlugMouse();
    ASSERT_TRUE(real->ready);
    real->Activate(true);
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        const TMouseProfileRecord& record = real->Profile(p);
        EXPECT_EQ(record.pointerPrecision, 1) << p;
        EXPECT_EQ(record.PointerSpeed(), 14) << p;
        EXPECT_EQ(record.DoubleClickTime(), 700) << p;
        EXPECT_EQ(record.wheelFullPage, 1) << p;
    }
    EXPECT_EQ(system.changes, 0) << "the desktop was changed without the user";

    // Profiles that exist are the user's: a later start leaves them and applies them.
    real.reset();
    system.pointerSpeed = 3;
    real = std::make_unique<TClassDevicePV21HK5>(context);
    real->UpdateBinding();
    ASSERT_TRUE(real->ready);
    EXPECT_EQ(real->Profile(real->startupProfile).PointerSpeed(), 14);
    EXPECT_EQ(system.pointerSpeed, 14);
}

TEST_F(MouseFixture, WithoutADesktopTheFactoryProfilesStay) {
    system.doubleClickTime = 300;
    PlugMouse();
    ASSERT_TRUE(real->ready);
    EXPECT_EQ(real->Profile(0).DoubleClickTime(), 550);
}

TEST_F(KeyboardFixture, RepeatValuesTheDesktopHoldsAreNotWrittenAgain) {
    system.desktop = true;
    system.repeatDelay = system.savedRepeatDelay = 2;
    system.repeatRate = system.savedRepeatRate = 20;
    PlugKeyboard();
    ASSERT_TRUE(keyboard->ready);
    EXPECT_EQ(keyboard->Profile(keyboard->startupProfile).RepeatDelay(), 2);
    EXPECT_EQ(keyboard->Profile(keyboard->startupProfile).RepeatRate(), 20);
    ASSERT_TRUE(keyboard->WriteDevice(true, false));
    EXPECT_EQ(system.changes, 0) << "an attach or a write repeated the desktop's own values";

    // A value tried out is live only; saving that same value keeps it.
    TKeyboardProfileRecord& record = keyboard->Profile(keyboard->currentProfile);
    record.SetRepeatDelay(0);
    keyboard->SelectProfile(keyboard->currentProfile);
    EXPECT_EQ(system.repeatDelay, 0);
    EXPECT_EQ(system.savedRepeatDelay, 2);
    ASSERT_TRUE(keyboard->WriteDevice(true, false));
    EXPECT_EQ(system.savedRepeatDelay, 0);
}

// A device this user may not open is shown on its stored profiles, which it cannot have been
// read into: they never reach the desktop, at the attach, a profile's choice or an OK.
TEST_F(MouseFixture, AMouseThisUserMayNotOpenLeavesThePointerSettingsAlone) {
    system.doubleClickTime = 300;
    system.acceleration = true;
    backend->Plug(std::make_unique<TVirtualMouse>())->DenyAccess(true);
    Pump();
    ASSERT_TRUE(real->IsAccessDenied());
    real->Activate(true);
    real->SwitchProfile(2, true);
    real->WriteDevice(true, true); // an OK: the profiles are saved, no device takes them
    EXPECT_EQ(system.changes, 0);
    EXPECT_EQ(system.doubleClickTime, 300);
}

TEST_F(KeyboardFixture, AKeyboardThisUserMayNotOpenLeavesTheRepeatSettingsAlone) {
    system.repeatDelay = system.savedRepeatDelay = 3;
    system.repeatRate = system.savedRepeatRate = 5;
    backend->Plug(std::make_unique<TVirtualKeyboard>())->DenyAccess(true);
    Pump();
    ASSERT_TRUE(keyboard->IsAccessDenied());
    keyboard->Activate(true);
    keyboard->SwitchProfile(2, true);
    keyboard->WriteDevice(true, true); // an OK: the profiles are saved, no device takes them
    EXPECT_EQ(system.changes, 0);
    EXPECT_EQ(system.savedRepeatDelay, 3);
}

} // namespace
} // namespace kavix::test
