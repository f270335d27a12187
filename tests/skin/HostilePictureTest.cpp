#include "PictureSamples.h"
#include "skin/BmpCodec.h"
#include "skin/JpegCodec.h"

#include <QImage>
#include <gtest/gtest.h>
#include <vector>

namespace kavix {
namespace {

using samples::MakeBmp;

constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;

// Colour-table indices of a decoded 1, 4 or 8-bit picture, top row first.
std::vector<std::vector<int>> Indices(const TBmpPixels& bmp) {
    std::vector<std::vector<int>> rows(size_t(bmp.height), std::vector<int>(size_t(bmp.width)));
    for (int32_t y = 0; y < bmp.height; ++y) {
        for (int32_t x = 0; x < bmp.width; ++x) {
            rows[size_t(y)][size_t(x)] = int(bmp.RawPixel(x, y));
        }
    }
    return rows;
}

// Runs that reach past the right edge or below the last line put the pixels that lie inside
// and nothing else; the stream goes on after them.
TEST(HostilePictures, RleRunsArePutOnlyInsideThePicture) {
    struct TCase {
        const char* name;
        uint16_t bpp;
        uint32_t compression;
        const char* runs; // the bottom line first
        std::vector<std::vector<int>> top;
    };
    // Hex bytes, spaces between the codes: a run, an absolute run, a delta, 00 00 the end of a
    // line and 00 01 the end of the bitmap.
    const TCase cases[] = {
        {"encoded run past the edge",
         8,
         kRle8,
         "05 07  00 00  02 03  00 00  00 01",
         {{3, 3, 0}, {7, 7, 7}}},
        {"absolute run past the edge",
         8,
         kRle8,
         "00 04 01020304  00 00  01 03  00 01",
         {{3, 0, 0}, {1, 2, 3}}},
        {"runs on lines below the picture",
         8,
         kRle8,
         "01 05  00 00  01 06  00 00  FF 09  00 00  00 03 09090900  00 01",
         {{6, 0, 0}, {5, 0, 0}}},
        {"delta past the edge",
         8,
         kRle8,
         "00 02 05 00  FF 04  00 00  02 08  00 01",
         {{8, 8, 0}, {0, 0, 0}}},
        {"RLE4 runs past the edge",
         4,
         kRle4,
         "07 AB  00 00  00 05 12345000  00 01",
         {{1, 2, 3}, {10, 11, 10}}},
        {"long runs from inside to far past the edge",
         8,
         kRle8,
         "02 01  FF 02  FF 02  FF 02  FF 02  01 03  00 00  03 04  00 01",
         {{4, 4, 4}, {1, 1, 2}}},
    };
    QByteArray table;
    for (int i = 0; i < 16; ++i) {
        samples::Put32(table, uint32_t(i * 0x10101));
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bmp =
            DecodeBmp(MakeBmp(3, 2, c.bpp, c.compression, table, QByteArray::fromHex(c.runs)));
        ASSERT_TRUE(bmp.has_value());
        EXPECT_EQ(Indices(*bmp), c.top);
    }
}

// Megabytes of runs past a one-pixel picture: the reader steps over each run at once instead
// of walking its pixels, and the one pixel comes out.
TEST(HostilePictures, RleRunsPastAOnePixelPictureAreSkippedWhole) {
    const auto bmp = DecodeBmp(samples::RlePastPictureBmp(8 << 20));
    ASSERT_TRUE(bmp.has_value());
    ASSERT_EQ(bmp->width, 1);
    ASSERT_EQ(bmp->height, 1);
    EXPECT_EQ(bmp->Rgb(0, 0), 0xFF8000u);
}

// A JPEG may hold as many scans as a sane encoder writes and some more; past the bound it is
// refused, however small the picture.
TEST(HostilePictures, JpegScansAreBounded) {
    struct TCase {
        const char* name;
        QByteArray file;
        int scans;
        bool loads;
    };
    const QByteArray normal = samples::ProgressiveJpeg(40, 30);
    const TCase cases[] = {
        {"as libjpeg writes it", normal, samples::JpegScanCount(normal), true},
        {"at the bound", samples::ManyScanJpeg(64, 48, kMaxJpegScans), kMaxJpegScans, true},
        {"one past the bound", samples::ManyScanJpeg(64, 48, kMaxJpegScans + 1), kMaxJpegScans + 1,
         false},
        {"ten thousand scans", samples::ManyScanJpeg(64, 48, 10000), 10000, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(samples::JpegScanCount(c.file), c.scans);
        const QImage image = DecodeJpeg(c.file);
        EXPECT_EQ(!image.isNull(), c.loads);
    }
    ASSERT_GT(samples::JpegScanCount(normal), 1); // progressive indeed
    const QImage image = DecodeJpeg(normal);
    ASSERT_EQ(image.size(), QSize(40, 30));
    EXPECT_NEAR(image.pixelColor(10, 0).red(), 10 * 255 / 39, 12); // the gradient
    EXPECT_NEAR(image.pixelColor(30, 0).red(), 30 * 255 / 39, 12);
}

} // namespace
} // namespace kavix
