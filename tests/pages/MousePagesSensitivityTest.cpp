/*
 * Clicks the controls on the mouse's sensitivity tabs and checks what lands in the profile record,
 * the settings bytes and the live reports. The other direction is tested by writing raw values
 * into the record or settings and selecting the profile again, after which the controls must show
 * them. Tests that count live reports for a single step clear the captured features first, since
 * earlier clicks would count too.
 */
#include "MousePagesFixture.h"
#include "skin/SkinBlit.h"
#include "skin/SkinSurface.h"
#include "skin/SkinWidget.h"

namespace kavix::test {
namespace {

using namespace MousePage;
using namespace MouseSettings;

class MousePagesSensitivityTest : public MousePagesFixture {
protected:
    // Selecting the profile that is already current makes the pages load again, so they show bytes
    // a test has written behind their back.
    void Reselect() { real->SelectProfile(real->currentProfile); }
    TSkin& Dpi() { return Tab(TAB_DPI); }
    // Element names count levels from 1, while Level() and the DPI_LEVEL setting count from 0:
    // "DPI Enable" with 2 is "DPI Enable2", whose data is Level(1).
    TSkinButton& DpiElement(const char* stem, int level) {
        return Element(Dpi(), QLatin1String(stem) + QString::number(level));
    }
};

TEST_F(MousePagesSensitivityTest, PointerBarMapsToSpeedAndBack) {
    struct TBarCase {
        int position;
        int32_t speed;
    };
    // Each bar step is worth 2 around the middle speed 10, so -4 gives 10 - 8 = 2 and 4 gives 18.
    // The left end would give 0 and stores 1 instead.
    for (const TBarCase& c : {TBarCase{-4, 2}, TBarCase{4, 18}, TBarCase{-5, 1}, TBarCase{5, 20},
                              TBarCase{0, 10}, TBarCase{-1, 8}}) {
        SCOPED_TRACE(c.position);
        ASSERT_EQ(ClickTrack(Tab(TAB_POINTER), "Point Speed Track Bar", c.position), c.position);
        EXPECT_EQ(Record().PointerSpeed(), c.speed);
    }
    struct TShowCase {
        int32_t speed;
        int position;
    };
    // Odd speeds fall between two positions and show the one nearer the middle: 3 lies at -3.5 and
    // shows -3, 19 lies at 4.5 and shows 4. Speed 1 is the exception, because it belongs to the
    // left end. Values out of range, 0 and 99, show at the nearest end.
    for (const TShowCase& c :
         {TShowCase{1, -5}, TShowCase{0, -5}, TShowCase{9, 0}, TShowCase{11, 0}, TShowCase{3, -3},
          TShowCase{19, 4}, TShowCase{20, 5}, TShowCase{99, 5}}) {
        SCOPED_TRACE(c.speed);
        WriteLe32(Record().pointerSpeed, static_cast<uint32_t>(c.speed));
        Reselect();
        EXPECT_EQ(Element(Tab(TAB_POINTER), "Point Speed Track Bar").trackPosition, c.position);
    }
}

TEST_F(MousePagesSensitivityTest, DoubleClickBarMapsToTimeAndBack) {
    struct TBarCase {
        int position;
        int32_t ms;
    };
    // The time is 200 ms plus 70 ms per position: 9 gives 200 + 630 = 830.
    for (const TBarCase& c :
         {TBarCase{9, 830}, TBarCase{0, 200}, TBarCase{1, 270}, TBarCase{10, 900}}) {
        SCOPED_TRACE(c.position);
        ASSERT_EQ(ClickTrack(Tab(TAB_DOUBLE_CLICK), "Double Click Track Bar", c.position),
                  c.position);
        EXPECT_EQ(Record().DoubleClickTime(), c.ms);
    }
    struct TShowCase {
        int32_t ms;
        int position;
    };
    // Times between two positions round down: 899 is 699 above the minimum, which is 9 whole steps
    // of 70. A time below 200 shows at position 0.
    for (const TShowCase& c : {TShowCase{899, 9}, TShowCase{200, 0}, TShowCase{150, 0},
                               TShowCase{269, 0}, TShowCase{550, 5}, TShowCase{900, 10}}) {
        SCOPED_TRACE(c.ms);
        WriteLe32(Record().doubleClickTime, static_cast<uint32_t>(c.ms));
        Reselect();
        EXPECT_EQ(Element(Tab(TAB_DOUBLE_CLICK), "Double Click Track Bar").trackPosition,
                  c.position);
    }
}

TEST_F(MousePagesSensitivityTest, ScrollAndCheckBoxesStoreTheirFlags) {
    ASSERT_EQ(ClickTrack(Tab(TAB_SCROLL), "Scroll Speed Track Bar", 7), 7);
    EXPECT_EQ(Record().WheelLines(), 7);
    EXPECT_EQ(Tab(TAB_SCROLL).GetCaption("Scroll Line Caption"), "7");

    Click(Tab(TAB_SCROLL), "Scroll 1 Page");
    EXPECT_EQ(Record().wheelFullPage, 1);
    Click(Tab(TAB_SCROLL), "Scroll 1 Page");
    EXPECT_EQ(Record().wheelFullPage, 0);
    Click(Tab(TAB_POINTER), "Enhance Point Precision");
    EXPECT_EQ(Record().pointerPrecision, 1);
    EXPECT_TRUE(LiveReports().empty()) << "desktop settings wait for OK / Apply";
}

TEST_F(MousePagesSensitivityTest, PollingRadiosStoreTheCodeWithoutPreview) {
    struct TCase {
        const char* radio;
        uint8_t code;
    };
    // The stored code is 1000 divided by the rate, so 250 Hz is 4 and 125 Hz is 8.
    for (const TCase& c :
         {TCase{"250 Hz", 4}, TCase{"125 Hz", 8}, TCase{"500 Hz", 2}, TCase{"1000 Hz", 1}}) {
        Click(Tab(TAB_RATE), c.radio);
        EXPECT_EQ(Settings()[POLLING], c.code) << c.radio;
    }
    EXPECT_TRUE(LiveReports().empty());

    Settings()[POLLING] = 3; // not a rate
    Reselect();
    // The unknown code is replaced in the settings themselves, not just shown as 1000 Hz.
    EXPECT_EQ(Settings()[POLLING], 1);
    EXPECT_TRUE(Element(Tab(TAB_RATE), "1000 Hz").down);
}

TEST_F(MousePagesSensitivityTest, CurrentDpiLevelIsShownOnAndCannotBeSwitchedOff) {
    const int current = Settings()[DPI_LEVEL]; // factory: level 4
    ASSERT_EQ(current, 3);
    Level(current)[LEVEL_ENABLED] = 0; // even when the record says otherwise
    Reselect();
    for (int i = 1; i <= LEVEL_COUNT; ++i) {
        SCOPED_TRACE(i);
        const bool isCurrent = i - 1 == current;
        // Every box is down: the other levels are enabled in the factory profile, and the current
        // one is shown on although its flag was just cleared.
        EXPECT_TRUE(DpiElement("DPI Enable", i).down);
        EXPECT_EQ(DpiElement("DPI Enable", i).enabled, !isCurrent);
        EXPECT_EQ(DpiElement("DPI Mode", i).down, isCurrent);
        EXPECT_EQ(DpiElement("DPI Caption", i).down, isCurrent);
    }
    // The current level's box reads as checked and locked: drawn neither as the other checked
    // boxes (the Down picture) nor as an unchecked disabled one.
    const TSkinRect& r = DpiElement("DPI Enable", 4).elementRect;
    const QRect box(r.left, r.top, r.Width(), r.Height());
    const TSkinSurface& surface = Dpi().Surface();
    const auto pictureAt = [&](TSkinButton::TPicture picture) {
        QImage part(box.size(), QImage::Format_RGB888);
        for (int y = 0; y < box.height(); ++y) {
            // Read row by row through scanLine, because QImage pads its rows to a multiple of four
            // bytes.
            surface.Picture(picture).Read(box.left(), box.top() + y, box.width(), part.scanLine(y));
        }
        return part;
    };
    // Both images need the same format: QImage treats images of different formats as unequal, so
    // without the conversion the two checks below would pass whatever was drawn.
    const QImage drawn = surface.work.copy(box).convertToFormat(QImage::Format_RGB888);
    EXPECT_NE(drawn, pictureAt(TSkinButton::TPicture::Down));
    EXPECT_NE(drawn, pictureAt(TSkinButton::TPicture::Disable));

    Click(Dpi(), "DPI Enable4");
    EXPECT_TRUE(DpiElement("DPI Enable", 4).down);
    EXPECT_EQ(Level(current)[LEVEL_ENABLED], 0) << "a disabled box stores nothing";

    // Another level becomes current through its radio or its caption.
    struct TCase {
        const char* element;
        int level;
    };
    for (const TCase& c : {TCase{"DPI Mode1", 0}, TCase{"DPI Caption6", 5}}) {
        SCOPED_TRACE(c.element);
        // Drops what earlier clicks sent, so that the count below is this click's one preview.
        features.clear();
        Click(Dpi(), c.element);
        EXPECT_EQ(Settings()[DPI_LEVEL], c.level);
        EXPECT_FALSE(DpiElement("DPI Enable", c.level + 1).enabled);
        EXPECT_TRUE(DpiElement("DPI Mode", c.level + 1).down);
        EXPECT_TRUE(DpiElement("DPI Caption", c.level + 1).down);
        EXPECT_EQ(LiveReports().size(), 1u);
    }
}

TEST_F(MousePagesSensitivityTest, DisabledLevelsControlsFollowTheirEnableBox) {
    // Level 2 is not the current level in the factory profile, so its box accepts the click.
    Click(Dpi(), "DPI Enable2");
    EXPECT_EQ(Level(1)[LEVEL_ENABLED], 0);
    for (const char* stem : {"DPI Mode", "DPI Caption", "DPI Level TrackBar", "DPI Color"}) {
        EXPECT_FALSE(DpiElement(stem, 2).enabled) << stem;
        EXPECT_TRUE(DpiElement(stem, 1).enabled) << stem;
    }
    EXPECT_FALSE(Element(Dpi(), "DPI Level2 Check3").enabled);
    // The box itself stays enabled, otherwise the level could not be switched on again.
    EXPECT_TRUE(DpiElement("DPI Enable", 2).enabled);
    EXPECT_TRUE(LiveReports().empty()) << "enable flags are not previewed";

    Click(Dpi(), "DPI Enable2");
    EXPECT_EQ(Level(1)[LEVEL_ENABLED], 1);
    EXPECT_TRUE(DpiElement("DPI Mode", 2).enabled);
}

TEST_F(MousePagesSensitivityTest, DpiStepFromBarOrRadioShowsItsValue) {
    ASSERT_TRUE(real->DpiValuesKnown()) << "the emulated mouse reported its steps";
    struct TCase {
        const char* what;
        int position; // bar position, or -1 for the radio
        const char* radio;
        uint8_t step;
        const char* caption;
    };
    const TCase cases[] = {
        {"bar 6", 6, nullptr, 5, "2400"},
        {"bar 0", 0, nullptr, 0, "400"},
        {"radio 9", -1, "DPI Level2 Check9", 8, "5000"},
        {"radio 3", -1, "DPI Level2 Check3", 2, "1200"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.position >= 0) {
            ASSERT_EQ(ClickTrack(Dpi(), "DPI Level TrackBar2", c.position), c.position);
        } else {
            Click(Dpi(), c.radio);
        }
        EXPECT_EQ(Level(1)[LEVEL_STEP], c.step);
        // Steps are stored from 0 but shown from 1: bar 6 stores step 5. Bar 0 also stores step 0,
        // so the bar then moves to position 1.
        EXPECT_EQ(DpiElement("DPI Level TrackBar", 2).trackPosition, c.step + 1);
        EXPECT_TRUE(Element(Dpi(), DpiStepName(2, c.step + 1)).down);
        EXPECT_EQ(Dpi().GetCaption("DPI Caption2"), c.caption);
    }
    EXPECT_TRUE(LiveReports().empty()) << "steps are not previewed";
}

TEST_F(MousePagesSensitivityTest, DpiCaptionsWaitForTheReportedValues) {
    real->OnDetached(); // the values are reported again after the next attach
    Reselect();
    EXPECT_EQ(Dpi().GetCaption("DPI Caption1"), "---");

    uint8_t status[63] = {MouseCommand::STATUS, 2, 1};
    // Step s reports 100 * (s + 1), except step 1, which reports 0. Caption 3 therefore reads 500
    // from step 4, while level 1 uses step 1 and has no value to show.
    for (int s = 0; s < 9; ++s) {
        WriteLe16(status + MouseReport::STATUS_DPI_VALUES + 2 * s,
                  static_cast<uint16_t>(s == 1 ? 0 : 100 * (s + 1)));
    }
    ASSERT_TRUE(real->ParseInputReport(4, status, sizeof status));
    EXPECT_EQ(Dpi().GetCaption("DPI Caption1"), "---") << "step 1 reported 0";
    EXPECT_EQ(Dpi().GetCaption("DPI Caption3"), "500");
    // The status also moved the mouse to level 2 and 500 Hz; the pages follow.
    EXPECT_TRUE(DpiElement("DPI Mode", 2).down);
    EXPECT_TRUE(Element(Tab(TAB_RATE), "500 Hz").down);
}

TEST_F(MousePagesSensitivityTest, DpiColourBoxStoresConfirmedColourAndPreviews) {
    // Only one answer is queued: the first click takes it, and the second finds none and counts as
    // cancelled.
    services.colorAnswers.push_back(SkinRgb(1, 2, 3));
    Click(Dpi(), "DPI Color5");
    EXPECT_EQ(
        SkinRgb(Level(4)[LEVEL_COLOUR], Level(4)[LEVEL_COLOUR + 1], Level(4)[LEVEL_COLOUR + 2]),
        SkinRgb(1, 2, 3));
    // The colour is kept twice, as three bytes in the level's settings and as a 32-bit value at
    // offset 1 of the record's colour entry. Both must change together.
    EXPECT_EQ(ReadLe32(Record().colours[4] + 1), SkinRgb(1, 2, 3));
    EXPECT_EQ(DpiElement("DPI Color", 5).color, SkinRgb(1, 2, 3));
    EXPECT_EQ(LiveReports().size(), 1u);

    features.clear();
    // Comparing the whole encoded profile catches a change to any encoded field, not just the
    // colour.
    const QByteArray before = EncodeMouseProfile(Record());
    Click(Dpi(), "DPI Color5"); // cancelled
    EXPECT_EQ(EncodeMouseProfile(Record()), before);
    EXPECT_TRUE(LiveReports().empty());
}

TEST_F(MousePagesSensitivityTest, TabsLieAtTheirPlaceAndTheChosenOneIsRemembered) {
    const TSkinRect place = Element(Page(SENSITIVITY), "Page Posi").elementRect;
    for (int t = 0; t < TAB_COUNT; ++t) {
        // The "Page Posi" element is placed relative to the page, so the page's own offset is
        // added to get the place on the form.
        EXPECT_EQ(Tab(t).Host().ImagePos(), QPoint(PAGE_LEFT + place.left, PAGE_TOP + place.top));
    }
    EXPECT_EQ(Pages().VisibleTab(), TAB_DPI);
    EXPECT_TRUE(Element(Page(SENSITIVITY), "Tab Dpi").down);

    Click(Page(SENSITIVITY), "Tab Scroll Speed");
    EXPECT_EQ(Pages().VisibleTab(), TAB_SCROLL);
    EXPECT_TRUE(Element(Page(SENSITIVITY), "Tab Scroll Speed").down);
    EXPECT_FALSE(Element(Page(SENSITIVITY), "Tab Dpi").down);

    // Another page and back: the sensitivity page comes with the same tab on top.
    pageSet->ShowPage(BUTTON);
    pageSet->ShowPage(SENSITIVITY);
    const QObjectList& order = services.form.children();
    // Qt draws sibling widgets in the order of the parent's child list, later ones on top, so a
    // higher index means nearer the front. The skin's image is recognised by the address of the
    // surface it shows; -1 means there is none.
    auto depth = [&](TSkin& skin) {
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (auto* w = qobject_cast<TSkinImage*>(order[i]);
                w && w->Picture() == &skin.Surface().work) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    const int scroll = depth(Tab(TAB_SCROLL));
    ASSERT_GE(scroll, 0);
    EXPECT_GT(scroll, depth(Page(SENSITIVITY)));
    EXPECT_GT(scroll, depth(Tab(TAB_DPI)));
    EXPECT_GT(depth(Page(SENSITIVITY)), depth(Tab(TAB_DPI))) << "the other tabs stay below";
}

} // namespace
} // namespace kavix::test
