/*
 * Drives a loaded skin through synthetic mouse states and checks the result on a fake host: the
 * pixels it last published, the owner rectangle, the balloon, and counts of publishes and move
 * notices. The fixture loads the same six-element skin for each of its tests, while the SkinLoad
 * tests write their own descriptions and load those. Pointer positions go in through MouseUpdate
 * in window coordinates, whereas dragging is measured from the host's screen cursor, so drag tests
 * set both. Clicks come back as element names collected in the loaded skin.
 */
#include "SkinTestSupport.h"
#include "skin/Skin.h"

#include <gtest/gtest.h>

namespace kavix {
namespace {

using test::kDisable;
using test::kDown;
using test::kHide;
using test::kNormal;
using test::kOver;

// Entries are name, left, top, width, height. The points used below follow from them: (15,15) is
// in the first Btn, (15,45) in Radio1, (45,45) in Radio2, (105,45) in Check, and (200,200) is bare
// background.
class SkinWindow : public ::testing::Test {
protected:
    void SetUp() override {
        folder.WriteSkin("skin.ini",
                         {"Btn,10,10,50,20", "Radio1,10,40,20,20", "Radio2,40,40,20,20",
                          "Radio3,70,40,20,20", "Check,100,40,20,20", "Btn,300,10,50,20"});
        // A fatal failure here keeps the test body from running, so tests may use s.skin without
        // checking it.
        ASSERT_TRUE(s.Load(folder, "skin.ini"));
    }
    // Declared before the skin, so it is destroyed after it and the folder outlives whatever was
    // loaded from it.
    test::TSkinFolder folder;
    test::TLoadedSkin s;
};

TEST_F(SkinWindow, LoadsElementsInFileOrderAndFindsTheFirstOfDuplicates) {
    const auto& elements = s.skin->Elements();
    ASSERT_EQ(elements.size(), 6u);
    EXPECT_EQ(s.skin->FindButton("Btn"), elements[0].get());
    // Lookup is case-sensitive.
    EXPECT_EQ(s.skin->FindButton("btn"), nullptr);
    // The key colour is Normal's pixel at the centre; captions start in its inverse.
    EXPECT_EQ(elements[0]->keyColor, SkinRgb(10, 10, 10));
    // The inverse is taken per channel: 255 - 10 = 245.
    EXPECT_EQ(elements[0]->fonts[fsHoverState].color, SkinRgb(245, 245, 245));
    // The window shows Normal until elements are drawn.
    EXPECT_EQ(s.host->published.size(), QSize(400, 300));
    EXPECT_EQ(test::PixelAt(s.host->published, 15, 15), kNormal);
}

// The third argument is the button state. A click is an up following a down over the same element,
// so the order of these three updates matters: it fires on the release, after which the element
// returns to its hover picture.
TEST_F(SkinWindow, HoverPressAndClickDrawTheirPictures) {
    s.skin->MouseUpdate(15, 15, false, true);
    EXPECT_EQ(test::PixelAt(s.host->published, 15, 15), kOver);
    EXPECT_TRUE(s.host->hand);
    s.skin->MouseUpdate(15, 15, true, true);
    EXPECT_EQ(test::PixelAt(s.host->published, 15, 15), kDown);
    s.skin->MouseUpdate(15, 15, false, true);
    EXPECT_EQ(s.clicks, std::vector<QString>{"Btn"});
    EXPECT_EQ(test::PixelAt(s.host->published, 15, 15), kOver);
    EXPECT_FALSE(s.skin->Dragging());
}

TEST_F(SkinWindow, PressLeaveReleaseGivesNoClickAndNoDrag) {
    s.skin->MouseUpdate(15, 15, true, true);
    s.host->cursor = QPoint(500, 500);
    // The cursor jumps far with the button held, yet the owner must stay: a press that began on an
    // element doesn't become a window drag when it reaches the background.
    s.skin->MouseUpdate(200, 200, true, true);
    EXPECT_EQ(test::PixelAt(s.host->published, 15, 15), kNormal);
    s.skin->MouseUpdate(200, 200, false, true);
    EXPECT_TRUE(s.clicks.empty());
    EXPECT_FALSE(s.skin->Dragging());
    EXPECT_EQ(s.host->owner.topLeft(), QPoint(100, 100));
    EXPECT_EQ(s.host->movedPosts, 0);
}

TEST_F(SkinWindow, BackgroundPressDragsTheOwnerAndNotifiesEachStep) {
    s.host->owner = QRect(100, 100, 400, 300);
    s.host->cursor = QPoint(300, 300);
    s.skin->MouseUpdate(200, 200, true, true);
    EXPECT_TRUE(s.skin->Dragging());
    s.host->cursor = QPoint(310, 295);
    s.skin->MouseUpdate(210, 195, true, true);
    // The owner moves by the cursor's travel since the press: (310-300, 295-300) = (10,-5), taking
    // (100,100) to (110,95). Its size stays the same.
    EXPECT_EQ(s.host->owner, QRect(110, 95, 400, 300));
    EXPECT_EQ(s.host->movedPosts, 1);
    s.skin->MouseUpdate(210, 195, true, true); // the cursor did not move
    EXPECT_EQ(s.host->movedPosts, 1);
    s.host->cursor = QPoint(290, 300);
    s.skin->MouseUpdate(190, 200, true, true);
    EXPECT_EQ(s.host->owner, QRect(90, 100, 400, 300));
    EXPECT_EQ(s.host->movedPosts, 2);
    s.skin->MouseUpdate(190, 200, false, true);
    EXPECT_FALSE(s.skin->Dragging());
    // While dragging, elements under the pointer are left alone.
    EXPECT_TRUE(s.clicks.empty());
}

TEST_F(SkinWindow, DragDisabledKeepsTheWindowStill) {
    s.skin->SetDragEnabled(false);
    s.host->cursor = QPoint(300, 300);
    s.skin->MouseUpdate(200, 200, true, true);
    s.host->cursor = QPoint(350, 300);
    s.skin->MouseUpdate(250, 200, true, true);
    EXPECT_FALSE(s.skin->Dragging());
    EXPECT_EQ(s.host->movedPosts, 0);
}

TEST_F(SkinWindow, ButtonDownAfterAModalCallbackIsIgnoredUntilAnUp) {
    s.ClickAt(15, 15);
    ASSERT_EQ(s.clicks.size(), 1u);
    EXPECT_TRUE(s.skin->SuppressDown());
    // The dialog swallowed the release; the first event back still reports the button down.
    s.skin->MouseUpdate(15, 15, true, true);
    EXPECT_FALSE(s.skin->FindButton("Btn")->main.pressed);
    // Only an update with the button up ends the suppression. It must not count as the end of a
    // click either, because the down before it was ignored.
    s.skin->MouseUpdate(15, 15, false, true);
    EXPECT_TRUE(s.clicks.size() == 1u);
    s.skin->MouseUpdate(15, 15, true, true);
    EXPECT_TRUE(s.skin->FindButton("Btn")->main.pressed);
}

TEST_F(SkinWindow, DisabledElementsShowDisableAndNeverFire) {
    s.skin->SetEnabled("Btn", false);
    // The new picture is published by SetEnabled itself; no mouse update is needed.
    EXPECT_EQ(test::PixelAt(s.host->published, 15, 15), kDisable);
    s.ClickAt(15, 15);
    EXPECT_TRUE(s.clicks.empty());
    EXPECT_FALSE(s.host->hand);
}

TEST_F(SkinWindow, RadioGroups) {
    // Members of group 0 exclude one another, while -1 below makes Check a toggle of its own.
    s.skin->SetCheckGroup(QStringList{"Radio1", "Radio2", "Radio3"}, 0);
    s.skin->SetCheckGroup("Check", -1);
    s.ClickAt(15, 45);
    EXPECT_TRUE(s.skin->GetDown("Radio1"));
    s.ClickAt(45, 45);
    EXPECT_FALSE(s.skin->GetDown("Radio1"));
    EXPECT_TRUE(s.skin->GetDown("Radio2"));
    EXPECT_EQ(s.clicks, (std::vector<QString>{"Radio1", "Radio2"}));
    EXPECT_EQ(s.Work(15, 45), kNormal);
    EXPECT_EQ(s.Work(45, 45), kDown);

    s.ClickAt(45, 45); // already down: nothing fires
    EXPECT_EQ(s.clicks.size(), 2u);

    // Releasing one member releases every other down member of its group.
    s.skin->FindButton("Radio3")->down = true;
    // Radio3's flag was set directly on the field to get two members down at once, which clicking
    // can't produce, since a click releases the previous member.
    s.skin->SetDown("Radio2", false);
    EXPECT_FALSE(s.skin->GetDown("Radio2"));
    EXPECT_FALSE(s.skin->GetDown("Radio3"));

    s.ClickAt(105, 45); // an independent check button toggles each time
    s.ClickAt(105, 45);
    EXPECT_FALSE(s.skin->GetDown("Check"));
    // Both toggles of Check fire, on the way down and on the way up: 2 + 2 = 4.
    EXPECT_EQ(s.clicks.size(), 4u);
}

TEST_F(SkinWindow, HiddenElementsKeepTheirLastPictureUnlessDrawnHidden) {
    // Puts Down into the picture first, so that hiding can be seen to leave those pixels as they
    // were.
    s.skin->SetDown("Btn", true);
    s.skin->SetVisible("Btn", false);
    EXPECT_EQ(s.Work(15, 15), kDown);
    s.ClickAt(15, 15);
    EXPECT_TRUE(s.clicks.empty());

    // Must come before hiding, so that the hide itself draws the Hide picture.
    s.skin->SetDrawHidden("Radio1", true);
    s.skin->SetVisible("Radio1", false);
    EXPECT_EQ(s.Work(15, 45), kHide);
}

TEST_F(SkinWindow, LeaveTimerResetsHoverOnceThePointerIsGone) {
    s.skin->MouseUpdate(15, 15, false, true);
    EXPECT_TRUE(s.skin->LeaveTimerRunning());
    // The pointer is still over the window here, so the tick changes nothing. Hover ends only when
    // the pointer is gone and the button is up, and the timer stops with it.
    s.skin->OnLeaveTick();
    EXPECT_TRUE(s.skin->FindButton("Btn")->main.hover);
    s.host->pointerGone = true;
    s.host->buttonDown = true;
    s.skin->OnLeaveTick(); // nothing while the button is down
    EXPECT_TRUE(s.skin->FindButton("Btn")->main.hover);
    s.host->buttonDown = false;
    s.skin->OnLeaveTick();
    EXPECT_FALSE(s.skin->FindButton("Btn")->main.hover);
    EXPECT_EQ(test::PixelAt(s.host->published, 15, 15), kNormal);
    EXPECT_FALSE(s.skin->LeaveTimerRunning());
}

TEST_F(SkinWindow, BalloonHintsAnchorAtTheElement) {
    s.skin->SetHint("Btn", "Help text", true, false);
    s.skin->SetEnabled("Btn", false); // disabled elements still show their hints
    s.host->owner = QRect(0, 500, 400, 300);
    s.skin->MouseUpdate(15, 15, false, true);
    EXPECT_TRUE(s.host->balloon);
    EXPECT_EQ(s.host->balloonText, "Help text");
    // Window coordinates, whatever the owner's place on the screen: the middle of the top edge, 10
    // + 50 / 2 = 35 across and 10 down. With no room above, the anchor moves to the bottom edge,
    // 10 + 20 = 30.
    EXPECT_EQ(s.host->balloonAnchor, QPoint(35, 10));
    EXPECT_FALSE(s.host->balloonDown);
    s.skin->MouseUpdate(200, 200, false, true);
    EXPECT_FALSE(s.host->balloon);

    s.host->owner = QRect(0, 0, 400, 300); // near the top of the screen: below the element
    s.skin->MouseUpdate(15, 15, false, true);
    EXPECT_EQ(s.host->balloonAnchor, QPoint(35, 30));
    EXPECT_TRUE(s.host->balloonDown);
}

TEST_F(SkinWindow, ByNameOperationsIgnoreUnknownNames) {
    // The unchanged count at the end proves that none of these calls redrew anything.
    const int published = s.host->publishCount;
    s.skin->SetCaption("Nope", "x");
    s.skin->SetVisible("Nope", false);
    s.skin->SetDown("Nope", true);
    s.skin->MakeTrackBar("Nope", 0, 1, 0, false);
    s.skin->Click("Nope");
    EXPECT_FALSE(s.skin->GetDown("Nope"));
    EXPECT_TRUE(s.skin->GetCaption("Nope").isEmpty());
    EXPECT_EQ(s.host->publishCount, published);
    EXPECT_TRUE(s.clicks.empty());
    // The first of equal names wins, and a name differing only in case gives -1.
    EXPECT_EQ(IndexOfName({"a", "b", "b"}, "b"), 1);
    EXPECT_EQ(IndexOfName({"a"}, "A"), -1);
}

TEST_F(SkinWindow, SetFontRedrawsOnlyOnAChange) {
    const int published = s.host->publishCount;
    // These values match the font already in force, so nothing is published.
    s.skin->SetFont("Arial", 1, true);
    EXPECT_EQ(s.host->publishCount, published);
    s.skin->SetFont("Liberation Sans", 1, true);
    EXPECT_EQ(s.host->publishCount, published + 1);
}

// The area to place the window in, whether to centre it there, and the top-left corner the 400x300
// window should end up at.
struct TPlaceCase {
    QRect area;
    bool centre;
    QPoint expected;
};

TEST_F(SkinWindow, PlaceWindowCentresAndClampsToTheScreen) {
    s.host->screen = QSize(1000, 700);
    // Centring gives (1000-400)/2 = 300 and (700-300)/2 = 200. Uncentred, the area's corner is
    // used but held to 0..600 by 0..400, the range that keeps the whole window on screen.
    for (const TPlaceCase& c : {TPlaceCase{QRect(0, 0, 1000, 700), true, QPoint(300, 200)},
                                TPlaceCase{QRect(50, 60, 10, 10), false, QPoint(50, 60)},
                                TPlaceCase{QRect(900, 600, 10, 10), false, QPoint(600, 400)},
                                TPlaceCase{QRect(-50, -60, 10, 10), false, QPoint(0, 0)}}) {
        // The far corner is left plus width, because QRect::right() and bottom() are one less than
        // that.
        s.skin->PlaceWindow(c.area.left(), c.area.top(), c.area.left() + c.area.width(),
                            c.area.top() + c.area.height(), c.centre, SkinRgb(255, 255, 255));
        EXPECT_EQ(s.host->owner, QRect(c.expected, QSize(400, 300))) << c.area.x();
    }
    // A window larger than the screen goes to the top-left corner.
    s.host->screen = QSize(300, 200);
    // Centring alone would give (300-400)/2 = -50 on both axes; the clamp to zero has the last
    // word.
    s.skin->PlaceWindow(0, 0, 300, 200, true, 0);
    EXPECT_EQ(s.host->owner.topLeft(), QPoint(0, 0));
    EXPECT_FALSE(s.host->shape.has_value()); // no Mask: rectangular
}

TEST(SkinLoad, FailsWithoutDescriptionOrNormalAndKeepsGoingWithoutOthers) {
    test::TSkinFolder folder;
    test::TLoadedSkin s;
    EXPECT_FALSE(s.Load(folder, "missing.ini"));
    test::WriteFile(folder.Path() + "nonormal.ini",
                    "[SCREEN]\nOver=o.bmp\n[BUTTONPOS]\nb=B,1,1,5,5\n");
    EXPECT_FALSE(s.Load(folder, "nonormal.ini"));
    test::WriteFile(folder.Path() + "bad.bmp", "BM this is no bitmap");
    test::WriteFile(folder.Path() + "badnormal.ini", "[SCREEN]\nNormal=bad.bmp\n");
    EXPECT_FALSE(s.Load(folder, "badnormal.ini"));

    test::WriteBmp(folder.Path() + "n.bmp", test::SolidImage(40, 30, kNormal));
    test::WriteFile(
        folder.Path() + "only.ini",
        "[SCREEN]\nNormal=n.bmp\nOver=bad.bmp\nDown=gone.bmp\n[BUTTONPOS]\n"
        "b=B,1,1,5,5\nfar=Far,100000,100000,500000,500000\nneg=Neg,-900,-900,901,901\n");
    // Only Normal is required: an unreadable Over and an absent Down still load. The same object
    // is reused after three failed loads, so a failure must not spoil a later one.
    ASSERT_TRUE(s.Load(folder, "only.ini"));
    EXPECT_TRUE(s.skin->Surface().over.isNull());
    // Elements far outside the picture draw nothing and break nothing.
    s.skin->RedrawAll();
    s.ClickAt(2, 2);
    // Neg ends at -900 + 901 = 1 on both axes, so (0,0) is the only pixel of it inside the
    // picture, and it still takes the click.
    s.ClickAt(0, 0);
    EXPECT_EQ(s.clicks, (std::vector<QString>{"B", "Neg"}));
}

TEST(SkinLoad, SubPathPicturesBesideTheFileArrowsFromTheFolder) {
    test::TSkinFolder folder;
    test::WriteBmp(folder.Path() + "sub/n.bmp", test::SolidImage(40, 30, kNormal));
    test::WriteFile(folder.Path() + "sub/s.ini", "[SCREEN]\nNormal=n.bmp\nMask=m.bmp\n");
    // Written to the skin folder itself, not to sub, where the pictures named in the description
    // are looked up.
    folder.WriteArrow("scroll_arrow_up.bmp", 6, 8);
    test::TLoadedSkin s;
    ASSERT_TRUE(s.Load(folder, "sub/s.ini"));
    // No m.bmp was written, so a missing mask doesn't fail the load and its resolved path is still
    // reported.
    EXPECT_EQ(s.skin->MaskPath(), folder.Path() + "sub/m.bmp");
    EXPECT_EQ(s.skin->Surface().arrows[saUp].size(), QSize(6, 8));
    EXPECT_EQ(s.skin->Surface().arrowKeys[saUp], 0xFF00FFu);
}

} // namespace
} // namespace kavix
