#include "device/LightingSettings.h"
#include "support/CaseNames.h"
#include "support/FakeDeviceHost.h"
#include "support/KeyboardFixture.h"

#include <QFile>
#include <QTimer>
#include <cstring>
#include <functional>

namespace kavix::test {
namespace {

using namespace KeyboardCommand;
using namespace KeyboardSettings;

class KeyboardLiveTest : public KeyboardFixture {
protected:
    void SetUp() override {
        KeyboardFixture::SetUp();
        model = PlugKeyboard();
        ASSERT_TRUE(keyboard->ready);
        ASSERT_TRUE(keyboard->WriteDevice(false, false));
        keyboard->host = &host;
        ClearSent();
    }
    void TearDown() override {
        keyboard->host = nullptr;
        KeyboardFixture::TearDown();
    }
    TVirtualKeyboard* model = nullptr;
    TFakeDeviceHost host;
};

TEST_F(KeyboardLiveTest, PreviewShowsTheCurrentSettingsWithoutStoringThem) {
    keyboard->SelectProfile(1);
    keyboard->Profile(1).Settings()[EFFECT] = EFFECT_BLINK;
    // The settings were edited directly, which leaves their checksum out of date; sealing makes
    // the image valid before it is sent. The list is cleared afterwards because choosing profile 1
    // may already have sent a preview.
    SealKeyboardSettings(keyboard->Profile(1).Settings());
    ClearSent();
    keyboard->Preview();
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{BEGIN_PREVIEW, WRITE_SETTINGS, END_PREVIEW_DATA}));
    // Another profile than the stored one is shown: the second byte of 0x22 says so.
    EXPECT_EQ(sentData[2], (std::vector<uint8_t>{0, 1}));
    ASSERT_TRUE(model->Shown().has_value());
    EXPECT_EQ((*model->Shown())[EFFECT], EFFECT_BLINK);
    // The stored settings still hold the steady effect: the preview changed only what is shown.
    EXPECT_EQ(model->Settings()[EFFECT], EFFECT_STEADY);
    EXPECT_TRUE(keyboard->PreviewActive());
}

TEST_F(KeyboardLiveTest, APreviewAskedForWhileACommandRunsIsRetriedAfter100Ms) {
    model->onCommandTaken = [&](uint8_t command) {
        if (command == STATUS) {
            // The hook removes itself first, so that the preview is asked for once and commands
            // sent later pass without interference.
            model->onCommandTaken = nullptr;
            keyboard->Preview();
        }
    };
    ASSERT_TRUE(keyboard->Command(STATUS));
    EXPECT_EQ(CountOf(BEGIN_PREVIEW), 0);
    EXPECT_TRUE(keyboard->PreviewRetryTimer().isActive());
    EXPECT_EQ(keyboard->PreviewRetryTimer().interval(), 100);
    // Called directly instead of waiting for the timer. The outer command is over by now, so this
    // time the preview goes out.
    keyboard->PreviewRetryDue();
    EXPECT_EQ(CountOf(BEGIN_PREVIEW), 1);
    EXPECT_TRUE(keyboard->PreviewActive());
}

TEST_F(KeyboardLiveTest, EndPreviewLeavesItAndReadsTheKeyboardBack) {
    keyboard->Preview();
    ClearSent();
    keyboard->EndPreview(false);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].code, LEAVE_PREVIEW);
    EXPECT_EQ(CountOf(STATUS), 1);
    EXPECT_EQ(CountOf(READ), 1 + 66); // 21 bytes, then 3840 in chunks of 59
    EXPECT_FALSE(keyboard->PreviewActive());
    EXPECT_FALSE(model->Shown().has_value());
    EXPECT_EQ(host.busyDepth, 0);
    // Nothing to leave a second time.
    ClearSent();
    keyboard->EndPreview(false);
    EXPECT_TRUE(sent.empty());
}

TEST_F(KeyboardLiveTest, MemoryChangedOnTheKeyboardIsReadAgainAndRedrawn) {
    model->ChangeSetting(BRIGHTNESS, 1);
    model->NotifyMemoryChanged();
    // The notification reaches the class through the event loop. It only starts the reread timer;
    // the reading itself happens in RereadDue.
    Pump();
    ASSERT_TRUE(keyboard->RereadTimer().isActive());
    const int redraws = keyboard->redraws;
    keyboard->RereadDue();
    EXPECT_EQ(keyboard->Profile(0).Settings()[BRIGHTNESS], 1);
    EXPECT_GT(keyboard->redraws, redraws);
    EXPECT_EQ(CountOf(WRITE_SETTINGS), 0); // valid memory is taken, not written over
}

