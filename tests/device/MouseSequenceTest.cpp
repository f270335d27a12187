// What happens when things overlap: a preview across a profile change, the mouse's own buttons
// during a preview or a write, a reply that arrives inside another report's handling, and a
// second write asked for while one runs.
#include "device/LightingSettings.h"
#include "device/mouse/MouseProtocol.h"
#include "macro/FunctionCatalogue.h"
#include "support/CaseNames.h"
#include "support/FakeDeviceHost.h"
#include "support/MouseFixture.h"

#include <QTimer>
#include <cstring>
#include <vector>

namespace kavix::test {
namespace {

using namespace MouseCommand;

std::vector<uint8_t> SettingsOf(const TMouseProfileRecord& record) {
    return {record.settingsImage, record.settingsImage + MouseSettings::SIZE};
}

TLightingSetting BluePreview() {
    TLightingSetting preview = FactoryLightingSetting();
    preview.effect = kLightEffectBlink;
    preview.rgbMode = 0;
    preview.colour = 0x00FF0000;
    preview.speed = 0;
    preview.brightness = 1;
    return preview;
}

class MouseSequenceTest : public MouseFixture {
protected:
    void SetUp() override {
        MouseFixture::SetUp();
        mouse = PlugMouse();
        ASSERT_TRUE(real->ready);
        ASSERT_EQ(real->currentProfile, 0);
        ASSERT_EQ(real->startupProfile, 0);
        sent.clear();
        features.clear();
    }
    TVirtualMouse* mouse = nullptr;
};

TEST_F(MouseSequenceTest, PreviewNeverWritesIntoAnotherProfile) {
    using namespace MouseSettings;
    TMouseProfileRecord& second = real->Profile(1);
    second.settingsImage[POLLING] = 8;
    second.settingsImage[SMART_KEY_DELAY] = 99;
    const std::vector<uint8_t> firstOwn = SettingsOf(real->Profile(0));
    const std::vector<uint8_t> secondOwn = SettingsOf(second);

    const TLightingSetting preview = BluePreview();
    real->PreviewLighting(&preview, false, false);
    // The profile list chooses profile 2 while the synchronize page previews.
    real->SelectProfile(1);
    // The preview went with the choice: profile 1 is itself again, profile 2 shows the preview.
    EXPECT_EQ(SettingsOf(real->Profile(0)), firstOwn);
    EXPECT_EQ(second.settingsImage[LOGO_COLOUR + 2], 0xFF);
    EXPECT_EQ(second.settingsImage[BRIGHTNESS], 1);
    EXPECT_EQ(second.settingsImage[POLLING], 8);

    real->PreviewLighting(nullptr, false, false); // another page is opened
    EXPECT_EQ(SettingsOf(real->Profile(0)), firstOwn);
    EXPECT_EQ(SettingsOf(second), secondOwn);
}

TEST_F(MouseSequenceTest, EndOfPreviewKeepsWhatTheMouseButtonsChanged) {
    using namespace MouseSettings;
    const std::vector<uint8_t> own = SettingsOf(real->Profile(0));
    const TLightingSetting preview = BluePreview();
    real->PreviewLighting(&preview, false, false);
    mouse->PressDpiLevel(1);
    mouse->PressPollingRate(2);
    Pump();
    real->PreviewLighting(nullptr, false, false);

    std::vector<uint8_t> expected = own;
    expected[DPI_LEVEL] = 1;
    expected[POLLING] = 2;
    EXPECT_EQ(SettingsOf(real->Profile(0)), expected);
}

TEST_F(MouseSequenceTest, AnUnplugDropsTheLightingPreviewsBackup) {
    using namespace MouseSettings;
    const TLightingSetting preview = BluePreview();
    real->PreviewLighting(&preview, false, false);
    // The mouse goes while the preview runs, so the preview's end passes it by; the one plugged
    // next holds other lighting, which the host takes in.
    Unplug(hid);
    auto next = std::make_unique<TVirtualMouse>();
    next->Settings()[BRIGHTNESS] = 2;
    TVirtualMouse::SealSettings(next->Settings());
    PlugMouse(std::move(next));
    ASSERT_EQ(real->Profile(0).settingsImage[BRIGHTNESS], 2);
    // A later synchronize page that ends puts back nothing of the earlier mouse's lighting.
    real->PreviewLighting(nullptr, false, false);
    EXPECT_EQ(real->Profile(0).settingsImage[BRIGHTNESS], 2);
}

struct TPressDuringWriteCase {
    const char* name;
    uint8_t command; // the press comes while the mouse takes this command
};
void PrintTo(const TPressDuringWriteCase& c, std::ostream* os) {
    *os << c.name;
}

class MousePressDuringWriteTest : public MouseSequenceTest,
                                  public ::testing::WithParamInterface<TPressDuringWriteCase> {};

TEST_P(MousePressDuringWriteTest, MouseHostMirrorAndProfileAgreeAfterTheWrite) {
    using namespace MouseSettings;
    real->Profile(0).settingsImage[BRIGHTNESS] = 1;
    const uint8_t command = GetParam().command;
    mouse->onCommandTaken = [this, command](uint8_t taken) {
        if (taken == command) {
            mouse->onCommandTaken = nullptr;
            mouse->PressDpiLevel(4);
        }
    };
    ASSERT_TRUE(real->WriteDevice(true, false));

    // The press stays on the mouse, and the write's own change reached it.
    EXPECT_EQ(mouse->Settings()[DPI_LEVEL], 4);
    EXPECT_EQ(mouse->Settings()[BRIGHTNESS], 1);
    EXPECT_TRUE(IsSettingsImageValid(mouse->Settings()));
    const TMouseProfileRecord& record = real->Profile(0);
    EXPECT_TRUE(IsSettingsImageValid(record.settingsImage));
    EXPECT_EQ(record.ComputeChecksum(), record.StoredChecksum());
    EXPECT_EQ(std::memcmp(real->Mirror().settings, mouse->Settings(), 50), 0);
    EXPECT_EQ(std::memcmp(record.settingsImage, mouse->Settings(), 50), 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, MousePressDuringWriteTest,
                         ::testing::Values(TPressDuringWriteCase{"BeginWrite", BEGIN_WRITE},
                                           TPressDuringWriteCase{"WriteSettings", WRITE_SETTINGS},
                                           TPressDuringWriteCase{"EndWrite", END_WRITE}),
                         TCaseName());

TEST_F(MouseSequenceTest, ReplyArrivingWhileAStatusIsHandledEndsItsCommand) {
    // The status goes out just before the read's answer; handling it sends the live settings,
    // whose wait for a transfer slot takes the answer in.
    mouse->onCommandTaken = [this](uint8_t command) {
        if (command == READ) {
            mouse->onCommandTaken = nullptr;
            mouse->PressDpiLevel(2);
        }
    };
    EXPECT_TRUE(real->ReadMemory(MouseMemory::SETTINGS_ADDRESS, 10));
    ASSERT_FALSE(features.empty()) << "the status was handled with a live report";
}

TEST_F(MouseSequenceTest, SecondWriteDuringAWriteIsRefused) {
    TFakeDeviceHost host;
    real->host = &host;
    real->GetButtonEntry(3)->block = FunctionBlockOf("Mute");
    mouse->HoldAnswerTo(BEGIN_WRITE);
    int depthInside = -1;
    QTimer meanwhile;
    meanwhile.setInterval(0);
    QObject::connect(&meanwhile, &QTimer::timeout, [&] {
        if (!mouse->HasHeldAnswer()) {
            return;
        }
        meanwhile.stop();
        // OK, APPLY and RESET while the first write waits for the mouse.
        depthInside = host.busyDepth;
        real->ApplySettings(true);
        real->ResetProfile();
        EXPECT_FALSE(real->WriteDevice(true, true));
        mouse->ReleaseHeldAnswer();
    });
    meanwhile.start();
    EXPECT_TRUE(real->WriteDevice(true, false));
    real->host = nullptr;

    EXPECT_EQ(depthInside, 1) << "the window is busy for the whole write";
    EXPECT_EQ(host.busyDepth, 0);
    EXPECT_EQ(CountOf(BEGIN_WRITE), 1);
    EXPECT_EQ(CountOf(ERASE_BLOCK), 1);
    EXPECT_EQ(CountOf(END_WRITE), 1);
    EXPECT_EQ(real->GetButtonEntry(3)->block, FunctionBlockOf("Mute")) << "no reset ran";
}

TEST_F(MouseSequenceTest, AResetAskedForInsideACommandsWaitWritesOnceTheCommandIsOver) {
    real->Profile(0).settingsImage[MouseSettings::BRIGHTNESS] = 1;
    bool asked = false;
    mouse->onCommandTaken = [&](uint8_t command) {
        if (command == STATUS && !asked) {
            asked = true;
            real->ResetProfile();
        }
    };
    // Written in there, the reset's commands would take the status reply.
    EXPECT_TRUE(real->SendCommand(STATUS, 0, nullptr, 0));
    EXPECT_EQ(CountOf(BEGIN_WRITE), 0);
    for (int i = 0; i < 50 && CountOf(END_WRITE) == 0; ++i) {
        PumpMessagesFor(20);
    }
    mouse->onCommandTaken = nullptr;
    EXPECT_EQ(CountOf(BEGIN_WRITE), 1);
    EXPECT_EQ(CountOf(END_WRITE), 1);
    EXPECT_TRUE(real->LastWriteSucceeded());
    EXPECT_EQ(mouse->Settings()[MouseSettings::BRIGHTNESS],
              real->Profile(0).settingsImage[MouseSettings::BRIGHTNESS]);
    EXPECT_NE(real->Profile(0).settingsImage[MouseSettings::BRIGHTNESS], 1);
}

} // namespace
} // namespace kavix::test
