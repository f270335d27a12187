#include "SkinTestSupport.h"
#include "skin/BmpCodec.h"
#include "skin/SkinMask.h"

#include <QImage>
#include <bit>
#include <gtest/gtest.h>

namespace kavix {
namespace {

using test::Put32;

// How a test picture is stored: depth, row order and, for 32 bits, the channel masks (none for
// the plain layout). The fourth byte of a 32-bit pixel holds a value the reader must ignore.
struct TLayout {
    const char* name;
    uint16_t bpp;
    bool topDown;
    uint32_t red = 0, green = 0, blue = 0;
};

uint32_t Place(int value, uint32_t mask) {
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    // Scale 8 bits to the mask's width the way a writer would (whole bits repeated).
    const uint32_t v = bits >= 8
                           ? (uint32_t(value) << (bits - 8)) | (uint32_t(value) >> (16 - bits))
                           : uint32_t(value) >> (8 - bits);
    return (v << shift) & mask;
}

// Writes the image in the layout, padding each row to four bytes with a nonzero filler so a
// reader that strays into the padding shows it.
QByteArray Encode(const QImage& image, const TLayout& layout) {
    const int w = image.width();
    const int h = image.height();
    const bool masks = layout.red != 0;
    const int bytes = layout.bpp / 8;
    const int stride = (w * bytes + 3) / 4 * 4;
    QByteArray rows;
    for (int i = 0; i < h; ++i) {
        const int y = layout.topDown ? i : h - 1 - i;
        for (int x = 0; x < w; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (layout.bpp == 24) {
                rows.append(char(c.blue())).append(char(c.green())).append(char(c.red()));
            } else if (!masks) {
                Put32(rows, 0xA5000000u | uint32_t(c.red()) << 16 | uint32_t(c.green()) << 8 |
                                uint32_t(c.blue()));
            } else {
                const uint32_t unused = ~(layout.red | layout.green | layout.blue);
                Put32(rows, Place(c.red(), layout.red) | Place(c.green(), layout.green) |
                                Place(c.blue(), layout.blue) | (0x5A5A5A5Au & unused));
            }
        }
        rows.append(QByteArray(stride - w * bytes, '\x77'));
    }
    QByteArray table;
    if (masks) {
        Put32(table, layout.red);
        Put32(table, layout.green);
        Put32(table, layout.blue);
    }
    return test::MakeBmp(w, layout.topDown ? -h : h, layout.bpp, masks ? 3 : 0, table, rows);
}

// A picture in which every pixel differs from its neighbours and from the same place turned
// upside down or mirrored.
QImage Distinct(int w, int h) {
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixelColor(x, y,
                                QColor(40 * x + 7 * y + 1, 60 * y + 3, 255 - 11 * x - 23 * y));
        }
    }
    return image;
}

const TLayout kLayouts[] = {
    {"24 bit bottom-up", 24, false},
    {"24 bit top-down", 24, true},
    {"32 bit bottom-up", 32, false},
    {"32 bit top-down", 32, true},
    {"32 bit bytes R G B X", 32, false, 0x000000FF, 0x0000FF00, 0x00FF0000},
    {"32 bit bytes X B G R top-down", 32, true, 0xFF000000, 0x00FF0000, 0x0000FF00},
    {"32 bit 10-10-10", 32, false, 0x3FF00000, 0x000FFC00, 0x000003FF},
    {"32 bit 5-6-5 in a word", 32, true, 0xF800, 0x07E0, 0x001F},
};

// Widths 1 to 5 give every amount of row padding for 24 bits.
TEST(BmpRows, EveryLayoutAndWidthGivesThePicture) {
    for (const TLayout& layout : kLayouts) {
        const bool coarse = layout.red == 0xF800; // 5-6-5 keeps only the top bits
        for (int w = 1; w <= 5; ++w) {
            const QImage image = Distinct(w, 3);
            const auto bmp = DecodeBmp(Encode(image, layout));
            ASSERT_TRUE(bmp.has_value()) << layout.name << " width " << w;
            const QImage decoded = BmpToRgb888(*bmp);
            ASSERT_EQ(decoded.size(), image.size()) << layout.name << " width " << w;
            ASSERT_EQ(decoded.format(), QImage::Format_RGB888);
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < w; ++x) {
                    const QColor want = image.pixelColor(x, y);
                    const QColor got = decoded.pixelColor(x, y);
                    const uint32_t rgb = bmp->Rgb(x, y);
                    EXPECT_EQ(QColor(int(rgb >> 16), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)), got)
                        << layout.name << " width " << w << " at " << x << "," << y;
                    if (coarse) {
                        EXPECT_NEAR(got.red(), want.red(), 8) << layout.name;
                        EXPECT_NEAR(got.green(), want.green(), 4) << layout.name;
                        EXPECT_NEAR(got.blue(), want.blue(), 8) << layout.name;
                    } else {
                        EXPECT_EQ(got, want)
                            << layout.name << " width " << w << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(BmpRows, TruncatedPaddedFilesFailCleanly) {
    for (const TLayout& layout : kLayouts) {
        const QByteArray file = Encode(Distinct(3, 4), layout);
        for (int size = 0; size < file.size(); ++size) {
            EXPECT_FALSE(DecodeBmp(file.left(size)).has_value()) << layout.name << " " << size;
        }
    }
}

// The bitmap keeps its rows after the caller's copy of the file bytes is gone.
TEST(BmpRows, PixelsOutliveTheFileBytes) {
    const QImage image = Distinct(5, 4);
    std::optional<TBmpPixels> bmp;
    {
        QByteArray file = Encode(image, kLayouts[0]);
        bmp = DecodeBmp(file);
        file.fill('\0');
    }
    ASSERT_TRUE(bmp.has_value());
    EXPECT_EQ(BmpToRgb888(*bmp), image);
}

// Mask runs read top-down rows whichever order the file stores them in.
TEST(BmpRows, MaskRunsFollowTheRowOrder) {
    QImage mask(4, 3, QImage::Format_RGB888);
    mask.fill(Qt::white);
    mask.setPixelColor(0, 0, Qt::black);
    mask.setPixelColor(2, 2, Qt::black);
    mask.setPixelColor(3, 2, Qt::black);
    const std::vector<TSkinRect> expected = {{0, 0, 1, 1}, {2, 2, 4, 3}};
    for (const TLayout& layout : {kLayouts[0], kLayouts[1]}) {
        const auto bmp = DecodeBmp(Encode(mask, layout));
        ASSERT_TRUE(bmp.has_value()) << layout.name;
        const auto runs = MaskRuns(*bmp, SkinRgb(255, 255, 255));
        ASSERT_TRUE(runs.has_value()) << layout.name;
        EXPECT_EQ(*runs, expected) << layout.name;
    }
}

} // namespace
} // namespace kavix
