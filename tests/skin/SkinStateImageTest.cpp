// State pictures kept as the tiles that differ from Normal: every pixel read, written or pasted
// must be the one a whole picture would give.
#include "skin/SkinStateImage.h"

#include "SkinTestSupport.h"
#include "skin/SkinBlit.h"
#include "skin/SkinSurface.h"
#include "support/CaseNames.h"

#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace kavix {
namespace {

using test::kDown;
using test::kNormal;
using test::kOver;
using test::SolidImage;

// A base of bands of colour, so that a tile read from the wrong place shows.
QImage Striped(int w, int h) {
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            row[3 * x] = static_cast<uchar>(x);
            row[3 * x + 1] = static_cast<uchar>(y);
            row[3 * x + 2] = static_cast<uchar>(x ^ y);
        }
    }
    return image;
}

QImage WithSpots(QImage image, const QList<QRect>& spots, QColor color) {
    for (const QRect& spot : spots) {
        for (int y = spot.top(); y <= spot.bottom(); ++y) {
            for (int x = spot.left(); x <= spot.right(); ++x) {
                image.setPixelColor(x, y, color);
            }
        }
    }
    return image;
}

struct TFromCase {
    const char* name;
    QSize size;
    QSize baseSize;
    QList<QRect> spots; // where the picture differs from its base
    bool tiled;
};

void PrintTo(const TFromCase& c, std::ostream* os) {
    *os << c.name;
}

class StateImageFrom : public ::testing::TestWithParam<TFromCase> {};

TEST_P(StateImageFrom, GivesBackThePictureWholeAndByRuns) {
    const TFromCase& c = GetParam();
    const QImage base = Striped(c.baseSize.width(), c.baseSize.height());
    const QImage picture = WithSpots(Striped(c.size.width(), c.size.height()), c.spots, kOver);
    const TStateImage state = TStateImage::FromImage(picture, base);

    EXPECT_EQ(state.IsTiled(), c.tiled);
    EXPECT_EQ(state.size(), picture.size());
    EXPECT_EQ(state.ToImage(base), picture);
    if (c.tiled) {
        EXPECT_LT(state.StoredBytes(), picture.sizeInBytes() / 4);
    }
    // Runs that start and end inside tiles and cross several, on rows inside a partial tile.
    for (const int y : {0, 17, c.size.height() - 1}) {
        for (const auto& [x, count] : {std::pair{0, c.size.width()}, {5, 40}, {31, 2}}) {
            std::vector<uchar> run(static_cast<size_t>(count) * 3);
            state.ReadRun(base, x, y, count, run.data());
            EXPECT_EQ(0, std::memcmp(run.data(), picture.constScanLine(y) + 3 * x, run.size()))
                << "row " << y << " from " << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateImageFrom,
    ::testing::Values(
        TFromCase{"a_few_spots_and_a_partial_last_tile",
                  {1003, 650},
                  {1003, 650},
                  {QRect(0, 0, 1, 1), QRect(20, 10, 30, 9), QRect(1000, 640, 3, 10)},
                  true},
        TFromCase{"the_same_as_its_base", {1000, 640}, {1000, 640}, {}, true},
        TFromCase{"different_almost_everywhere",
                  {1000, 640},
                  {1000, 640},
                  {QRect(0, 0, 1000, 600)},
                  false},
        TFromCase{
            "another_size_than_its_base", {1000, 640}, {999, 640}, {QRect(5, 5, 2, 2)}, false},
        TFromCase{"small_enough_to_share", {200, 100}, {200, 100}, {QRect(5, 5, 2, 2)}, false}),
    TCaseName());

TEST(StateImage, WritesAndPastesLandAsOnAWholePicture) {
    const QImage base = Striped(700, 430);
    QImage whole = WithSpots(base, {QRect(300, 200, 10, 10)}, kDown);
    TStateImage state = TStateImage::FromImage(whole, base);
    ASSERT_TRUE(state.IsTiled());

    const QImage pasted = SolidImage(37, 21, kOver);
    const TSkinRect to{13, 7, 13 + 37, 7 + 21};
    CopyFrom(pasted, {0, 0}, whole, to);
    CopyFrom(pasted, {0, 0}, state, base, to);
    // Clipped at the picture's edge as the whole picture clips it.
    const TSkinRect edge{690, 420, 690 + 37, 420 + 21};
    CopyFrom(pasted, {0, 0}, whole, edge);
    CopyFrom(pasted, {0, 0}, state, base, edge);
    EXPECT_EQ(state.ToImage(base), whole);
}

TEST(StateImage, KeptTilesStayWhenTheBaseChangesThere) {
    QImage base = Striped(700, 430);
    const QImage picture = WithSpots(base, {QRect(100, 100, 4, 4)}, kOver);
    TStateImage state = TStateImage::FromImage(picture, base);
    const QRect changed(40, 50, 30, 20);
    state.KeepTiles(base, changed);
    base = WithSpots(base, {changed}, kDown);
    EXPECT_EQ(state.ToImage(base), picture);
}

// A window whose Down picture differs from Normal only on its element and whose Over picture only
// elsewhere, as real skins do, so that both are kept as tiles.
class PastedButtonImages : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = folder.Path();
        const QImage normal = SolidImage(400, 300, kNormal);
        test::WriteBmp(path + "n.bmp", normal);
        test::WriteBmp(path + "o.bmp", WithSpots(normal, {QRect(200, 200, 20, 20)}, kOver));
        test::WriteBmp(path + "d.bmp", WithSpots(normal, {element}, kDown));
        test::WriteBmp(path + "red.bmp", SolidImage(60, 50, Qt::red));
        test::WriteBmp(path + "blue.bmp", SolidImage(60, 50, Qt::blue));
        test::WriteFile(path + "skin.ini", "[SCREEN]\nNormal=n.bmp\nOver=o.bmp\nDown=d.bmp\n"
                                           "[BUTTONPOS]\nb1=Area,100,100,60,50\n");
        ASSERT_TRUE(s.Load(folder, "skin.ini"));
    }

    QColor State(const TLazyPicture& state, int x, int y) const {
        return state.Image().pixelColor(x, y);
    }

    test::TSkinFolder folder;
    test::TLoadedSkin s;
    const QRect element{100, 100, 60, 50};
};

TEST_F(PastedButtonImages, GoIntoTheirStatesAndAStateWithoutOneKeepsItsOwnPixels) {
    const TSkinSurface& surface = s.skin->Surface();
    ASSERT_TRUE(surface.over.Get().IsTiled());
    ASSERT_TRUE(surface.down.Get().IsTiled());

    // Normal and Down get pictures, Over none: it keeps its own pixels, which were Normal's,
    // rather than showing Normal's new ones.
    s.skin->LoadButtonImages("Area", folder.Path(), "red.bmp", "", "blue.bmp", "", false);
    EXPECT_EQ(surface.normal.pixelColor(120, 120), QColor(Qt::red));
    EXPECT_EQ(State(surface.down, 120, 120), QColor(Qt::blue));
    EXPECT_EQ(State(surface.over, 120, 120), kNormal);
    EXPECT_EQ(State(surface.over, 205, 205), kOver);
    EXPECT_EQ(State(surface.down, 99, 99), kNormal);
}

} // namespace
} // namespace kavix
