/*
 * Checks that picture files decode to the same RGB image whatever their depth or format, and that
 * damaged ones give no picture. The first tests feed hand-made bytes to DecodeBmp and turn the
 * result into an image with BmpToRgb888. The fixture tests go through LoadSkinPicture with files
 * in a temporary folder, where the name picks the decoder. The last one hands broken data straight
 * to DecodeJpeg.
 */
#include "skin/SkinPicture.h"

#include "SkinTestSupport.h"
#include "skin/BmpCodec.h"
#include "skin/JpegCodec.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace kavix {
namespace {

using test::MakeBmp;
using test::Put32;

// Takes colours as 0xRRGGBB and writes the four bytes of a bitmap colour table entry: blue, green,
// red, zero.
QByteArray Palette(std::initializer_list<uint32_t> rgbs) {
    QByteArray t;
    for (uint32_t c : rgbs) {
        t.append(char(c & 0xFF)).append(char((c >> 8) & 0xFF)).append(char(c >> 16)).append('\0');
    }
    return t;
}

// Two pixels, red then blue, at every supported depth: the colours must come out the same.
struct TDepthCase {
    const char* name;
    QByteArray file;
};

std::vector<TDepthCase> DepthCases() {
    std::vector<TDepthCase> cases;
    const QByteArray pal = Palette({0xFF0000, 0x0000FF});
    // The leftmost pixel is the highest bit: 0x40 is 01000000, so index 0 (red) and then index 1
    // (blue). The zeros pad the row to four bytes.
    cases.push_back({"1 bit", MakeBmp(2, 1, 1, 0, pal, QByteArray("\x40\0\0\0", 4))});
    cases.push_back({"4 bit", MakeBmp(2, 1, 4, 0, pal, QByteArray("\x01\0\0\0", 4))});
    cases.push_back({"8 bit", MakeBmp(2, 1, 8, 0, pal, QByteArray("\x00\x01\0\0", 4))});
    // Two runs of length 1, for index 0 and index 1, then the pair 0, 1 that ends the bitmap.
    cases.push_back({"8 bit RLE", MakeBmp(2, 1, 8, 1, pal, QByteArray("\x01\x00\x01\x01\0\1", 6))});
    // Little-endian 0x7C00 is red at 31 in 5-5-5, and 0x001F is blue at 31.
    cases.push_back({"16 bit 555", MakeBmp(2, 1, 16, 0, {}, QByteArray("\x00\x7C\x1F\x00", 4))});
    QByteArray masks;
    // With compression 3 the red, green and blue masks stand where a colour table would.
    Put32(masks, 0xF800);
    Put32(masks, 0x07E0);
    Put32(masks, 0x001F);
    cases.push_back({"16 bit 565", MakeBmp(2, 1, 16, 3, masks, QByteArray("\x00\xF8\x1F\x00", 4))});
    // Bytes run blue, green, red; the last two pad 6 bytes to 8.
    cases.push_back({"24 bit", MakeBmp(2, 1, 24, 0, {}, QByteArray("\0\0\xFF\xFF\0\0\0\0", 8))});
    cases.push_back({"32 bit", MakeBmp(2, 1, 32, 0, {}, QByteArray("\0\0\xFF\0\xFF\0\0\0", 8))});
    cases.push_back({"top-down", MakeBmp(2, -1, 24, 0, {}, QByteArray("\0\0\xFF\xFF\0\0\0\0", 8))});
    return cases;
}

TEST(BmpDecode, EveryDepthGivesTheSameColours) {
    for (const TDepthCase& c : DepthCases()) {
        const auto bmp = DecodeBmp(c.file);
        ASSERT_TRUE(bmp.has_value()) << c.name;
        const QImage image = BmpToRgb888(*bmp);
        ASSERT_EQ(image.size(), QSize(2, 1)) << c.name;
        // A 5-bit channel at 31 must widen to 255; a plain shift left by 3 would give 248.
        EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0)) << c.name;
        EXPECT_EQ(image.pixelColor(1, 0), QColor(0, 0, 255)) << c.name;
    }
}

TEST(BmpDecode, RowsComeOutTopDown) {
    QImage image = test::SolidImage(3, 2, Qt::black);
    // Bitmaps normally store the bottom row first, so without a flip this pixel would land in row
    // 1. Its three different channel values also reveal swapped red and blue.
    image.setPixelColor(2, 0, QColor(1, 2, 3));
    const auto bmp = DecodeBmp(EncodeBmp24(image));
    ASSERT_TRUE(bmp.has_value());
    EXPECT_EQ(BmpToRgb888(*bmp), image);
}

TEST(BmpDecode, EveryTruncationFailsCleanly) {
    QImage image = test::SolidImage(5, 4, QColor(9, 8, 7));
    const QByteArray file = EncodeBmp24(image);
    // Covers every cut from an empty file to one byte short, so headers and pixel rows are each
    // broken at every position.
    for (int size = 0; size < file.size(); ++size) {
        EXPECT_FALSE(DecodeBmp(file.left(size)).has_value()) << size;
    }
}

