/*
 * Writes small skins of one solid picture and an ini file, loads them and compares what the
 * inspection functions return. One test pins the exact text line made for an element, the other
 * the sorting of absent names into required and optional ones.
 */
#include "skin/SkinInspect.h"

#include "SkinTestSupport.h"
#include "skin/SkinRequired.h"

#include <gtest/gtest.h>

namespace kavix {
namespace {

TEST(SkinInspect, ListsEveryElementWithItsGeometryAndKeyColour) {
    test::TSkinFolder folder;
    test::WriteBmp(folder.Path() + "n.bmp", test::SolidImage(200, 100, QColor(0x12, 0xAB, 0x0C)));
    test::WriteFile(folder.Path() + "s.ini", "[SCREEN]\nNormal=n.bmp\n[BUTTONPOS]\n"
                                             "a=Tab 50%,10,20,30,40,5\n"
                                             "b=Box,10,20,100,40,20,25,50,10\n");
    const auto skin = LoadSkinFile(folder.Path() + "s.ini");
    ASSERT_TRUE(skin);
    // The element is printed as x, y, width, height, but its text area as left, top, right,
    // bottom. The tab's text starts after the slant, 10 + 5 = 15, and ends at 10 + 30 = 40. The
    // box has its own text area, 20,25 sized 50 by 10, which gives 70 and 35.
    EXPECT_EQ(ListSkinElements(*skin),
              (QStringList{"Tab 50%\t10,20,30,40\ttext:15,20,40,60\tslant:5,0\tkey:12AB0C",
                           "Box\t10,20,100,40\ttext:20,25,70,35\tslant:0,0\tkey:12AB0C"}));
}

TEST(SkinInspect, CheckReportsMissingNamesOfTheWindow) {
    test::TSkinFolder folder;
    test::WriteBmp(folder.Path() + "n.bmp", test::SolidImage(50, 50, Qt::black));
    test::WriteFile(folder.Path() + "skin_message.ini",
                    "[SCREEN]\nNormal=n.bmp\n[BUTTONPOS]\nt=Caption Title,1,1,5,5\n"
                    "o=BUTTON_OK,1,10,5,5\nx=Exit,1,20,5,5\n");
    const auto skin = LoadSkinFile(folder.Path() + "skin_message.ini");
    ASSERT_TRUE(skin);
    // A window that needs a title, a message and OK, and takes its other buttons when there.
    const TSkinWindowNames box = {"skin_message.ini",
                                  {"Caption Title", "Caption Message", "BUTTON_OK"},
                                  {"Caption Message1", "BUTTON_CANCEL", "Exit"}};
    const TSkinCheck check = CheckSkinNames(*skin, box);
    EXPECT_TRUE(check.knownWindow);
    // Compared as a whole list, so a required name that is present must not appear.
    EXPECT_EQ(check.missingRequired, QStringList{"Caption Message"});
    EXPECT_FALSE(check.missingOptional.contains("Exit"));
    EXPECT_TRUE(check.missingOptional.contains("BUTTON_CANCEL"));

    EXPECT_FALSE(CheckSkinNames(*skin, TSkinWindowNames{"skin_unknown.ini", {}, {}}).knownWindow);
}

} // namespace
} // namespace kavix
