// The windows' element names, as the shell lists them for every window, against the skins the
// build generates.
#include "app/window/SkinWindows.h"

#include "pages/mouse/MousePageNames.h"
#include "skin/SkinInspect.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace kavix {
namespace {

TEST(SkinWindows, EveryWindowTheProgramBuildsHasItsNames) {
    for (const char* file : {"skin_main.ini", "skin_main_synchronize.ini", "skin_message.ini"}) {
        EXPECT_FALSE(SkinWindowNames(file).required.isEmpty()) << file;
    }
    EXPECT_TRUE(SkinWindowNames("skin_main.ini").required.contains("RESET DEFAULT String"));
    EXPECT_TRUE(SkinWindowNames("skin_unknown.ini").required.isEmpty());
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
        EXPECT_TRUE(CheckSkinNames(*skin, SkinWindowNames(file)).missingRequired.isEmpty()) << file;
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

// The mouse's page and tab windows load with the names their code looks up.
TEST(GeneratedSkins, MouseWindowsLoadWithTheNamesTheirCodeLooksUp) {
    const QString skins = QStringLiteral(KAVIX_STAGE_DIR) + "/skins/";
    if (!QFileInfo::exists(skins + "skin_PV21HK5_button.ini")) {
        GTEST_SKIP() << "mouse skins not generated in this build";
    }
    for (const char* file : MousePage::FILES) {
        const auto skin = LoadSkinFile(skins + file);
        ASSERT_TRUE(skin) << file;
        EXPECT_EQ(skin->Surface().normal.size(), QSize(696, 428)) << file;
        EXPECT_EQ(CheckSkinNames(*skin, SkinWindowNames(file)).missingRequired, QStringList())
            << file;
    }
    for (const char* file : MousePage::TAB_FILES) {
        const auto skin = LoadSkinFile(skins + file);
        ASSERT_TRUE(skin) << file;
        EXPECT_EQ(CheckSkinNames(*skin, SkinWindowNames(file)).missingRequired, QStringList())
            << file;
    }
}

} // namespace
} // namespace kavix
