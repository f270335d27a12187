/*
 * Feeds hand-built input reports to the parser and checks where their contents land: a status
 * report updates the start-up profile and the mirror, a read reply fills the mirror's settings or
 * button image. Values out of range and replies that do not fit must leave the old contents alone.
 * The last test goes the longer way, from a press on the emulated mouse through Pump to the
 * profile.
 */
#include "device/mouse/MouseProtocol.h"
#include "support/CaseNames.h"
#include "support/MouseFixture.h"

#include <cstring>

namespace kavix::test {
namespace {

// Input reports fed straight to the parser.
class MouseParseTest : public MouseFixture {
protected:
    // Bytes not set here stay 0, including the flag that marks the lighting byte valid, so these
    // reports leave the lighting alone unless a test sets that flag.
    static std::vector<uint8_t> Status(uint8_t polling, uint8_t level, uint16_t firstDpi = 400) {
        std::vector<uint8_t> data(63, 0);
        data[MouseReport::CODE] = MouseCommand::STATUS;
        data[MouseReport::STATUS_POLLING] = polling;
        data[MouseReport::STATUS_DPI_LEVEL] = level;
        WriteLe16(data.data() + MouseReport::STATUS_DPI_VALUES, firstDpi);
        return data;
    }
    static std::vector<uint8_t> ReadReply(uint16_t address, uint8_t length, uint8_t fill) {
        std::vector<uint8_t> data(63, 0);
        data[MouseReport::CODE] = MouseCommand::READ;
        WriteLe16(data.data() + MouseReport::ADDRESS, address);
        data[MouseReport::LENGTH] = length;
        // The whole payload is filled whatever length says, so a parser that copied too much would
        // leave fill bytes behind.
        std::memset(data.data() + MouseReport::PAYLOAD, fill, 59);
        return data;
    }
    bool Parse(const std::vector<uint8_t>& data) {
        return real->ParseInputReport(4, data.data(), static_cast<uint16_t>(data.size()));
    }
    uint8_t* Startup() { return real->Profile(real->startupProfile).settingsImage; }
};

TEST_F(MouseParseTest, OnlyReportFourOfSixtyThreeBytesIsTheMouses) {
    const auto data = Status(2, 1);
    EXPECT_FALSE(real->ParseInputReport(5, data.data(), 63));
    EXPECT_FALSE(real->ParseInputReport(4, data.data(), 62));
    auto other = data;
    other[0] = 0x55; // unknown codes are still the mouse's
    EXPECT_TRUE(Parse(other));
}

struct TStatusCase {
    const char* name;
    uint8_t polling;
    uint8_t level;
    uint8_t expectPolling;
    uint8_t expectLevel;
};
void PrintTo(const TStatusCase& c, std::ostream* os) {
    *os << c.name;
}

class MouseStatusTest : public MouseParseTest, public ::testing::WithParamInterface<TStatusCase> {};

TEST_P(MouseStatusTest, KnownValuesAreTakenOthersIgnored) {
    const TStatusCase& c = GetParam();
    Startup()[MouseSettings::POLLING] = 8;
    Startup()[MouseSettings::DPI_LEVEL] = 2;
    EXPECT_TRUE(Parse(Status(c.polling, c.level)));
    EXPECT_EQ(Startup()[MouseSettings::POLLING], c.expectPolling);
    EXPECT_EQ(Startup()[MouseSettings::DPI_LEVEL], c.expectLevel);
    // Only the profile was preset, yet the mirror must show the same value even when the reported
    // one is ignored.
    EXPECT_EQ(real->Mirror().settings[MouseSettings::POLLING], c.expectPolling);
    EXPECT_EQ(real->Mirror().settings[MouseSettings::DPI_LEVEL], c.expectLevel);
}

// A bad field is dropped alone: polling 3 keeps the preset 8 while the level 4 beside it is taken,
// and level 6 keeps the preset 2 while polling 4 is taken.
INSTANTIATE_TEST_SUITE_P(Values, MouseStatusTest,
                         ::testing::Values(TStatusCase{"Taken", 1, 5, 1, 5},
                                           TStatusCase{"PollingThreeIgnored", 3, 4, 8, 4},
                                           TStatusCase{"LevelSixIgnored", 4, 6, 4, 2}),
                         TCaseName());

TEST_F(MouseParseTest, DisabledLevelThatBecomesCurrentIsEnabled) {
    // The enable flag is the first byte of a level's block; this is the block of level 4, counted
    // from 0.
    const int enabled = MouseSettings::LEVELS + MouseSettings::LEVEL_SIZE * 4;
    Startup()[enabled] = 0;
    Parse(Status(1, 4));
    EXPECT_EQ(Startup()[enabled], 1);
}

TEST_F(MouseParseTest, DpiValuesComeFromTheFirstStatusAfterAnAttachOnly) {
    // The second status must not replace 800; only the detach lets the next one set the values.
    Parse(Status(1, 1, 800));
    Parse(Status(1, 1, 1600));
    EXPECT_EQ(real->DpiValues()[0], 800u);
    real->OnDetached();
    Parse(Status(1, 1, 1600));
    EXPECT_EQ(real->DpiValues()[0], 1600u);
}

TEST_F(MouseParseTest, LightingIsTakenOnlyWhenMarkedValid) {
    Startup()[MouseSettings::LIGHTING] = 2;
    auto data = Status(1, 1);
    data[MouseReport::STATUS_LIGHTING] = 0x81;
    Parse(data);
    EXPECT_EQ(Startup()[MouseSettings::LIGHTING], 2);
    data[MouseReport::STATUS_LIGHTING_VALID] = 1;
    Parse(data);
    EXPECT_EQ(Startup()[MouseSettings::LIGHTING], 0x81);
}

TEST_F(MouseParseTest, ReadRepliesLandInTheirImageOnlyWhenTheyFit) {
    // This has to be a copy, since Mirror() hands out the live object. Settings start at 0xBE00,
    // so 0xBE30 is byte 48 and only two bytes fit before 0xBE32.
    const auto before = real->Mirror();
    Parse(ReadReply(0xBE30, 4, 0xAB)); // would end past 0xBE32
    EXPECT_EQ(std::memcmp(&before, &real->Mirror(), sizeof before), 0);
    Parse(ReadReply(0xBE30, 2, 0xAB));
    EXPECT_EQ(real->Mirror().settings[48], 0xAB);
    EXPECT_EQ(real->Mirror().settings[49], 0xAB);
    // The button image covers 0xC000 to 0xCFFF: 0xCFC5 + 59 is exactly 0xD000, while a start one
    // byte later overruns it and the whole reply is dropped.
    Parse(ReadReply(0xCFC5, 59, 0xCD)); // the last 59 bytes of the button image
    EXPECT_EQ(real->Mirror().buttons[4095], 0xCD);
    const auto full = real->Mirror();
    Parse(ReadReply(0xCFC6, 59, 0xEE)); // one past the end
    Parse(ReadReply(0xBDFF, 2, 0xEE));  // starts before the settings
    EXPECT_EQ(std::memcmp(&full, &real->Mirror(), sizeof full), 0);
    // A length above 59 counts as 59.
    Parse(ReadReply(0xC000, 200, 0x11));
    EXPECT_EQ(real->Mirror().buttons[58], 0x11);
    EXPECT_NE(real->Mirror().buttons[59], 0x11);
}

TEST_F(MouseParseTest, ButtonPressOnTheMouseReachesTheStartupProfile) {
    TVirtualMouse* model = PlugMouse();
    sent.clear();
    model->PressDpiLevel(0);
    model->PressPollingRate(8);
    Pump();
    EXPECT_EQ(Startup()[MouseSettings::DPI_LEVEL], 0);
    EXPECT_EQ(Startup()[MouseSettings::POLLING], 8);
    // It is previewed at once, since the start-up profile is shown.
    ASSERT_FALSE(features.empty());
    EXPECT_EQ(features.back()[0], 0x20);
}

} // namespace
} // namespace kavix::test
