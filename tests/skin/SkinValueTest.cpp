#include "SkinTestSupport.h"
#include "skin/Skin.h"

#include <functional>
#include <gtest/gtest.h>

namespace kavix {
namespace {

using test::kDown;
using test::kNormal;
using test::kOver;

const QColor kThumb(200, 200, 200);

class SkinValues : public ::testing::Test {
protected:
    void SetUp() override {
        folder.WriteArrow("scroll_arrow_up.bmp", 10, 20);
        folder.WriteArrow("scroll_arrow_left.bmp", 20, 10);
        folder.WriteSkin("skin.ini",
                         {"Track,100,50,200,20", "VTrack,20,20,20,200", "Progress,100,100,200,20",
                          "Spin,100,150,60,20", "Swatch,100,200,40,20"});
        ASSERT_TRUE(s.Load(folder, "skin.ini"));
    }
    TSkinButton& E(const char* name) { return *s.skin->FindButton(name); }

    test::TSkinFolder folder;
    test::TLoadedSkin s;
};

TEST_F(SkinValues, HorizontalTrackBarPlacesTheThumbAndReadsReleases) {
    s.skin->MakeTrackBar("Track", 0, 10, 0, false);
    TSkinButton& t = E("Track");
    EXPECT_EQ(t.thumb.rect, (TSkinRect{100, 50, 110, 70}));
    s.skin->SetTrackPosition("Track", 10);
    EXPECT_EQ(t.thumb.rect, (TSkinRect{290, 50, 300, 70}));
    s.skin->SetTrackPosition("Track", 99); // clamped
    EXPECT_EQ(t.trackPosition, 10);

    // A click on the track at left + 100 gives 5 and fires once.
    s.ClickAt(200, 60);
    EXPECT_EQ(t.trackPosition, 5);
    EXPECT_EQ(t.thumb.rect.left, 195);
    EXPECT_EQ(s.clicks.size(), 1u);
    s.ClickAt(200, 60); // same value again: nothing fires
    EXPECT_EQ(s.clicks.size(), 1u);

    // Drawing: the track from Normal, filled from Down up to the thumb centre, then the thumb.
    s.skin->RedrawAll();
    EXPECT_EQ(s.Work(150, 60), kDown);
    EXPECT_EQ(s.Work(250, 60), kNormal);
    EXPECT_EQ(s.Work(200, 60), kThumb);
    EXPECT_EQ(s.Work(195, 60), kDown); // the thumb's transparent border is not drawn
}

TEST_F(SkinValues, DraggingTheThumbFiresOnEveryNewPosition) {
    s.skin->MakeTrackBar("Track", 0, 10, 0, false);
    TSkinButton& t = E("Track");
    s.skin->MouseUpdate(105, 60, false, true);
    s.skin->MouseUpdate(105, 60, true, true); // press on the thumb
    s.skin->MouseUpdate(124, 60, true, true);
    EXPECT_EQ(t.trackPosition, 1);
    EXPECT_EQ(t.thumb.rect.left, 119);         // follows the pointer while held
    s.skin->MouseUpdate(400, 200, true, true); // far off the element: still dragging
    EXPECT_EQ(t.trackPosition, 10);
    EXPECT_EQ(t.thumb.rect.left, 290);
    s.skin->MouseUpdate(400, 200, false, true);
    EXPECT_EQ(s.clicks.size(), 2u);
    EXPECT_FALSE(s.skin->Dragging());
    EXPECT_EQ(t.captured, nullptr);
    s.skin->MouseUpdate(5, 5, false, true);
    EXPECT_FALSE(t.main.IsActive());
}

// A drag that ends without a release over the active window (the state reset, the leave
// timer, the window losing focus) keeps the value the drag reached and clicks nothing more.
TEST_F(SkinValues, DragEndedWithoutAReleaseKeepsTheValue) {
    struct TCase {
        const char* what;
        const char* name;
        bool reverse;
        QPoint press, to;
        int32_t value; // after the move
        std::function<void(test::TLoadedSkin&)> end;
    };
    const auto reset = [](test::TLoadedSkin& l) {
        l.skin->ResetMouse();
    };
    const auto leave = [](test::TLoadedSkin& l) {
        l.host->buttonDown = false;
        l.host->pointerGone = true;
        l.skin->OnLeaveTick();
    };
    const auto deactivate = [](test::TLoadedSkin& l) {
        l.skin->MouseUpdate(150, 60, true, false);
    };
    const TCase cases[] = {
        {"reset", "Track", false, {105, 60}, {200, 60}, 5, reset},
        {"reset reversed", "Track", true, {295, 60}, {200, 60}, 5, reset},
        {"reset vertical", "VTrack", false, {30, 215}, {30, 115}, 5, reset},
        {"leave timer", "Track", false, {105, 60}, {200, 60}, 5, leave},
        {"leave timer vertical", "VTrack", false, {30, 215}, {30, 115}, 5, leave},
        {"window deactivated", "Track", false, {105, 60}, {200, 60}, 5, deactivate},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TLoadedSkin l;
        ASSERT_TRUE(l.Load(folder, "skin.ini"));
        l.skin->MakeTrackBar(c.name, 0, 10, c.value, c.reverse);
        TSkinButton& t = *l.skin->FindButton(c.name);
        const TSkinRect thumbAtValue = t.thumb.rect;
        l.skin->SetTrackPosition(c.name, 0);
        l.skin->MouseUpdate(c.press.x(), c.press.y(), false, true);
        l.skin->MouseUpdate(c.press.x(), c.press.y(), true, true); // press on the thumb
        ASSERT_EQ(t.captured, &t.thumb);
        l.skin->MouseUpdate(c.to.x(), c.to.y(), true, true);
        ASSERT_EQ(t.trackPosition, c.value);
        const size_t clicksThere = l.clicks.size();

        c.end(l);
        EXPECT_EQ(t.trackPosition, c.value);
        EXPECT_EQ(l.clicks.size(), clicksThere);
        EXPECT_EQ(t.thumb.rect, thumbAtValue);
        EXPECT_EQ(t.captured, nullptr);
        EXPECT_FALSE(t.main.IsActive());
        EXPECT_FALSE(l.skin->AnyButtonActive());

        // The next ordinary click still works.
        l.ClickAt(c.press.x(), c.press.y());
        EXPECT_NE(t.trackPosition, c.value);
        EXPECT_EQ(l.clicks.size(), clicksThere + 1);
    }
}

TEST_F(SkinValues, ReversedAndVerticalTrackBars) {
    s.skin->MakeTrackBar("Track", 0, 2, 0, true);
    EXPECT_EQ(E("Track").thumb.rect.left, 290); // the minimum at the far end
    s.skin->MakeTrackBar("VTrack", 0, 10, 0, false);
    TSkinButton& v = E("VTrack");
    EXPECT_TRUE(v.vertical);
    EXPECT_EQ(v.orientation, 2);
    EXPECT_EQ(v.thumb.rect, (TSkinRect{20, 210, 40, 220})); // minimum at the bottom
    s.skin->SetTrackPosition("VTrack", 10);
    EXPECT_EQ(v.thumb.rect.top, 20);
    s.ClickAt(30, 115); // 100 of 190 pixels above the lowest thumb centre: 5
    EXPECT_EQ(v.trackPosition, 5);
}

TEST_F(SkinValues, TrackBarsWithoutThumbOrRange) {
    s.skin->MakeTrackBar("Track", 0, 10, 5, false, true, true); // no down arrow picture
    TSkinButton& t = E("Track");
    EXPECT_FALSE(t.hasThumb);
    EXPECT_EQ(t.positionPoint.x, 200);
    s.ClickAt(250, 60);
    EXPECT_EQ(t.trackPosition, 8); // the whole track is the scale: 150 * 10 / 200 rounded

    s.skin->MakeTrackBar("Track", 3, 3, 3, false);
    s.ClickAt(120, 60);
    EXPECT_EQ(t.trackPosition, 3);
    EXPECT_TRUE(t.thumb.rect.IsEmpty());
}

TEST_F(SkinValues, DisabledTrackBarShowsOnlyNormal) {
    s.skin->MakeTrackBar("Track", 0, 10, 5, false);
    s.skin->RedrawAll();
    ASSERT_EQ(s.Work(150, 60), kDown);
    s.skin->SetEnabled("Track", false);
    for (int x : {105, 150, 200, 295}) {
        EXPECT_EQ(s.Work(x, 60), kNormal) << x;
    }
}

TEST_F(SkinValues, ProgressBarFillsRoundedUpAndCaptionsRoundedDown) {
    s.skin->MakeProgress("Progress", 0, 100, 1, 50, true, false);
    TSkinButton& p = E("Progress");
    EXPECT_EQ(p.caption, "1%");
    EXPECT_EQ(p.ProgressFillPercent(), 1);
    EXPECT_EQ(p.ProgressFillRect(), (TSkinRect{100, 100, 102, 120}));
    s.skin->SetProgressRange("Progress", 0, 3, 1);
    EXPECT_EQ(p.caption, "33%");
    EXPECT_EQ(p.ProgressFillPercent(), 34);
    EXPECT_EQ(s.Work(101, 110), kDown); // at or below the threshold: from Down
    s.skin->SetProgressValue("Progress", 3);
    EXPECT_EQ(s.Work(299, 119), kOver); // above it: from Over
    s.skin->SetProgressValue("Progress", -1);
    EXPECT_EQ(p.caption, "?");
    EXPECT_EQ(s.Work(101, 119), kNormal);
    s.skin->SetProgressRange("Progress", 5, 5, 5); // an empty range counts as 1
    EXPECT_EQ(p.caption, "0%");
    s.ClickAt(150, 110);
    EXPECT_TRUE(s.clicks.empty());
}

TEST_F(SkinValues, SpinBoxStopsAtItsLimits) {
    s.skin->MakeSpin("Spin", 0, 3, 3, true, {});
    TSkinButton& sp = E("Spin");
    EXPECT_EQ(sp.caption, "3");
    EXPECT_EQ(sp.incArrow.rect, (TSkinRect{145, 150, 160, 160}));
    EXPECT_EQ(sp.decArrow.rect, (TSkinRect{145, 161, 160, 170}));
    s.ClickAt(150, 152); // increment at the maximum
    EXPECT_EQ(sp.spinValue, 3);
    EXPECT_TRUE(s.clicks.empty());
    s.ClickAt(150, 165);
    EXPECT_EQ(sp.spinValue, 2);
    EXPECT_EQ(sp.caption, "2");
    EXPECT_EQ(s.clicks.size(), 1u);
    s.ClickAt(120, 160); // the value area does nothing
    EXPECT_EQ(s.clicks.size(), 1u);

    s.skin->MakeSpin("Spin", 0, 3, 1, false, "one");
    EXPECT_EQ(sp.caption, "one");
    s.ClickAt(150, 152);
    EXPECT_EQ(sp.spinValue, 2);
    EXPECT_TRUE(sp.caption.isEmpty());
}

TEST_F(SkinValues, SwatchFillTintAndRainbow) {
    // A near-white square inside the swatch, on the Normal picture.
    QImage& normal = s.skin->Surface().normal;
    for (int y = 205; y < 215; ++y) {
        for (int x = 105; x < 115; ++x) {
            normal.setPixelColor(x, y, x < 110 ? QColor(230, 240, 250) : QColor(229, 255, 255));
        }
    }
    s.skin->SetColorSwatch("Swatch", true);
    s.skin->SetColor("Swatch", SkinRgb(0, 128, 255), 255, true);
    EXPECT_EQ(s.Work(107, 210), QColor(0, 128, 255));
    EXPECT_EQ(s.Work(112, 210), QColor(229, 255, 255)); // one channel below 230
    EXPECT_EQ(s.Work(130, 210), kNormal);

    E("Swatch").tintWhite = false;
    s.skin->SetColor("Swatch", SkinRgb(1, 2, 3), 255, true);
    EXPECT_EQ(s.Work(139, 219), QColor(1, 2, 3));
    EXPECT_EQ(s.Work(140, 219), kNormal);

    s.skin->SetRainbow("Swatch", true);
    EXPECT_EQ(s.Work(100, 200), QColor(255, 0, 0));
    EXPECT_EQ(s.Work(100, 219), QColor(255, 0, 0));
    EXPECT_NE(s.Work(120, 210), s.Work(130, 210));
}

} // namespace
} // namespace kavix
