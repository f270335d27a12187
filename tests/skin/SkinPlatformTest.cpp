/*
 * Checks two points where skins meet the platform: the event that reports a moved skin, and the
 * choice of interface fonts. HandleSkinMovedEvent's result says whether the event was its own,
 * while TOwner counts whether the owner was told. The font checks depend on the kind of
 * application running the tests.
 */
#include "skin/SkinCaption.h"
#include "skin/SkinFonts.h"
#include "skin/SkinWidget.h"

#include <gtest/gtest.h>

namespace kavix {
namespace {

struct TOwner : TSkinOwner {
    int moves = 0;
    void OnSkinMoved() override { ++moves; }
};

TEST(SkinMovedNotification, OnlyTheRightSignatureReachesTheOwner) {
    TOwner owner;
    TSkinMovedEvent good(kSkinMovedCode, kSkinMovedGuard);
    EXPECT_TRUE(HandleSkinMovedEvent(&good, owner));
    EXPECT_EQ(owner.moves, 1);
    TSkinMovedEvent forged(kSkinMovedCode, kSkinMovedGuard + 1);
    // A wrong guard still returns true, so the event is consumed, but the owner hears nothing.
    EXPECT_TRUE(HandleSkinMovedEvent(&forged, owner));
    EXPECT_EQ(owner.moves, 1);
    QEvent other(QEvent::User);
    EXPECT_FALSE(HandleSkinMovedEvent(&other, owner));
    EXPECT_EQ(owner.moves, 1);
}

TEST(InterfaceFonts, CoreFontNamesMapOntoMetricCompatibleFamilies) {
    EXPECT_EQ(MetricCompatibleFamily("Arial"), "Liberation Sans");
    EXPECT_TRUE(MetricCompatibleFamily("arial").isEmpty()); // names compare exactly
    EXPECT_TRUE(MetricCompatibleFamily("Arial Unicode MS").isEmpty());
    if (!CanDrawText()) {
        EXPECT_FALSE(IsInterfaceFontInstalled("Arial"));
        GTEST_SKIP() << "no font system in a core application";
    }
    EXPECT_TRUE(IsInterfaceFontInstalled("Arial"));
    EXPECT_FALSE(IsInterfaceFontInstalled("No Such Font Family 1234"));
}

} // namespace
} // namespace kavix
