#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

namespace kavix {

// Largest picture, in pixels, that the skin engine decodes; anything bigger is refused before
// memory is allocated for it.
constexpr int64_t kMaxPicturePixels = 16 * 1024 * 1024;
constexpr int32_t kMaxPictureSide = 16384;

// A Windows bitmap held at its own depth: the pixel values as the file stores them. Formats: 1,
// 4, 8 bits with a colour table (also RLE4 and RLE8), 16 and 32 bits plain or with bit fields,
// 24 bits. Uncompressed 8 to 32-bit rows stay where the file has them: data shares the file's
// bytes and the rows start at offset, bottom-up when the file stores them so.
struct TBmpPixels {
    int32_t width = 0;
    int32_t height = 0;
    int bitsPerPixel = 0;
    std::vector<uint32_t> palette;                     // 0x00RRGGBB per entry
    uint32_t redMask = 0, greenMask = 0, blueMask = 0; // 16 and 32 bits
    int32_t stride = 0;                                // bytes per row of data
    QByteArray data;       // the rows; one byte per pixel for 1, 4 and 8 bits
    int64_t offset = 0;    // where the first stored row starts in data
    bool bottomUp = false; // the first stored row is the bottom one

    // The start of row y counted from the top; y must lie inside the bitmap.
    const uchar* Row(int32_t y) const;
    // The stored value of a pixel: a colour-table index, a 16-bit word, 0x00RRGGBB for 24 bits
    // or the whole 32-bit word.
    uint32_t RawPixel(int32_t x, int32_t y) const;
    // The stored values of row y, as RawPixel gives them, into out (width values); nothing for a
    // row outside the bitmap.
    void RawRow(int32_t y, uint32_t* out) const;
    // The pixel as 0x00RRGGBB.
    uint32_t Rgb(int32_t x, int32_t y) const;
};

// Decodes a bitmap file's bytes; nothing for anything malformed, truncated or too large.
std::optional<TBmpPixels> DecodeBmp(const QByteArray& file);

// The decoded bitmap as 24-bit RGB.
QImage BmpToRgb888(const TBmpPixels& bmp);

// A 24-bit bottom-up bitmap file of the image (any format; converted to RGB first).
QByteArray EncodeBmp24(const QImage& image);

} // namespace kavix
