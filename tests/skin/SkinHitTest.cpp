/*
 * Exercises one TSkinButton without a window, first its geometry and then its pointer states.
 * HitTest answers for a part and a point, taking slant and the linked area into account.
 * UpdateElement is fed pointer events in sequence, and each result depends on the flags and the
 * captured part left by the calls before it, so the order of the calls within a test matters.
 */
#include "skin/SkinButton.h"

#include <gtest/gtest.h>

namespace kavix {
namespace {

TSkinButton Element(TSkinRect r, TSkinPoint slant = {}) {
    TSkinElementSpec spec;
    spec.name = "E";
    spec.rect = r;
    spec.textRect = r;
    spec.slant = slant;
    return TSkinButton(spec, 0);
}

struct THitCase {
    int x, y;
    bool hit;
};

TEST(SkinHitTest, RectangleWithoutSlantIsHalfOpen) {
    const TSkinButton b = Element({10, 20, 40, 60});
    for (const THitCase c : {THitCase{10, 20, true},
                             {39, 59, true},
                             {40, 30, false},
                             {20, 60, false},
                             {9, 30, false},
                             {20, 19, false}}) {
        EXPECT_EQ(b.HitTest(b.main, c.x, c.y), c.hit) << c.x << "," << c.y;
    }
    TSkinPart empty;
    // Left equals right, so the part has no columns and even a point on its edge misses.
    empty.rect = {5, 5, 5, 20};
    EXPECT_FALSE(b.HitTest(empty, 5, 10));
}

TEST(SkinHitTest, PositiveSlantLeansTheTopEdgeRight) {
    // A 20 x 10 tab leaning 10 pixels: the top row spans 20..39, the bottom row 11..30.
    const TSkinButton b = Element({10, 0, 30, 10}, {10, 0});
    // The lean shrinks by one pixel per row here: row 0 is moved by 10, and row 9 still by 1,
    // which is why x = 10 misses on the bottom row and x = 30 hits.
    for (const THitCase c : {THitCase{20, 0, true},
                             {39, 0, true},
                             {19, 0, false},
                             {10, 9, false},
                             {11, 9, true},
                             {30, 9, true},
                             {31, 9, false},
                             {25, 10, false},
                             {25, -1, false}}) {
        EXPECT_EQ(b.HitTest(b.main, c.x, c.y), c.hit) << c.x << "," << c.y;
    }
}

TEST(SkinHitTest, VerticalSlantShiftsColumns) {
    // The same lean turned on its side: column 0 is moved down by 10 and covers 20 to 39, column 9
    // is moved by 1 and covers 11 to 30.
    const TSkinButton b = Element({0, 10, 10, 30}, {0, 10});
    // The left column starts 10 lower than the right column.
    EXPECT_TRUE(b.HitTest(b.main, 0, 39));
    EXPECT_FALSE(b.HitTest(b.main, 0, 10));
    EXPECT_TRUE(b.HitTest(b.main, 9, 11));
    EXPECT_FALSE(b.HitTest(b.main, 10, 20));
}

TEST(SkinHitTest, LinkedAreaExtendsTheHitOnlyWhenAsked) {
    TSkinButton b = Element({0, 0, 10, 10});
    b.linkedRect = {50, 0, 60, 10};
    EXPECT_FALSE(b.HitTest(b.main, 55, 5));
    b.linkedExtendsHit = true;
    EXPECT_TRUE(b.HitTest(b.main, 55, 5));
}

// Pointer events on one element: (x, y, button down, active) and the flags after each.
TEST(SkinPartStates, PressLeaveComeBackRelease) {
    TSkinButton b = Element({0, 0, 10, 10});
    // The return value tells whether a flag changed, not whether the pointer is on the element, as
    // the second move shows.
    EXPECT_TRUE(b.UpdateElement(5, 5, false, true));
    EXPECT_TRUE(b.main.hover);
    EXPECT_FALSE(b.UpdateElement(6, 6, false, true)); // no flag changes

    b.UpdateElement(5, 5, true, true);
    EXPECT_TRUE(b.main.pressed && b.main.held);

    b.UpdateElement(50, 5, true, true); // off the element with the button still down
    EXPECT_FALSE(b.main.pressed || b.main.hover);
    // held remembers that the press began here, while pressed also needs the pointer over the
    // element. Keeping held is what lets the return below press it again.
    EXPECT_TRUE(b.main.held);

    b.UpdateElement(5, 5, true, true); // back over it: pressed again
    EXPECT_TRUE(b.main.pressed);
    b.UpdateElement(5, 5, false, true);
    // A click needs the release to come over the element while it is held.
    EXPECT_TRUE(b.main.clicked);
    EXPECT_FALSE(b.main.held || b.main.pressed);
}

TEST(SkinPartStates, ReleaseOutsideIsNoClickAndInactiveWindowsDoNotHover) {
    TSkinButton b = Element({0, 0, 10, 10});
    b.UpdateElement(5, 5, true, true);
    b.UpdateElement(50, 5, true, true);
    b.UpdateElement(50, 5, false, true);
    EXPECT_FALSE(b.main.IsActive());

    EXPECT_FALSE(b.UpdateElement(5, 5, false, false));
    EXPECT_FALSE(b.main.hover);

    // An invisible element ignores a press even in an active window.
    b.visible = false;
    EXPECT_FALSE(b.UpdateElement(5, 5, true, true));
}

TEST(SkinPartStates, SubPartCapturesTheMouse) {
    TSkinButton b = Element({0, 0, 40, 20});
    b.MakeSpin(0, 10, 5, true, {});
    b.UpdateElement(30, 2, true, true); // on the increment arrow
    // captured points at a member of b itself. While it is set, the other arrow gets no press from
    // the pointer sliding over it.
    EXPECT_EQ(b.captured, &b.incArrow);
    b.UpdateElement(30, 15, true, true); // slide onto the decrement arrow: it stays untouched
    EXPECT_FALSE(b.decArrow.pressed);
    b.UpdateElement(30, 15, false, true);
    EXPECT_EQ(b.captured, nullptr);
    // The release came over the other arrow, so neither is clicked, but the capture still ends.
    EXPECT_FALSE(b.incArrow.clicked);
    EXPECT_FALSE(b.decArrow.clicked);
}

} // namespace
} // namespace kavix