TEST_F(KeyboardLiveTest, AStatusAfterARepairingRereadLeavesTheProfileOnScreenItsOwn) {
    keyboard->Profile(2).Settings()[EFFECT] = EFFECT_BLINK;
    SealKeyboardSettings(keyboard->Profile(2).Settings());
    keyboard->SelectProfile(2); // shown and previewed on the keyboard
    ASSERT_TRUE(keyboard->PreviewActive());
    // The keyboard's memory changes and its re-read needs the start-up profile written back,
    // which ends the preview.
    model->ClearCommandCounts();
    model->DamageChecksum(3);
    model->NotifyMemoryChanged();
    Pump();
    keyboard->RereadDue();
    ASSERT_EQ(model->CommandCount(BEGIN_WRITE), 1);
    ASSERT_EQ(keyboard->currentProfile, 2);
    // The M key: the status carries what the keyboard shows, never profile 1's settings for
    // profile 3.
    model->PressMacroLayer(1);
    Pump();
    EXPECT_EQ(keyboard->Profile(2).Settings()[EFFECT], EFFECT_BLINK);
    EXPECT_EQ(keyboard->Profile(0).Settings()[EFFECT], EFFECT_STEADY);
    // The keyboard shows the profile on screen again.
    EXPECT_TRUE(keyboard->PreviewActive());
    ASSERT_TRUE(model->Shown().has_value());
    EXPECT_EQ((*model->Shown())[EFFECT], EFFECT_BLINK);
}

// The window shows edits of the start-up profile, not applied yet, when the keyboard says its
// memory changed: the re-read keeps them and the keyboard shows them again; APPLY writes them,
// CANCEL takes what the keyboard now holds.
TEST_F(KeyboardLiveTest, ARereadKeepsThePendingEditsOfTheStartupProfileOnScreen) {
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "apply" : "cancel");
        keyboard->Profile(0).Settings()[EFFECT] = EFFECT_STEADY;
        keyboard->Profile(0).Settings()[BRIGHTNESS] = BRIGHTNESS_MAX;
        SealKeyboardSettings(keyboard->Profile(0).Settings());
        ASSERT_TRUE(keyboard->WriteDevice(true, false));
        keyboard->SelectProfile(0);
        keyboard->Profile(0).Settings()[EFFECT] = EFFECT_BLINK;
        SealKeyboardSettings(keyboard->Profile(0).Settings());
        keyboard->Profile(0).SetRepeatRate(7);
        keyboard->Preview();
        ASSERT_TRUE(model->Shown().has_value());
        model->ChangeSetting(BRIGHTNESS, 1);
        model->NotifyMemoryChanged();
        Pump();
        ClearSent();
        keyboard->RereadDue();
        EXPECT_EQ(keyboard->Profile(0).Settings()[EFFECT], EFFECT_BLINK);
        EXPECT_EQ(keyboard->Profile(0).RepeatRate(), 7);
        EXPECT_EQ(keyboard->Profile(0).Settings()[BRIGHTNESS], BRIGHTNESS_MAX);
        EXPECT_TRUE(keyboard->PreviewActive());
        ASSERT_TRUE(model->Shown().has_value());
        EXPECT_EQ((*model->Shown())[EFFECT], EFFECT_BLINK);
        EXPECT_EQ((*model->Shown())[BRIGHTNESS], BRIGHTNESS_MAX);
        EXPECT_EQ(model->Settings()[EFFECT], EFFECT_STEADY); // only shown, not stored
        if (apply) {
            ASSERT_TRUE(keyboard->WriteDevice(true, false));
            EXPECT_EQ(model->Settings()[EFFECT], EFFECT_BLINK);
            EXPECT_EQ(model->Settings()[BRIGHTNESS], BRIGHTNESS_MAX);
        } else {
            keyboard->OnMainWindowClose(false);
            EXPECT_EQ(keyboard->Profile(0).Settings()[EFFECT], EFFECT_STEADY);
            EXPECT_EQ(keyboard->Profile(0).Settings()[BRIGHTNESS], 1);
            EXPECT_EQ(keyboard->Profile(0).RepeatRate(), 31);
        }
    }
}