TEST(BmpDecode, AbsurdSizesAreRefusedBeforeAllocating) {
    for (const auto& [w, h] :
         {std::pair{100000, 1}, {1, -100000}, {20000, 20000}, {0, 5}, {-3, 5}, {5, 0}}) {
        EXPECT_FALSE(DecodeBmp(MakeBmp(w, h, 24, 0, {}, QByteArray(64, '\0'))).has_value())
            << w << "x" << h;
    }
}

TEST(BmpDecode, OddHeadersAreRefused) {
    EXPECT_FALSE(DecodeBmp(MakeBmp(2, 1, 7, 0, {}, QByteArray(8, '\0'))).has_value());
    EXPECT_FALSE(DecodeBmp(MakeBmp(2, 1, 24, 9, {}, QByteArray(8, '\0'))).has_value());
    // Run-length data is not allowed in a top-down bitmap, which the negative height asks for.
    EXPECT_FALSE(DecodeBmp(MakeBmp(2, -1, 8, 1, Palette({0}), QByteArray(8, '\0'))).has_value());
    // A colour index beyond a short table reads as black instead of past the table.
    const auto bmp =
        DecodeBmp(MakeBmp(2, 1, 8, 0, Palette({0xFFFFFF}), QByteArray("\0\x7F\0\0", 4)));
    ASSERT_TRUE(bmp.has_value());
    // Index 0x7F is 127, while the table has one entry.
    EXPECT_EQ(bmp->Rgb(1, 0), 0u);
}

class SkinPictureFiles : public ::testing::Test {
protected:
    test::TSkinFolder folder;
    QString Path(const char* name) const { return folder.Path() + name; }
};

TEST_F(SkinPictureFiles, ExtensionDecidesTheDecoder) {
    const QImage image = test::SolidImage(8, 8, QColor(200, 40, 40));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "jpeg").write(image)) {
        GTEST_SKIP() << "no JPEG writer to make the sample";
    }
    // The same JPEG bytes go under four names, so only the extension can change the result. The
    // comparison is case-sensitive.
    test::WriteFile(Path("a.jpg"), jpeg);
    test::WriteFile(Path("a.jpeg"), jpeg);
    test::WriteFile(Path("a.JPG"), jpeg);
    test::WriteFile(Path("a.bmp"), jpeg);

    EXPECT_EQ(LoadSkinPicture(Path("a.jpg")).size(), QSize(8, 8));
    EXPECT_EQ(LoadSkinPicture(Path("a.jpeg")).size(), QSize(8, 8));
    EXPECT_TRUE(LoadSkinPicture(Path("a.JPG")).isNull()); // read as a bitmap, which it is not
    EXPECT_TRUE(LoadSkinPicture(Path("a.bmp")).isNull());
    const QImage decoded = LoadSkinPicture(Path("a.jpg"));
    EXPECT_EQ(decoded.format(), QImage::Format_RGB888);
    // JPEG is lossy, so the red channel may be off by up to 8.
    EXPECT_NEAR(decoded.pixelColor(4, 4).red(), 200, 8);

    // A bitmap named .JPG is read as the bitmap it is.
    test::WriteBmp(Path("b.JPG"), image);
    EXPECT_EQ(LoadSkinPicture(Path("b.JPG")), image);

    // A cut file may still decode in part; what must not come out is a picture of another size.
    // Two bytes are just the start marker.
    for (int size : {0, 2, 20, int(jpeg.size() / 2)}) {
        test::WriteFile(Path("t.jpg"), jpeg.left(size));
        const QImage cut = LoadSkinPicture(Path("t.jpg"));
        EXPECT_TRUE(cut.isNull() || cut.size() == QSize(8, 8)) << size;
    }
}

TEST_F(SkinPictureFiles, MissingOrEmptyNamesGiveNoPicture) {
    EXPECT_TRUE(LoadSkinPicture(QString()).isNull());
    EXPECT_TRUE(LoadSkinPicture(Path("none.bmp")).isNull());
    test::WriteFile(Path("empty.bmp"), {});
    EXPECT_TRUE(LoadSkinPicture(Path("empty.bmp")).isNull());
}

TEST(JpegDecode, GarbageFailsCleanly) {
    EXPECT_TRUE(DecodeJpeg({}).isNull());
    // Starts with valid JPEG markers, so a look at the signature alone would accept it.
    EXPECT_TRUE(DecodeJpeg("\xFF\xD8\xFF\xE0 not a jpeg at all").isNull());
    // A header announcing 65000 x 65000 pixels is refused before decoding.
    QByteArray sof = QByteArray::fromHex("FFD8FFC0000B08FDE8FDE8010111"
                                         "00FFD9");
    EXPECT_TRUE(DecodeJpeg(sof).isNull());
}

} // namespace
} // namespace kavix
