/*
 * Changes a profile of an emulated mouse, lets the host write it, and checks three things against
 * each other: the commands that went out, the memory of the mouse, and the host's mirror of that
 * memory. SetUp attaches the mouse and then empties the logs, so what a test counts is its own
 * traffic and not that of the attach. Tests of a broken write limit how many commands the mouse
 * still answers, through answersLeft, and lift the limit with -1 before they try again. The later
 * tests leave the write sequence and follow live reports, the lighting preview and the pointer
 * values handed to the desktop.
 */
#include "device/LightingSettings.h"
#include "device/mouse/MouseProtocol.h"
#include "macro/FunctionCatalogue.h"
#include "support/CaseNames.h"
#include "support/MouseFixture.h"
#include "util/IniFile.h"

#include <cstring>

namespace kavix::test {
namespace {

using namespace MouseCommand;

class MouseWriteTest : public MouseFixture {
protected:
    void SetUp() override {
        MouseFixture::SetUp();
        auto model = std::make_unique<TFailingMouse>();
        // The plain pointer is taken before the move, because PlugMouse receives the ownership and
        // the tests still need to reach the model.
        failing = model.get();
        PlugMouse(std::move(model));
        ASSERT_TRUE(real->ready);
        sent.clear();
        features.clear();
    }
    TFailingMouse* failing = nullptr;
};

TEST_F(MouseWriteTest, NothingChangedSendsBeginAndEndOnly) {
    EXPECT_TRUE(real->WriteDevice(true, false));
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{BEGIN_WRITE, END_WRITE}));
}

TEST_F(MouseWriteTest, OneChangedButtonIsErasedAndWrittenInSmallChunks) {
    real->GetButtonEntry(2)->block = FunctionBlockOf("PlayPause");
    EXPECT_TRUE(real->WriteDevice(true, false));

    // Begin, one erase, nine chunks and end make 12 commands; another button sent along would add
    // ten more.
    ASSERT_EQ(sent.size(), 1u + 1u + 9u + 1u);
    EXPECT_EQ(sent[0].code, BEGIN_WRITE);
    EXPECT_EQ(sent[1].code, ERASE_BLOCK);
    EXPECT_EQ(sent[1].parameter, 0xC000 + 2 * 512);
    int bytes = 0;
    for (size_t i = 2; i < 11; ++i) {
        EXPECT_EQ(sent[i].code, WRITE_BUTTONS);
        // Each chunk must start where the one before it stopped. The first address, 0xC400, is the
        // erased block's own: 0xC000 + 2 * 512.
        EXPECT_EQ(sent[i].parameter, 0xC400 + bytes);
        EXPECT_LE(sent[i].length, MAX_CHUNK);
        bytes += sent[i].length;
    }
    EXPECT_EQ(bytes, 512);
    EXPECT_EQ(sent.back().code, END_WRITE);
    // The mouse holds it, and so does the mirror.
    TFunctionBlock onMouse;
    std::memcpy(onMouse.bytes, failing->Buttons() + 2 * 512, 254);
    EXPECT_EQ(onMouse, FunctionBlockOf("PlayPause"));
    // 4096 bytes are all eight blocks of 512, so this also shows that the seven untouched buttons
    // still agree.
    EXPECT_EQ(std::memcmp(real->Mirror().buttons, failing->Buttons(), 4096), 0);
}

TEST_F(MouseWriteTest, ChangedSettingsGoInOneCommand) {
    // Only the settings differ from the mirror, so no button block may be erased for this write.
    real->Profile(real->currentProfile).settingsImage[MouseSettings::BRIGHTNESS] = 1;
    EXPECT_TRUE(real->WriteDevice(true, false));
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{BEGIN_WRITE, WRITE_SETTINGS, END_WRITE}));
    EXPECT_EQ(failing->Settings()[MouseSettings::BRIGHTNESS], 1);
}

TEST_F(MouseWriteTest, ResetWritesEveryBlockAndTheSettings) {
    real->ResetProfile();
    EXPECT_EQ(CountOf(BEGIN_WRITE), 1);
    EXPECT_EQ(CountOf(WRITE_SETTINGS), 1);
    // Each of the eight blocks costs one erase and nine writes, 80 commands, and begin, settings
    // and end bring the sum to 83.
    EXPECT_EQ(CountOf(ERASE_BLOCK), 8);
    EXPECT_EQ(CountOf(WRITE_BUTTONS), 8 * 9);
    EXPECT_EQ(CountOf(END_WRITE), 1);
    // 2, 5, eight times (6 and nine 4s), 7.
    EXPECT_EQ(static_cast<int>(sent.size()), 83);
}

