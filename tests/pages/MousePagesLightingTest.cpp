/*
 * Checks that each control of the lighting page writes its value into the settings block of the
 * profile, updates the controls that depend on it and sends one live report so the mouse previews
 * the change. A test sets a starting state, clears the logged reports, clicks, then compares the
 * record, the elements and the report. Menu and colour answers are queued before the click that
 * uses them. Closing a menu or a colour window without a choice must leave the record alone and
 * send no live report.
 */
#include "MousePagesFixture.h"

namespace kavix::test {
namespace {

using Fake = TFakePageServices;
using namespace MouseSettings;

// The colour mode shares the LIGHTING byte with the effect, which is read under
// LIGHTING_EFFECT_MASK, so a change of one must keep the other.
constexpr uint8_t RGB_BIT = LIGHTING_RGB;

class MousePagesLightingTest : public MousePagesFixture {
protected:
    TSkin& Lighting() { return Page(MousePage::LIGHTING); }
    bool Enabled(const char* name) { return Element(Lighting(), name).enabled; }

    // The one live report sent since the last clear carries the record's settings block.
    void ExpectOneLivePreview() {
        // Counts the reports since features was last cleared, so a test clears it right before the
        // click it checks.
        const auto live = LiveReports();
        ASSERT_EQ(live.size(), 1u);
        ASSERT_EQ(live[0].size(), 1u + MouseReport::LIVE_SETTINGS_SIZE);
        std::vector<uint8_t> expected(Settings(), Settings() + SIZE);
        // One brightness stays in the record as chosen but goes out to the mouse as another value,
        // so only the expected copy is changed here.
        if (expected[BRIGHTNESS] == BRIGHTNESS_NOT_SHOWN) {
            expected[BRIGHTNESS] = BRIGHTNESS_SHOWN_INSTEAD;
        }
        // Byte 0 is the report id, the settings block starts at byte 1, and the marker follows at
        // 1 + SIZE, low byte first.
        EXPECT_EQ(std::vector<uint8_t>(live[0].begin() + 1, live[0].begin() + 1 + SIZE), expected);
        EXPECT_EQ(ReadLe16(live[0].data() + 1 + SIZE), MouseReport::LIVE_PREVIEW_MARKER);
    }
};

TEST_F(MousePagesLightingTest, EffectMenuSetsTheEffectKeepsTheColourModeAndPreviews) {
    Settings()[LIGHTING] = RGB_BIT | EFFECT_STEADY;
    struct TCase {
        int answer;
        uint8_t effect;
        int name;
    };
    // The answers index the menu items. Starting from steady, the order blink, breathing, steady
    // makes each step a real change, the last one included.
    for (const TCase& c : {TCase{1, EFFECT_BLINK, 105}, TCase{0, EFFECT_BREATHING, 102},
                           TCase{2, EFFECT_STEADY, 101}}) {
        SCOPED_TRACE(c.answer);
        features.clear();
        services.menuAnswers.push_back(c.answer);
        Click(Lighting(), "Mode Effect Sel");
        ASSERT_FALSE(services.menus.empty());
        EXPECT_EQ(services.menus.back().element, "Mode Effect Sel");
        EXPECT_EQ(services.menus.back().items,
                  QStringList({Fake::Row(102), Fake::Row(105), Fake::Row(101)}));
        EXPECT_EQ(Settings()[LIGHTING], RGB_BIT | c.effect);
        EXPECT_EQ(Lighting().GetCaption("Light Effect Caption"), Fake::Row(c.name));
        ExpectOneLivePreview();
    }

    features.clear();
    Click(Lighting(), "Mode Effect Sel"); // closed without a choice
    EXPECT_EQ(Settings()[LIGHTING], RGB_BIT | EFFECT_STEADY);
    EXPECT_TRUE(LiveReports().empty());
}

TEST_F(MousePagesLightingTest, SpeedRadiosAndBarsStoreAndPreview) {
    struct TCase {
        const char* radio;
        uint8_t speed;
    };
    Settings()[LIGHTING] = EFFECT_BREATHING; // the speed bar is in use
    // Selecting the profile again redraws the page from the record, which enables the speed
    // controls for this effect.
    real->SelectProfile(real->currentProfile);
    for (const TCase& c : {TCase{"Light Speed Radio Fast", 1}, TCase{"Light Speed Radio Middle", 2},
                           TCase{"Light Speed Radio Slow", 3}}) {
        SCOPED_TRACE(c.radio);
        features.clear();
        Click(Lighting(), c.radio);
        EXPECT_EQ(Settings()[SPEED], c.speed);
        EXPECT_EQ(Element(Lighting(), "Light Speed TrackBar").trackPosition, c.speed);
        ExpectOneLivePreview();
    }

    features.clear();
    // The loop left the speed at 3, so a click on 1 moves the bar and must also press the Fast
    // radio.
    ASSERT_EQ(ClickTrack(Lighting(), "Light Speed TrackBar", 1), 1);
    EXPECT_EQ(Settings()[SPEED], 1);
    EXPECT_TRUE(Element(Lighting(), "Light Speed Radio Fast").down);
    ExpectOneLivePreview();

    features.clear();
    ASSERT_EQ(ClickTrack(Lighting(), "Light Bright TrackBar", 3), 3);
    EXPECT_EQ(Settings()[BRIGHTNESS], 3);
    ExpectOneLivePreview();
    // The record keeps 3 while the report carries the substitute; the added 1 skips the report id.
    EXPECT_EQ(LiveReports()[0][1 + BRIGHTNESS], BRIGHTNESS_SHOWN_INSTEAD)
        << "the mouse has no brightness 3";
}

TEST_F(MousePagesLightingTest, RgbModeDisablesTheSingleColourControls) {
    Settings()[LIGHTING] = EFFECT_BLINK;
    real->SelectProfile(real->currentProfile);
    struct TCase {
        const char* radio;
        bool rgb;
    };
    // RGB goes first and single second, so the colour controls are seen to go off and come back,
    // and blink must survive both switches.
    for (const TCase& c : {TCase{"Led RGB Mode", true}, TCase{"Led Single Mode", false}}) {
        SCOPED_TRACE(c.radio);
        features.clear();
        Click(Lighting(), c.radio);
        EXPECT_EQ((Settings()[LIGHTING] & RGB_BIT) != 0, c.rgb);
        EXPECT_EQ(Settings()[LIGHTING] & LIGHTING_EFFECT_MASK, EFFECT_BLINK);
        for (const char* name : {"Led Logo Color", "Led Scroll Color", "Reset Single Led Setup"}) {
            EXPECT_EQ(Enabled(name), !c.rgb) << name;
        }
        ExpectOneLivePreview();
    }
}

TEST_F(MousePagesLightingTest, SpeedBarIsDisabledOnlyForASteadySingleColour) {
    struct TCase {
        uint8_t lighting;
        bool speedBar;
    };
    // Of these four, only steady without the RGB bit turns the speed controls off; steady with the
    // bit leaves them on.
    for (const TCase& c : {TCase{EFFECT_STEADY, false}, TCase{RGB_BIT | EFFECT_STEADY, true},
                           TCase{EFFECT_BREATHING, true}, TCase{EFFECT_BLINK, true}}) {
        SCOPED_TRACE(c.lighting);
        Settings()[LIGHTING] = c.lighting;
        real->SelectProfile(real->currentProfile);
        for (const char* element : {"Light Speed TrackBar", "Light Speed Radio Slow",
                                    "Light Speed Radio Middle", "Light Speed Radio Fast"}) {
            EXPECT_EQ(Enabled(element), c.speedBar) << element;
        }
        for (const char* caption : {"Light Speed Slow Caption", "Light Speed Fast Caption"}) {
            EXPECT_EQ(Element(Lighting(), caption).dimmed, !c.speedBar) << caption;
        }
    }
}

TEST_F(MousePagesLightingTest, ColourBoxStoresAndPreviewsOnlyAConfirmedColour) {
    struct TCase {
        const char* box;
        int offset;
        int record;
        std::optional<uint32_t> answer;
    };
    // The cancelled rows come after the confirmed ones, so the window must open on the colours
    // just stored: the third row expects 10, 20, 30.
    const TCase cases[] = {
        {"Led Logo Color", LOGO_COLOUR, 6, SkinRgb(10, 20, 30)},
        {"Led Scroll Color", WHEEL_COLOUR, 7, SkinRgb(200, 100, 50)},
        {"Led Logo Color", LOGO_COLOUR, 6, std::nullopt},
        {"Led Scroll Color", WHEEL_COLOUR, 7, std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.answer ? " confirmed" : " cancelled"));
        const QByteArray before = EncodeMouseProfile(Record());
        // Points into the live record and so reads the new colour after the click; the colour
        // expected in the window is therefore worked out beforehand.
        const uint8_t* rgb = Settings() + c.offset;
        const uint32_t shown = SkinRgb(rgb[0], rgb[1], rgb[2]);
        features.clear();
        services.colorRequests.clear();
        services.colorAnswers.push_back(c.answer);
        Click(Lighting(), c.box);
        ASSERT_EQ(services.colorRequests.size(), 1u);
        EXPECT_EQ(services.colorRequests[0], shown) << "the window opens on the current colour";
        if (!c.answer) {
            EXPECT_EQ(EncodeMouseProfile(Record()), before);
            EXPECT_TRUE(LiveReports().empty());
            continue;
        }
        const uint32_t colour = *c.answer;
        EXPECT_EQ(rgb[0], SkinRed(colour));
        EXPECT_EQ(rgb[1], SkinGreen(colour));
        EXPECT_EQ(rgb[2], SkinBlue(colour));
        // A chosen colour is stored twice: as three bytes in the settings, and here as a 1, the
        // four-byte colour with its low byte first, and a 0.
        const uint8_t* record = Record().colours[c.record];
        EXPECT_EQ(record[0], 1);
        EXPECT_EQ(ReadLe32(record + 1), colour);
        EXPECT_EQ(record[5], 0);
        EXPECT_EQ(Element(Lighting(), c.box).color, colour);
        ExpectOneLivePreview();
    }
}

TEST_F(MousePagesLightingTest, ResetSingleLedSetupGivesBothLedsGreen) {
    services.colorAnswers.push_back(SkinRgb(1, 2, 3));
    Click(Lighting(), "Led Logo Color");
    services.colorAnswers.push_back(SkinRgb(4, 5, 6));
    Click(Lighting(), "Led Scroll Color");
    // Drops the reports of the two choices above; the reset changes both colours but must send a
    // single report.
    features.clear();

    Click(Lighting(), "Reset Single Led Setup");
    const uint32_t green = SkinRgb(0, 255, 0);
    for (int offset : {LOGO_COLOUR, WHEEL_COLOUR}) {
        EXPECT_EQ(SkinRgb(Settings()[offset], Settings()[offset + 1], Settings()[offset + 2]),
                  green);
    }
    for (int record : {6, 7}) {
        EXPECT_EQ(ReadLe32(Record().colours[record] + 1), green);
    }
    EXPECT_EQ(Element(Lighting(), "Led Logo Color").color, green);
    ExpectOneLivePreview();
}

} // namespace
} // namespace kavix::test
