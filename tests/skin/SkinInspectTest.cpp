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
    const TSkinCheck check = CheckSkinNames(*skin, folder.Path() + "skin_message.ini");
    EXPECT_TRUE(check.knownWindow);
    EXPECT_EQ(check.missingRequired, QStringList{"Caption Message"});
    EXPECT_FALSE(check.missingOptional.contains("Exit"));
    EXPECT_TRUE(check.missingOptional.contains("BUTTON_CANCEL"));

    EXPECT_FALSE(CheckSkinNames(*skin, "skin_unknown.ini").knownWindow);
    // Every window the program builds from these files has a list of its names.
    for (const char* file : {"skin_main.ini", "skin_main_synchronize.ini", "skin_message.ini"}) {
        EXPECT_FALSE(SkinWindowNames(file).required.isEmpty()) << file;
    }
    EXPECT_TRUE(SkinWindowNames("skin_main.ini").required.contains("RESET DEFAULT String"));
}

// The skins the build generates must load and carry every name their windows use.
TEST(GeneratedSkins, LoadAndCarryTheirWindowsNames) {
    const QString skins = QStringLiteral(KAVIX_STAGE_DIR) + "/skins/";
    if (!QFileInfo::exists(skins + "skin_main.ini")) {
        GTEST_SKIP() << "skins not generated in this build";
    }
    for (const char* file : {"skin_main.ini", "skin_main_synchronize.ini", "skin_message.ini"}) {
        const auto skin = LoadSkinFile(skins + file);
        ASSERT_TRUE(skin) << file;
        EXPECT_TRUE(CheckSkinNames(*skin, file).missingRequired.isEmpty()) << file;
        EXPECT_FALSE(skin->MaskPath().isEmpty() && QString(file) != "skin_main_synchronize.ini");
        const TSkinSurface& surface = skin->Surface();
        for (const TLazyPicture* state :
             {&surface.over, &surface.down, &surface.disable, &surface.hide}) {
            EXPECT_EQ(state->Get().size(), surface.normal.size()) << file;
        }
    }
    const auto main = LoadSkinFile(skins + "skin_main.ini");
    for (int i = 0; i < saCount; i += 2) {
        EXPECT_FALSE(main->Surface().arrows[i].isNull()) << i;
    }
    // Thumbs fit the track bars of the synchronize page.
    const auto sync = LoadSkinFile(skins + "skin_main_synchronize.ini");
    sync->MakeTrackBar("red", 0, 255, 0, false);
    EXPECT_TRUE(sync->FindButton("red")->hasThumb);
}

} // namespace
} // namespace kavix
