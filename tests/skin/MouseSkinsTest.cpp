// The mouse pages' generated skins and pictures as the page code uses them.
#include "skin/SkinInspect.h"
#include "skin/SkinPicture.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace kavix {
namespace {

const char* const PAGE_FILES[] = {"skin_PV21HK5_button.ini", "skin_PV21HK5_lighting.ini",
                                  "skin_PV21HK5_sensitivity.ini"};
// Skins the fit test opens one by one and holds against the place the sensitivity page keeps for
// them. A tab skin that is not listed here goes unchecked.
const char* const TAB_FILES[] = {
    "skin_PV21HK5_sensitivity_dpi.ini", "skin_PV21HK5_sensitivity_polling_rate.ini",
    "skin_PV21HK5_sensitivity_double_click.ini", "skin_PV21HK5_sensitivity_pointer_speed.ini",
    "skin_PV21HK5_sensitivity_scroll_speed.ini"};

class GeneratedMouseSkins : public ::testing::Test {
protected:
    // The button skin alone decides whether the tests run: GTEST_SKIP in SetUp keeps the test body
    // from starting. If that file is there but another is missing, the tests fail at their own
    // ASSERT instead of being skipped.
    void SetUp() override {
        if (!QFileInfo::exists(skins + "skin_PV21HK5_button.ini")) {
            GTEST_SKIP() << "mouse skins not generated in this build";
        }
    }

    std::unique_ptr<TSkin> Load(const char* file) const { return LoadSkinFile(skins + file); }

    // Ends in a slash because file names are appended to it directly.
    const QString skins = QStringLiteral(KAVIX_STAGE_DIR) + "/skins/";
};

TEST_F(GeneratedMouseSkins, TabWindowsFitTheirPlaceOnTheSensitivityPage) {
    const auto page = Load("skin_PV21HK5_sensitivity.ini");
    ASSERT_TRUE(page);
    const TSkinButton* place = page->FindButton("Page Posi");
    ASSERT_NE(place, nullptr);
    for (const char* tab : {"Tab Dpi", "Tab Scroll Speed"}) {
        const TSkinButton* t = page->FindButton(tab);
        ASSERT_NE(t, nullptr);
        // Touching is allowed: a tab whose bottom equals the place's top passes, one that reaches
        // a pixel further down fails.
        EXPECT_LE(t->elementRect.bottom, place->elementRect.top) << tab;
    }
    for (const char* file : TAB_FILES) {
        const auto skin = Load(file);
        ASSERT_TRUE(skin) << file;
        // The size of a tab window is taken from its normal picture, not from its elements. A
        // smaller picture passes, since the place is an upper limit.
        const QSize size = skin->Surface().normal.size();
        EXPECT_LE(size.width(), place->elementRect.Width()) << file;
        EXPECT_LE(size.height(), place->elementRect.Height()) << file;
    }
}

// Every track bar is tall enough for the thumb pictures, or it would show no thumb.
TEST_F(GeneratedMouseSkins, TrackBarsShowTheirThumbs) {
    const std::pair<const char*, const char*> bars[] = {
        {"skin_PV21HK5_lighting.ini", "Light Speed TrackBar"},
        {"skin_PV21HK5_lighting.ini", "Light Bright TrackBar"},
        {"skin_PV21HK5_sensitivity_dpi.ini", "DPI Level TrackBar1"},
        {"skin_PV21HK5_sensitivity_dpi.ini", "DPI Level TrackBar6"},
        {"skin_PV21HK5_sensitivity_double_click.ini", "Double Click Track Bar"},
        {"skin_PV21HK5_sensitivity_pointer_speed.ini", "Point Speed Track Bar"},
        {"skin_PV21HK5_sensitivity_scroll_speed.ini", "Scroll Speed Track Bar"}};
    for (const auto& [file, bar] : bars) {
        const auto skin = Load(file);
        ASSERT_TRUE(skin) << file;
        // The thumb flag is read after this call, which turns the element into a track bar with
        // range 0 to 9 and position 0. A misspelt bar name shows up in the null check that
        // follows.
        skin->MakeTrackBar(bar, 0, 9, 0, false);
        ASSERT_NE(skin->FindButton(bar), nullptr) << bar;
        EXPECT_TRUE(skin->FindButton(bar)->hasThumb) << bar;
    }
}

// The picture and its sixteen highlights: 24-bit bitmaps of exactly the area's size, each
// highlight different from the plain picture and from the others.
TEST_F(GeneratedMouseSkins, MousePicturesFillTheirAreaAndLightOneButtonEach) {
    const auto page = Load("skin_PV21HK5_button.ini");
    ASSERT_TRUE(page);
    const TSkinButton* area = page->FindButton("Mouse Image Ext Area");
    ASSERT_NE(area, nullptr);
    // The expected size comes from the skin itself, so pictures and area have to be changed
    // together.
    const QSize size(area->elementRect.Width(), area->elementRect.Height());
    std::vector<QImage> pictures;
    // Number 0 is the plain picture and 1 to 16 are the highlights, 17 files in all. A file that
    // can't be opened ends the test, so a picture's index in the vector stays equal to its number.
    for (int i = 0; i <= 16; ++i) {
        const QString path = skins + QStringLiteral("image/PV21HK5_MouseImage%1.bmp").arg(i);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << i;
        const QByteArray header = file.read(30);
        ASSERT_EQ(header.size(), 30) << i;
        // Bytes 28 and 29 of a BMP file hold the bits per pixel, low byte first, so 24 is stored
        // as 24, 0. The casts keep a byte above 127 from turning negative before the two are
        // joined.
        EXPECT_EQ(static_cast<uint8_t>(header[28]) | static_cast<uint8_t>(header[29]) << 8, 24)
            << i;
        pictures.push_back(LoadSkinPicture(path));
        EXPECT_EQ(pictures.back().size(), size) << i;
    }
    for (int i = 1; i <= 16; ++i) {
        EXPECT_NE(pictures[static_cast<size_t>(i)], pictures[0]) << i;
        // Starting below i compares each pair of highlights once: for i = 3 these are 1 and 2,
        // with the plain picture already done above.
        for (int j = 1; j < i; ++j) {
            EXPECT_NE(pictures[static_cast<size_t>(i)], pictures[static_cast<size_t>(j)])
                << i << " " << j;
        }
    }
}

} // namespace
} // namespace kavix