TEST_F(KeyboardLiveTest, ARereadDueWhileACommandRunsWaitsForTheNextTick) {
    model->onCommandTaken = [&](uint8_t command) {
        if (command == STATUS) {
            model->onCommandTaken = nullptr;
            // The reread falls due while STATUS still waits for its reply. Reads sent now would
            // mix their replies with that one, so none may go out, and the timer must keep running
            // to try again.
            keyboard->RereadDue();
        }
    };
    ASSERT_TRUE(keyboard->Command(STATUS));
    EXPECT_EQ(CountOf(READ), 0);
    EXPECT_TRUE(keyboard->RereadTimer().isActive());
}

// Repeat values as a profile stores them, next to those the system must receive.
struct TRepeatCase {
    int32_t storedDelay;
    int32_t storedRate;
    int appliedDelay;
    int appliedRate;
};

TEST_F(KeyboardLiveTest, StoredRepeatValuesAreClampedWhenApplied) {
    // The delay is held to 0..3 and the rate to 0..31: a stored 5/40 becomes 3/31, -2/-1 becomes
    // 0/0, and values inside the ranges pass unchanged.
    const TRepeatCase cases[] = {
        {5, 40, 3, 31},
        {-2, -1, 0, 0},
        {0, 0, 0, 0},
        {2, 17, 2, 17},
    };
    for (const TRepeatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storedDelay << "/" << c.storedRate);
        keyboard->Profile(0).SetRepeatDelay(c.storedDelay);
        keyboard->Profile(0).SetRepeatRate(c.storedRate);
        keyboard->ApplyRepeatSettings(0, false);
        EXPECT_EQ(system.repeatDelay, c.appliedDelay);
        EXPECT_EQ(system.repeatRate, c.appliedRate);
    }
}

TEST_F(KeyboardLiveTest, HidingAfterTryingRepeatValuesRestoresTheSavedOnesAndDropsEdits) {
    ASSERT_EQ(keyboard->AppliedRepeatRate(), 31);
    keyboard->Profile(0).SetRepeatRate(5);
    // A second edit that was neither saved nor applied, to show that hiding drops the whole edited
    // profile and not just the repeat values.
    keyboard->Profile(0).Settings()[BRIGHTNESS] = 0;
    keyboard->ApplyRepeatSettings(0, false); // what the page does when the bar moves
    // The trial reached the live value only. The saved 31 is what hiding has to bring back.
    ASSERT_EQ(system.repeatRate, 5);
    ASSERT_EQ(system.savedRepeatRate, 31);
    keyboard->OnMainWindowClose(false);
    EXPECT_EQ(system.repeatRate, 31);
    EXPECT_EQ(system.savedRepeatRate, 31);
    EXPECT_EQ(keyboard->Profile(0).RepeatRate(), 31);
    EXPECT_EQ(keyboard->Profile(0).Settings()[BRIGHTNESS], BRIGHTNESS_MAX);
}

TEST_F(KeyboardLiveTest, ClosingEndsARunningPreviewAlsoWhenExiting) {
    keyboard->Preview();
    ASSERT_TRUE(model->Shown().has_value());
    ClearSent();
    keyboard->OnMainWindowClose(true);
    // Leaving the preview is the only command: on exit the keyboard isn't read back as
    // EndPreview(false) does.
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{LEAVE_PREVIEW}));
    EXPECT_FALSE(model->Shown().has_value());
}

TEST_F(KeyboardLiveTest, AProgramThatEndsLeavesAPreviewItBeganAlsoAfterAWrite) {
    keyboard->SelectProfile(2); // shows the profile on the keyboard
    ASSERT_EQ(CountOf(BEGIN_PREVIEW), 1);
    // The write comes after the preview was begun. It must not make the class forget that it still
    // owes the keyboard a LEAVE_PREVIEW.
    ASSERT_TRUE(keyboard->WriteDevice(true, false));
    ClearSent();
    keyboard->OnMainWindowClose(true);
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{LEAVE_PREVIEW}));
    // Once left, there is nothing more to leave.
    ClearSent();
    keyboard->OnMainWindowClose(true);
    EXPECT_TRUE(sent.empty());
}

