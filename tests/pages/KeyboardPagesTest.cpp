/*
 * Operates the keyboard's settings pages by clicks at element positions and checks the results in
 * four places: the profile's settings bytes, the page elements, the commands sent to the emulated
 * keyboard and the system's key repeat. A test either clicks and reads the bytes back, or writes
 * bytes directly and calls Reselect so that the pages take them up. Changes that start at the
 * keyboard go through the emulated model and need a Pump before the pages show them. ClearSent
 * marks the point from which previews are counted.
 */
#include "pages/keyboard/KeyboardPages.h"

#include "skin/Skin.h"
#include "support/FakePageServices.h"
#include "support/KeyboardFixture.h"

#include <stdexcept>

namespace kavix::test {
namespace {

using Fake = TFakePageServices;
using namespace KeyboardSettings;
using namespace KeyboardCommand;

// The keyboard class bound to the emulated keyboard, its pages built on a fake main window
// from the staged skins and driven as a user would.
class KeyboardPagesTest : public KeyboardFixture {
protected:
    // The keyboard has to be plugged in and written once before the pages are built on it.
    // ClearSent comes last, so commands from these steps do not count in a test; a failed ASSERT
    // here keeps the test body from running.
    void SetUp() override {
        KeyboardFixture::SetUp();
        model = PlugKeyboard();
        ASSERT_TRUE(keyboard->ready);
        ASSERT_TRUE(keyboard->WriteDevice(false, false));
        keyboard->host = &services;
        pageSet = std::make_unique<TKeyboardPages>(*keyboard, &services);
        ASSERT_TRUE(pageSet->BuildPages(QStringLiteral(KAVIX_STAGE_DIR "/skins/"), &services.form,
                                        286, 144));
        services.form.show();
        ClearSent();
    }
    void TearDown() override {
        pageSet.reset(); // the pages go before the class and the form they draw on
        keyboard.reset();
        KeyboardFixture::TearDown();
    }
    TSkin& Page(int page) { return *pageSet->pages[static_cast<size_t>(page)]; }
    // Looked up anew at each call, so it follows the current profile. Writing through it does not
    // refresh the pages; Reselect does.
    uint8_t* Settings() { return keyboard->Profile(keyboard->currentProfile).Settings(); }
    // Throws because an ASSERT cannot be used in a function that returns a reference; the test
    // framework reports the exception as a failure of the test.
    TSkinButton& Element(TSkin& skin, const QString& name) {
        TSkinButton* b = skin.FindButton(name);
        if (b == nullptr) {
            throw std::runtime_error("no element " + name.toStdString());
        }
        return *b;
    }
    void Click(TSkin& skin, const QString& name) {
        const TSkinRect& r = Element(skin, name).main.rect;
        ClickSkinAt(skin, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Returns the value the click landed on. Compare against that rather than against the value
    // asked for.
    int ClickTrack(TSkin& skin, const QString& name, int value) {
        return ClickTrackBar(skin, Element(skin, name), value);
    }
    void Reselect() { keyboard->SelectProfile(keyboard->currentProfile); }

    TVirtualKeyboard* model = nullptr;
    TFakePageServices services;
    std::unique_ptr<TKeyboardPages> pageSet;
};

TEST_F(KeyboardPagesTest, PollingBarSnapsToItsStepAndPreviewsOnlyWhenTheStepChanges) {
    struct TCase {
        int drag;
        uint8_t step;
        int shown;
        bool preview;
    };
    // Starts at step 3, so that the first drag, to step 1, is a change and must preview.
    Settings()[POLLING] = 3;
    Reselect();
    ClearSent();
    // The order matters, as each drag starts from the step the last one left. Dragging to 60 picks
    // step 1 and shows 52; 70 is still step 1, so the bar returns to 52 without a preview. In the
    // same way 160 moves to step 3 and 190 stays there.
    for (const TCase& c :
         {TCase{60, 1, 52, true}, TCase{70, 1, 52, false}, TCase{20, 0, 26, true},
          TCase{140, 2, 101, true}, TCase{160, 3, 200, true}, TCase{190, 3, 200, false}}) {
        SCOPED_TRACE(c.drag);
        ClearSent();
        const int clicked = ClickTrack(Page(KeyboardPage::SENSITIVITY), "POLLING RATE", c.drag);
        // Confirms that the click really fell within the intended step before the page's reaction
        // to it is judged.
        ASSERT_EQ(KeyboardPageValues::PollingStepAt(clicked), c.step) << clicked;
        EXPECT_EQ(Settings()[POLLING], c.step);
        EXPECT_EQ(Element(Page(KeyboardPage::SENSITIVITY), "POLLING RATE").trackPosition, c.shown);
        EXPECT_EQ(CountOf(BEGIN_PREVIEW), c.preview ? 1 : 0);
    }
}

TEST_F(KeyboardPagesTest, PollingStepsShowAtTheirPositions) {
    // Steps 4 and 0xFF lie past the last one and show at 26, the position of step 0.
    for (const auto& [step, position] :
         {std::pair<uint8_t, int>{0, 26}, {1, 52}, {2, 101}, {3, 200}, {4, 26}, {0xFF, 26}}) {
        SCOPED_TRACE(int(step));
        Settings()[POLLING] = step;
        Reselect();
        EXPECT_EQ(Element(Page(KeyboardPage::SENSITIVITY), "POLLING RATE").trackPosition, position);
    }
}

TEST_F(KeyboardPagesTest, ChoosingAColourSetStopsTheColourCycleAndPreviews) {
    // The cycle flag starts on and the set at 0, so the click has to change both bytes.
    Settings()[RGB] = 1;
    Settings()[COLOUR_SET] = 0;
    Reselect();
    ClearSent();
    Click(Page(KeyboardPage::LIGHTING), "QK408RB lighting COLOR SET2");
    // Captions count from 1 and stored sets from 0: SET2 is stored as 1, and Color Mode3 below as
    // 2.
    EXPECT_EQ(Settings()[COLOUR_SET], 1);
    EXPECT_EQ(Settings()[RGB], 0);
    EXPECT_EQ(CountOf(BEGIN_PREVIEW), 1);
    EXPECT_TRUE(IsKeyboardSettingsValid(Settings()));
    // The colour-mode radios choose the set and leave the flag alone.
    Settings()[RGB] = 1;
    Click(Page(KeyboardPage::LIGHTING), "Color Mode3");
    EXPECT_EQ(Settings()[COLOUR_SET], 2);
    EXPECT_EQ(Settings()[RGB], 1);
    // Both groups of controls show the same byte, so choosing by radio must also press the
    // matching set button.
    EXPECT_TRUE(Page(KeyboardPage::LIGHTING).GetDown("QK408RB lighting COLOR SET3"));
}

TEST_F(KeyboardPagesTest, EffectsFromTheMenuAndTheRadiosStoreCaptionAndPreview) {
    struct TCase {
        // Index into the menu's rows, which are breathing (102), blink (105) and steady (101);
        // answer 1 therefore means blink.
        int menuAnswer; // -1: the radio is clicked
        const char* radio;
        uint8_t effect;
        int caption;
    };
    for (const TCase& c :
         {TCase{1, nullptr, EFFECT_BLINK, 105}, TCase{0, nullptr, EFFECT_BREATHING, 102},
          TCase{-1, "QK408RB lighting EFFECT FULL", EFFECT_STEADY, 101},
          TCase{-1, "QK408RB lighting EFFECT BLINK", EFFECT_BLINK, 105}}) {
        SCOPED_TRACE(c.effect);
        ClearSent();
        if (c.menuAnswer >= 0) {
            // Queued before the click, because the menu asks for its answer while the click is
            // being handled.
            services.menuAnswers.push_back(c.menuAnswer);
            Click(Page(KeyboardPage::LIGHTING), "Mode Effect Sel");
            EXPECT_EQ(services.menus.back().items,
                      QStringList({Fake::Row(102), Fake::Row(105), Fake::Row(101)}));
        } else {
            Click(Page(KeyboardPage::LIGHTING), c.radio);
        }
        EXPECT_EQ(Settings()[EFFECT], c.effect);
        EXPECT_EQ(Page(KeyboardPage::LIGHTING).GetCaption("Mode Caption"), Fake::Row(c.caption));
        EXPECT_EQ(CountOf(BEGIN_PREVIEW), 1);
    }
}

TEST_F(KeyboardPagesTest, SpeedBarIsDisabledForASteadySingleColour) {
    struct TCase {
        uint8_t effect;
        uint8_t rgb;
        bool enabled;
    };
    // Steady light with the RGB flag at 0 has nothing that moves, so speed means nothing there.
    // Setting the flag, or choosing blink or breathing, brings the bar back.
    for (const TCase& c : {TCase{EFFECT_STEADY, 0, false}, TCase{EFFECT_STEADY, 1, true},
                           TCase{EFFECT_BLINK, 0, true}, TCase{EFFECT_BREATHING, 0, true}}) {
        Settings()[EFFECT] = c.effect;
        Settings()[RGB] = c.rgb;
        Reselect();
        EXPECT_EQ(Element(Page(KeyboardPage::LIGHTING), "Light_Speed_TrackBar").enabled, c.enabled)
            << int(c.effect) << "/" << int(c.rgb);
        // Its end captions are drawn silver, or in the disabled grey with the bar.
        for (const char* caption : {"Speed Slow Caption", "Speed Fast Caption"}) {
            const TSkinRect& r = Element(Page(KeyboardPage::LIGHTING), caption).elementRect;
            const QImage drawn = Page(KeyboardPage::LIGHTING)
                                     .Surface()
                                     .work.copy(r.left, r.top, r.Width(), r.Height());
            // Takes the lightest pixel, since most of the area is background and the edges of
            // letters are blended. Silver has a lightness of 192, above the threshold of 160; the
            // disabled grey has to stay at or below it.
            int brightest = 0;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    brightest = std::max(brightest, QColor(drawn.pixel(x, y)).lightness());
                }
            }
            EXPECT_EQ(brightest > 160, c.enabled) << caption << " at " << brightest;
        }
    }
}

TEST_F(KeyboardPagesTest, AStoredRepeatDelayPastTheLastShowsAndAppliesAsTheLast) {
    // The last delay step is 3. A stored 5 must show as that step's button, Delay8 with 1000 ms,
    // reach the system as 3 and be corrected to 3 in the profile itself.
    keyboard->Profile(0).SetRepeatDelay(5);
    Reselect();
    EXPECT_TRUE(Page(KeyboardPage::SENSITIVITY).GetDown("REPEAT Delay8"));
    EXPECT_EQ(Page(KeyboardPage::SENSITIVITY).GetCaption("REPEAT Delay str"),
              Fake::Row(132) + " 1000 ms");
    EXPECT_EQ(system.repeatDelay, 3);
    EXPECT_EQ(keyboard->Profile(0).RepeatDelay(), 3);
}

TEST_F(KeyboardPagesTest, RepeatControlsAreTriedOutWithoutSavingAndHidingPutsTheSavedBack) {
    // Delay1 is step 0, shown as 250 ms. The profile and the live system value follow at once,
    // while the saved pair stays at delay 1 and rate 31.
    Click(Page(KeyboardPage::SENSITIVITY), "REPEAT Delay1");
    EXPECT_EQ(keyboard->Profile(0).RepeatDelay(), 0);
    EXPECT_EQ(system.repeatDelay, 0);
    EXPECT_EQ(Page(KeyboardPage::SENSITIVITY).GetCaption("REPEAT Delay str"),
              Fake::Row(132) + " 250 ms");
    const int rate = ClickTrack(Page(KeyboardPage::SENSITIVITY), "REPEAT RATE", 8);
    EXPECT_EQ(keyboard->Profile(0).RepeatRate(), rate);
    EXPECT_EQ(system.repeatRate, rate);
    EXPECT_EQ(system.savedRepeatDelay, 1);
    EXPECT_EQ(system.savedRepeatRate, 31);
    EXPECT_TRUE(sent.empty()); // nothing for the keyboard

    // The window is marked hidden before the close is reported. Closing must then restore the
    // saved 1 and 31 in the live system, in the profile and on the bar.
    services.windowVisible = false;
    keyboard->OnMainWindowClose(false);
    EXPECT_EQ(system.repeatDelay, 1);
    EXPECT_EQ(system.repeatRate, 31);
    EXPECT_EQ(keyboard->Profile(0).RepeatDelay(), 1);
    EXPECT_EQ(keyboard->Profile(0).RepeatRate(), 31);
    EXPECT_EQ(Element(Page(KeyboardPage::SENSITIVITY), "REPEAT RATE").trackPosition, 31);
}

// A Wayland desktop's compositor takes repeat values only from the store: a try-out there
// changes nothing on the desktop, the balloons say when the value is taken, and a save takes it.
TEST_F(KeyboardPagesTest, WhereTheDesktopCannotTryRepeatOutOnlyASaveReachesIt) {
    EXPECT_FALSE(Element(Page(KeyboardPage::SENSITIVITY), "REPEAT RATE").showHint);
    // Reselect has to follow, as the hints are brought up to date when the pages take up the
    // profile.
    system.triesOut = false;
    Reselect();
    for (const char* name : {"REPEAT RATE", "REPEAT Delay1", "REPEAT Delay8"}) {
        const TSkinButton& button = Element(Page(KeyboardPage::SENSITIVITY), name);
        EXPECT_TRUE(button.showHint) << name;
        EXPECT_EQ(button.hint, Fake::Row(314)) << name;
    }
    Click(Page(KeyboardPage::SENSITIVITY), "REPEAT Delay1");
    const int rate = ClickTrack(Page(KeyboardPage::SENSITIVITY), "REPEAT RATE", 8);
    // The profile takes the new delay even here; only the live system values stay at 1 and 31.
    EXPECT_EQ(keyboard->Profile(0).RepeatDelay(), 0);
    EXPECT_EQ(system.repeatDelay, 1);
    EXPECT_EQ(system.repeatRate, 31);
    services.windowVisible = false;
    keyboard->OnMainWindowClose(false);
    EXPECT_EQ(system.savedRepeatDelay, 1);

    services.windowVisible = true;
    // The controls are set again because hiding the window dropped the first try-out. Dragging to
    // the same 8 lets the saved rate be compared with the result of the first drag.
    Click(Page(KeyboardPage::SENSITIVITY), "REPEAT Delay1");
    ClickTrack(Page(KeyboardPage::SENSITIVITY), "REPEAT RATE", 8);
    ASSERT_TRUE(keyboard->WriteDevice(false, false));
    EXPECT_EQ(system.savedRepeatDelay, 0);
    EXPECT_EQ(system.savedRepeatRate, rate);
}

TEST_F(KeyboardPagesTest, LayerButtonsShowTheReportedLayer) {
    // Each layer differs from the one before it, so every report has to move the pressed button.
    // Layers count from 0 and the buttons from 1: layer 2 presses BtnM3 alone.
    for (uint8_t layer : {2, 0, 1}) {
        model->PressMacroLayer(layer);
        Pump();
        for (int m = 0; m < 3; ++m) {
            EXPECT_EQ(Page(KeyboardPage::BUTTON).GetDown(QStringLiteral("BtnM%1").arg(m + 1)),
                      m == layer)
                << int(layer);
        }
    }
}

TEST_F(KeyboardPagesTest, GKeysNameTheMacroTheyPlayOnTheReportedLayer) {
    // Entries lie in groups of five per layer, so key index 1 (BtnG2) on layer 2 is entry 5 * 2 +
    // 1 = 11. On layer 0 the same button shows entry 1.
    keyboard->Profile(0).entries[5 * 2 + 1].SetName(u"Reload");
    EXPECT_FALSE(Element(Page(KeyboardPage::BUTTON), "BtnG2").hint.isEmpty());
    EXPECT_EQ(Element(Page(KeyboardPage::BUTTON), "BtnG2").hint,
              QString::fromStdU16String(keyboard->Profile(0).entries[1].Name()));
    EXPECT_EQ(Page(KeyboardPage::BUTTON).GetCaption("BtnG2"),
              Element(Page(KeyboardPage::BUTTON), "BtnG2").hint)
        << "the key shows it without the pointer on it";
    model->PressMacroLayer(2);
    Pump();
    EXPECT_EQ(Element(Page(KeyboardPage::BUTTON), "BtnG2").hint, "Reload");
    EXPECT_EQ(Page(KeyboardPage::BUTTON).GetCaption("BtnG2"), "Reload");
}

// A layer clicked on the page is the one whose G keys are edited, until the keyboard's own M
// keys choose another.
TEST_F(KeyboardPagesTest, ClickedLayerIsEditedUntilTheKeyboardChoosesOne) {
    Click(Page(KeyboardPage::BUTTON), "BtnM3");
    EXPECT_TRUE(Page(KeyboardPage::BUTTON).GetDown(QStringLiteral("BtnM3")));
    // Compares addresses, as two entries with equal content would not prove which layer is edited.
    // The clicked M3 leads to entry 11, the keyboard's report of layer 1 below to entry 6.
    EXPECT_EQ(keyboard->GetButtonEntry(1), &keyboard->Profile(0).entries[5 * 2 + 1]);
    model->PressMacroLayer(1);
    Pump();
    EXPECT_TRUE(Page(KeyboardPage::BUTTON).GetDown(QStringLiteral("BtnM2")));
    EXPECT_EQ(keyboard->GetButtonEntry(1), &keyboard->Profile(0).entries[5 * 1 + 1]);
}

// A layer clicked on the page belongs to the profile shown then: another profile shows, and
// edits, the layer its own settings choose, and so does the first one when shown again.
TEST_F(KeyboardPagesTest, AProfileChangeShowsTheLayerOfTheProfileShown) {
    // Written while profile 0 is shown, so it takes effect only when SelectProfile(1) reads it:
    // BtnM2 is pressed and key index 1 means entry 6.
    keyboard->Profile(1).settingsImage[KeyboardSettings::MACRO_LAYER] = 1;
    Click(Page(KeyboardPage::BUTTON), "BtnM3");
    keyboard->SelectProfile(1);
    EXPECT_TRUE(Page(KeyboardPage::BUTTON).GetDown(QStringLiteral("BtnM2")));
    EXPECT_EQ(keyboard->GetButtonEntry(1), &keyboard->Profile(1).entries[5 * 1 + 1]);
    keyboard->SelectProfile(0);
    // The expected index comes from profile 0's own stored layer, not from the M3 clicked earlier.
    EXPECT_EQ(
        keyboard->GetButtonEntry(1),
        &keyboard->Profile(0)
             .entries[5 * keyboard->Profile(0).settingsImage[KeyboardSettings::MACRO_LAYER] + 1]);
}

TEST_F(KeyboardPagesTest, GKeysAskTheMacroManagerForTheirKeyAndACancelChangesNothing) {
    // A deep copy of the profile's 40640 bytes, so later changes to the profile cannot reach it
    // and the comparison at the end is a real one.
    const QByteArray before(reinterpret_cast<const char*>(keyboard->Profile(0).Bytes()), 40640);
    Click(Page(KeyboardPage::BUTTON), "BtnG4");
    Click(Page(KeyboardPage::BUTTON), "Macro Manager");
    // BtnG4 passes its key index 3; the Macro Manager button belongs to no key and passes -1.
    EXPECT_EQ(services.macroManagerKeys, (std::vector<int>{3, -1}));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(keyboard->Profile(0).Bytes()), 40640),
              before);
}

TEST_F(KeyboardPagesTest, TheRepeatTestFieldIsAPlainEditOverItsElementWhenThePageShows) {
    pageSet->ShowPage(KeyboardPage::SENSITIVITY);
    // The edit is looked up only after the page has been shown.
    pageSet->PageShown(KeyboardPage::SENSITIVITY);
    QLineEdit* edit = pageSet->RepeatTestEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(services.placed.back(), "REPEAT TEST");
    EXPECT_EQ(edit->validator(), nullptr);
    edit->setText(QStringLiteral("aaaa"));
    // Showing the page again must empty the field, so text from an earlier test of the repeat does
    // not remain.
    pageSet->PageShown(KeyboardPage::SENSITIVITY);
    EXPECT_TRUE(edit->text().isEmpty());
}

} // namespace
} // namespace kavix::test