TEST_F(MouseWriteTest, FailureInTheMiddleClosesTheSequenceAndIsRetriedNextTime) {
    TFakeTick tick(1000, 1); // the silent command times out without real time passing
    real->GetButtonEntry(1)->block = FunctionBlockOf("Mute");
    real->GetButtonEntry(4)->block = FunctionBlockOf("Stop");
    // Begin, block 1 (erase and nine writes), block 4's erase, then silence for one command.
    failing->answersLeft = 1 + 10 + 1;
    // Twelve answers are used up by block 4's erase, so the first of its nine writes is the
    // command that meets silence.
    EXPECT_FALSE(real->WriteDevice(true, false));
    EXPECT_FALSE(real->LastWriteSucceeded());
    EXPECT_EQ(sent.back().code, END_WRITE);
    // Block 1 went through and is mirrored; block 4 is unknown and goes again.
    EXPECT_EQ(std::memcmp(real->Mirror().Block(1), real->Profile(0).Block(1), 512), 0);
    // This difference is what makes the next write send block 4 again; a mirror updated too early
    // would hide a block that is erased but not filled.
    EXPECT_NE(std::memcmp(real->Mirror().Block(4), real->Profile(0).Block(4), 512), 0);

    failing->answersLeft = -1;
    sent.clear();
    EXPECT_TRUE(real->WriteDevice(true, false));
    EXPECT_EQ(CountOf(ERASE_BLOCK), 1);
    // Entry 0 is the begin command, so entry 1 is the single erase, at 0xC800 for block 4.
    EXPECT_EQ(sent[1].parameter, 0xC000 + 4 * 512);
    EXPECT_EQ(std::memcmp(failing->Buttons(), real->Profile(0).buttonImage, 4096), 0);
}

TEST_F(MouseWriteTest, FailedBeginWritesNothing) {
    TFakeTick tick(1000, 1);
    real->GetButtonEntry(1)->block = FunctionBlockOf("Mute");
    failing->answersLeft = 0;
    EXPECT_FALSE(real->WriteDevice(true, false));
    // Unlike a failure further on, a begin without an answer is not followed by END_WRITE.
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{BEGIN_WRITE}));
}

TEST_F(MouseWriteTest, ReadingTheFilesAgainAfterAFailedWriteKeepsWhatTheMouseHolds) {
    using namespace MouseSettings;
    TFakeTick tick(1000, 1);
    uint8_t& speed = real->Profile(0).settingsImage[SPEED];
    // The new value must differ from the present one or there would be nothing to write: 3 becomes
    // 1, and anything else becomes 3.
    speed = speed == 3 ? 1 : 3;
    // A copy is needed because speed is a reference into the profile, which Activate reads again
    // below.
    const uint8_t wanted = speed;
    // The profile is saved, but the mouse does not answer the write.
    failing->answersLeft = 0;
    EXPECT_FALSE(real->WriteDevice(true, false));
    failing->answersLeft = -1;
    // The window opens again and the files are read again; the next write reaches the mouse.
    real->Activate(true);
    // Had reading the files also refilled the mirror, profile and mirror would look equal here and
    // the settings would never be sent.
    EXPECT_TRUE(real->WriteDevice(true, false));
    EXPECT_EQ(failing->Settings()[SPEED], wanted);
    EXPECT_EQ(std::memcmp(real->Mirror().settings, failing->Settings(), 50), 0);
}

TEST_F(MouseWriteTest, ApplyMakesTheCurrentProfileTheStartupProfile) {
    real->SelectProfile(3);
    real->ApplySettings(true);
    EXPECT_EQ(real->startupProfile, 3);
    EXPECT_EQ(real->userProfile, 3);
    TIniFile ini(real->ModelIniPath());
    // The ini holds the profile number counted from zero, the same 3 that was given to
    // SelectProfile.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Setting"), QStringLiteral("ActiveProfile"), {}),
              QStringLiteral("3"));
}

TEST_F(MouseWriteTest, LiveSettingsShowBrightnessThreeAsFour) {
    real->Profile(real->currentProfile).settingsImage[MouseSettings::BRIGHTNESS] = 3;
    EXPECT_TRUE(real->SendLiveSettings(false, false));
    ASSERT_EQ(features.size(), 1u);
    const auto& report = features.back();
    // The report is its id byte and 50 settings bytes, so a settings offset n lies at n + 1 in the
    // report.
    ASSERT_EQ(report.size(), 51u);
    EXPECT_EQ(report[0], 0x20);
    EXPECT_EQ(report[1 + MouseSettings::BRIGHTNESS], 4);
    EXPECT_EQ(report[49], 0x32);
    EXPECT_EQ(report[50], 0x32);
    ASSERT_TRUE(failing->LiveSettings().has_value());

    real->OnMainWindowClose(false);
    // Closing sends one more report with the last two bytes zero, and the mouse then drops its
    // live settings.
    EXPECT_EQ(features.back()[49], 0);
    EXPECT_EQ(features.back()[50], 0);
    EXPECT_FALSE(failing->LiveSettings().has_value());
}