TEST_F(KeyboardLiveTest, LightingPreviewChangesTheSelectedSetAndRestoresOnlyItsOwnFields) {
    TLightingSetting preview = FactoryLightingSetting();
    preview.effect = kLightEffectBlink;
    preview.rgbMode = 0;
    preview.brightness = 2;
    preview.speed = 2;
    preview.colour = 0x00AA5511; // red 0x11, green 0x55, blue 0xAA
    // A copy of all 21 bytes from before the preview, because PreviewLighting changes the profile
    // in place.
    const QByteArray own(reinterpret_cast<const char*>(keyboard->Profile(0).Settings()), 21);
    keyboard->PreviewLighting(&preview, false, false);
    // This pointer is used again after the preview ends, so it reads the restored values from the
    // same profile.
    const uint8_t* settings = keyboard->Profile(0).Settings();
    EXPECT_EQ(settings[EFFECT], EFFECT_BLINK);
    EXPECT_EQ(settings[BRIGHTNESS], 2);
    EXPECT_EQ(settings[SPEED], 2);
    EXPECT_EQ(settings[RGB], 0);
    // Colour set 2 (index 1) is selected.
    EXPECT_EQ(settings[COLOURS + 3], 0x11);
    EXPECT_EQ(settings[COLOURS + 4], 0x55);
    EXPECT_EQ(settings[COLOURS + 5], 0xAA);
    // The first byte of colour set 1 keeps its 0xFF, which shows that only the selected set was
    // recoloured. A set takes three bytes, so set 2 starts at COLOURS + 3.
    EXPECT_EQ(settings[COLOURS + 0], 0xFF);
    ASSERT_TRUE(model->Shown().has_value());
    EXPECT_EQ((*model->Shown())[COLOURS + 3], 0x11);

    // Meanwhile the keyboard moves to layer 3 and the user picks another polling step.
    keyboard->Profile(0).Settings()[MACRO_LAYER] = 2;
    keyboard->Profile(0).Settings()[POLLING] = 1;
    keyboard->PreviewLighting(nullptr, false, false);
    QByteArray expected = own;
    expected[MACRO_LAYER] = 2;
    expected[POLLING] = 1;
    // Only the first 19 of the 21 bytes are compared. The last two can't match the old copy once
    // layer and polling differ, so the check for a valid image below covers them.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(settings), 19), expected.left(19));
    EXPECT_TRUE(IsKeyboardSettingsValid(settings));
}

TEST_F(KeyboardLiveTest, ALightingPreviewFollowsAProfileChangeAndLeavesTheOldProfileItsOwn) {
    TLightingSetting preview = FactoryLightingSetting();
    preview.rgbMode = 1;
    preview.effect = kLightEffectBreathing;
    const QByteArray own0(reinterpret_cast<const char*>(keyboard->Profile(0).Settings()), 21);
    keyboard->PreviewLighting(&preview, false, false);
    EXPECT_EQ(keyboard->Profile(0).Settings()[RGB], 1);
    // With the RGB flag the colour set keeps its own colour.
    EXPECT_EQ(
        QByteArray(reinterpret_cast<const char*>(keyboard->Profile(0).Settings()) + COLOURS, 9),
        own0.mid(COLOURS, 9));
    // The change of profile moves the preview along: profile 0 gets its own 21 bytes back, and
    // profile 4 takes on the previewed flag and effect.
    keyboard->SelectProfile(4);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(keyboard->Profile(0).Settings()), 21), own0);
    EXPECT_EQ(keyboard->Profile(4).Settings()[RGB], 1);
    EXPECT_EQ(keyboard->Profile(4).Settings()[EFFECT], EFFECT_BREATHING);
    keyboard->PreviewLighting(nullptr, false, false);
    // Ending the preview restores profile 4 from its own values, not from those of profile 0 where
    // the preview began.
    EXPECT_EQ(keyboard->Profile(4).Settings()[RGB], 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(keyboard->Profile(0).Settings()), 21), own0);
}

TEST_F(KeyboardLiveTest, AnUnplugDropsTheLightingPreviewsBackup) {
    TLightingSetting preview = FactoryLightingSetting();
    preview.brightness = 2;
    keyboard->PreviewLighting(&preview, false, false);
    // The keyboard goes while the preview runs, so the preview's end passes it by; the one
    // plugged next holds other lighting, which the host takes in.
    Unplug(hid);
    auto next = std::make_unique<TVirtualKeyboard>();
    next->ChangeSetting(BRIGHTNESS, 1);
    PlugKeyboard(std::move(next));
    ASSERT_EQ(keyboard->Profile(0).Settings()[BRIGHTNESS], 1);
    // A later synchronize page that ends puts back nothing of the earlier keyboard's lighting.
    keyboard->PreviewLighting(nullptr, false, false);
    EXPECT_EQ(keyboard->Profile(0).Settings()[BRIGHTNESS], 1);
    preview.brightness = 0;
    keyboard->PreviewLighting(&preview, false, false);
    keyboard->PreviewLighting(nullptr, false, false);
    EXPECT_EQ(keyboard->Profile(0).Settings()[BRIGHTNESS], 1);
}

