/*
 * Checks how a mask picture turns into a window shape, where pixels of the given colour are left
 * out and the rest are kept. Raw builds pixels in memory, so MaskRuns can be compared run by run
 * at each depth. The last test goes through a real file and asks LoadMaskRegion which points the
 * shape holds.
 */
#include "skin/SkinMask.h"

#include "SkinTestSupport.h"

#include <gtest/gtest.h>

namespace kavix {
namespace {

constexpr TSkinColor kWhite = SkinRgb(255, 255, 255);

// Stores each value low byte first with no row padding, and gives depths below 8 bits a whole byte
// per pixel. The caller must pass w * h values, since nothing here counts them.
TBmpPixels Raw(int bpp, int w, int h, std::vector<uint32_t> values,
               std::vector<uint32_t> palette = {}) {
    TBmpPixels p;
    p.width = w;
    p.height = h;
    p.bitsPerPixel = bpp;
    p.palette = std::move(palette);
    const int bytes = bpp <= 8 ? 1 : bpp / 8;
    p.stride = w * bytes;
    for (uint32_t v : values) {
        for (int i = 0; i < bytes; ++i) {
            p.data.append(char((v >> (8 * i)) & 0xFF));
        }
    }
    return p;
}

TEST(MaskRuns, RunsPerRowIncludingOneThatTouchesTheRightEdge) {
    const uint32_t W = 0xFFFFFF, K = 0x000000;
    const auto runs = MaskRuns(Raw(24, 5, 2,
                                   {W, K, K, W, K, //
                                    K, K, K, K, K}),
                               kWhite);
    ASSERT_TRUE(runs.has_value());
    // Right and bottom are exclusive: black at columns 1 and 2 gives 1 to 3. Each run is one row
    // high.
    const std::vector<TSkinRect> expected = {{1, 0, 3, 1}, {4, 0, 5, 1}, {0, 1, 5, 2}};
    EXPECT_EQ(*runs, expected);
}

TEST(MaskRuns, PixelsCompareAtTheFilesOwnDepth) {
    // 16 bits: the colour packed as 5-6-5, whatever the file's own channel layout.
    const uint16_t white565 = 0xFFFF;
    // 0x7FFF would be white in a 5-5-5 file, yet it differs from 0xFFFF and so counts as opaque.
    auto r16 = MaskRuns(Raw(16, 3, 1, {white565, 0x7FFF, white565}), kWhite);
    ASSERT_TRUE(r16.has_value());
    EXPECT_EQ(*r16, (std::vector<TSkinRect>{{1, 0, 2, 1}}));

    // 16 bits with a colour whose 5-6-5 packing drops low bits.
    const TSkinColor pinkish = SkinRgb(0xF8 | 7, 0x04 | 3, 0x08 | 7);
    // The colour is 0xFF, 0x07, 0x0F; 5-6-5 keeps 31, 1 and 1, which packs to 0xF821.
    auto r16b = MaskRuns(Raw(16, 2, 1, {0xF821, 0}), pinkish);
    EXPECT_EQ(*r16b, (std::vector<TSkinRect>{{1, 0, 2, 1}}));

    // 32 bits compare the whole word: an opaque alpha byte makes white count as opaque.
    auto r32 = MaskRuns(Raw(32, 2, 1, {0x00FFFFFF, 0xFFFFFFFF}), kWhite);
    EXPECT_EQ(*r32, (std::vector<TSkinRect>{{1, 0, 2, 1}}));

    // 8 bits go through the colour table.
    auto r8 = MaskRuns(Raw(8, 3, 1, {1, 0, 1}, {0x000000, 0xFFFFFF}), kWhite);
    EXPECT_EQ(*r8, (std::vector<TSkinRect>{{1, 0, 2, 1}}));

    EXPECT_FALSE(MaskRuns(Raw(4, 2, 1, {0, 1}, {0, 0xFFFFFF}), kWhite).has_value());
    EXPECT_FALSE(MaskRuns(Raw(1, 2, 1, {0, 1}, {0, 0xFFFFFF}), kWhite).has_value());
}

TEST(MaskRegion, FromAFile) {
    test::TSkinFolder folder;
    QImage mask = test::SolidImage(4, 3, Qt::white);
    mask.setPixelColor(3, 1, Qt::black);
    mask.setPixelColor(1, 2, Qt::black);
    test::WriteBmp(folder.Path() + "mask.bmp", mask);
    const auto region = LoadMaskRegion(folder.Path() + "mask.bmp", kWhite);
    ASSERT_TRUE(region.has_value());
    EXPECT_TRUE(region->contains(QPoint(3, 1)));
    EXPECT_TRUE(region->contains(QPoint(1, 2)));
    EXPECT_FALSE(region->contains(QPoint(0, 0)));
    // The white left neighbour of (3, 1) shows a run that starts a column early.
    EXPECT_FALSE(region->contains(QPoint(2, 1)));

    EXPECT_FALSE(LoadMaskRegion(folder.Path() + "missing.bmp", kWhite).has_value());
    EXPECT_FALSE(LoadMaskRegion(QString(), kWhite).has_value());
}

} // namespace
} // namespace kavix