TEST_F(MouseWriteTest, LightingPreviewIsUndoneUnlessKept) {
    uint8_t* settings = real->Profile(real->currentProfile).settingsImage;
    const std::vector<uint8_t> own(settings, settings + 48);
    TLightingSetting preview = FactoryLightingSetting();
    preview.effect = 0; // steady
    preview.rgbMode = 0;
    // The lowest byte of the colour goes first: 0x11 lands at the colour's offset and 0x33 two
    // bytes further.
    preview.colour = 0x00332211;
    preview.speed = 1;
    preview.brightness = 2;
    real->PreviewLighting(&preview, false, false);
    EXPECT_EQ(settings[MouseSettings::LIGHTING], MouseSettings::EFFECT_STEADY);
    EXPECT_EQ(settings[MouseSettings::LOGO_COLOUR], 0x11);
    EXPECT_EQ(settings[MouseSettings::WHEEL_COLOUR + 2], 0x33);
    // Speed is stored one higher than the preview gives it, 1 as 2, while brightness 2 stays 2.
    EXPECT_EQ(settings[MouseSettings::SPEED], 2);
    EXPECT_EQ(settings[MouseSettings::BRIGHTNESS], 2);

    real->PreviewLighting(nullptr, false, false);
    EXPECT_EQ(std::vector<uint8_t>(settings, settings + 48), own);

    preview.effect = 1;
    preview.rgbMode = 1;
    // The second argument is true this time, so the ending call below leaves the previewed
    // lighting in the profile.
    real->PreviewLighting(&preview, true, false);
    real->PreviewLighting(nullptr, false, false);
    EXPECT_EQ(settings[MouseSettings::LIGHTING],
              MouseSettings::EFFECT_BREATHING | MouseSettings::LIGHTING_RGB);
    // RGB mode keeps the profile's own LED colours.
    EXPECT_EQ(settings[MouseSettings::LOGO_COLOUR + 1], own[MouseSettings::LOGO_COLOUR + 1]);
}

// The first four values go into the profile record, and the last three are what the desktop must
// hold afterwards.
struct TPointerCase {
    const char* name;
    int32_t doubleClick;
    int32_t speed;
    int32_t lines;
    uint8_t fullPage;
    int expectDoubleClick;
    int expectSpeed;
    int expectLines;
};
void PrintTo(const TPointerCase& c, std::ostream* os) {
    *os << c.name;
}

class PointerSettingsTest : public MouseWriteTest,
                            public ::testing::WithParamInterface<TPointerCase> {};

TEST_P(PointerSettingsTest, OnlyValuesInRangeReachTheDesktop) {
    const TPointerCase& c = GetParam();
    // These start values appear in no record of the cases, so finding them afterwards means that
    // the record's value was refused.
    system.doubleClickTime = 500;
    system.pointerSpeed = 7;
    system.wheelLines = 5;
    TMouseProfileRecord& record = real->Profile(0);
    WriteLe32(record.doubleClickTime, static_cast<uint32_t>(c.doubleClick));
    WriteLe32(record.pointerSpeed, static_cast<uint32_t>(c.speed));
    WriteLe32(record.wheelLines, static_cast<uint32_t>(c.lines));
    record.wheelFullPage = c.fullPage;
    real->ApplyPointerSettings(0);
    EXPECT_EQ(system.doubleClickTime, c.expectDoubleClick);
    EXPECT_EQ(system.pointerSpeed, c.expectSpeed);
    EXPECT_EQ(system.wheelLines, c.expectLines);
}

// The cases sit on the limits: double-click time 200 and 900 pass but 199 and 901 do not, speed 1
// and 20 pass but 0 and 21 do not, and 11 lines pass but 0 and 12 do not. A set full-page flag
// wins over the line count and gives -1.
INSTANTIATE_TEST_SUITE_P(Ranges, PointerSettingsTest,
                         ::testing::Values(TPointerCase{"InRange", 900, 20, 11, 0, 900, 20, 11},
                                           TPointerCase{"BelowRange", 199, 0, 0, 0, 500, 7, 5},
                                           TPointerCase{"AboveRange", 901, 21, 12, 0, 500, 7, 5},
                                           TPointerCase{"FullPage", 200, 1, 1, 1, 200, 1, -1}),
                         TCaseName());

} // namespace
} // namespace kavix::test