TEST_F(KeyboardLiveTest, ResetOfTheStoredProfileWritesTheFactoryProfileWhole) {
    keyboard->Profile(0).Settings()[BRIGHTNESS] = 0;
    keyboard->Profile(0).SetRepeatRate(3);
    keyboard->ResetProfile();
    EXPECT_EQ(model->CommandCount(FACTORY_RESET), 1);
    EXPECT_EQ(keyboard->Profile(0).Settings()[BRIGHTNESS], BRIGHTNESS_MAX);
    EXPECT_EQ(keyboard->Profile(0).RepeatRate(), 31);
    EXPECT_EQ(CountOf(WRITE_BUTTONS) % (15 * 5), 0);
    EXPECT_GE(CountOf(WRITE_BUTTONS), 15 * 5);
    EXPECT_EQ(host.busyDepth, 0);
}

TEST_F(KeyboardLiveTest, ResetOfAnotherProfileLeavesTheStoredProfilesFileAlone) {
    keyboard->Profile(0).Settings()[BRIGHTNESS] = 1;
    // Saves the edited brightness into the file of profile 0, giving the reset below something it
    // could wrongly overwrite.
    ASSERT_TRUE(keyboard->WriteDevice(true, false));
    // The lambda runs at once, and its QFile closes on return, so the file isn't held open while
    // the class works on it.
    const QByteArray file0 = [&] {
        QFile f(keyboard->ProfileFilePath(0));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    keyboard->SelectProfile(2);
    keyboard->ResetProfile();
    QFile f(keyboard->ProfileFilePath(0));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), file0);
    EXPECT_EQ(keyboard->Profile(0).Settings()[BRIGHTNESS], 1);
    // The reset of profile 2 wrote it to the keyboard, which makes it the start-up profile in
    // place of 0.
    EXPECT_EQ(keyboard->startupProfile, 2);
}

// A reset or a closing window that reaches the keyboard inside a command's wait (the wait's
// event loop delivers the click) runs once that command is over: sent in there, its commands
// would take the reply the waiting command expects, and a wait in there for the command to end
// would never return.
struct TInsideWaitCase {
    const char* name;
    std::function<void(TClassDeviceQK408RB&)> act;
    uint8_t command; // what the action sends first
};
// GoogleTest finds this overload by argument lookup and prints the case by its name instead of by
// its raw bytes.
void PrintTo(const TInsideWaitCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyboardInsideWaitTest : public KeyboardLiveTest,
                               public ::testing::WithParamInterface<TInsideWaitCase> {};

TEST_P(KeyboardInsideWaitTest, RunsOnceTheWaitingCommandIsOver) {
    keyboard->Preview();
    ASSERT_TRUE(keyboard->PreviewActive());
    ClearSent();
    // An action that waited inside would never return; the watchdog then ends every wait.
    bool stuck = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        stuck = true;
        RequestTermination();
    });
    watchdog.start(3000);
    bool acted = false;
    model->onCommandTaken = [&](uint8_t command) {
        if (command == STATUS && !acted) {
            acted = true;
            GetParam().act(*keyboard);
        }
    };
    EXPECT_TRUE(keyboard->Command(STATUS));
    EXPECT_EQ(CountOf(GetParam().command), 0);
    for (int i = 0; i < 50 && !stuck && CountOf(GetParam().command) == 0; ++i) {
        PumpMessagesFor(20);
    }
    watchdog.stop();
    model->onCommandTaken = nullptr;
    ClearTermination();
    EXPECT_FALSE(stuck);
    EXPECT_EQ(CountOf(GetParam().command), 1);
    EXPECT_FALSE(keyboard->PreviewActive());
    EXPECT_EQ(host.busyDepth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, KeyboardInsideWaitTest,
    ::testing::Values(
        TInsideWaitCase{"Reset", [](TClassDeviceQK408RB& k) { k.ResetProfile(); }, FACTORY_RESET},
        TInsideWaitCase{"WindowCloses", [](TClassDeviceQK408RB& k) { k.OnMainWindowClose(false); },
                        LEAVE_PREVIEW}),
    TCaseName());

} // namespace
} // namespace kavix::test
