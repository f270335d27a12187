/*
 * Turns bitmap files into TBmpPixels, TBmpPixels into RGB images, and images back into 24-bit
 * files. DecodeBmp reads the headers first, settles size, masks and colour table, and only then
 * touches pixels: RLE data goes through DecodeRle, depths below 8 bits are expanded to a byte per
 * pixel, and the rest keep pointing into the file's bytes. Row, RawPixel, RawRow and Rgb depend on
 * the stride, offset and bottomUp that DecodeBmp leaves, so these must change together with data.
 * BmpToRgb888 takes a byte-shuffling path when the channels are whole bytes and otherwise asks Rgb
 * for each pixel.
 */
#include "skin/BmpCodec.h"

#include <algorithm>
#include <bit>
#include <sys/mman.h>

namespace kavix {
namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

uint16_t Le16(const uchar* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened to unsigned before the shift, because a top byte of 0x80 or more would not
// fit a signed int when moved up 24 bits.
uint32_t Le32(const uchar* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(QByteArray& out, uint16_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}
void Put32(QByteArray& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

// Scales the bits of a channel mask to 0..255.
int Channel(uint32_t value, uint32_t mask) {
    // A missing channel reads as 0. It also has to leave here because countr_zero(0) is 32, and
    // shifting a 32-bit value by that much is undefined.
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask >> shift);
    const uint32_t v = (value & mask) >> shift;
    // Wide channels keep their top 8 bits, so a 10-bit 1023 becomes 1023 >> 2 = 255.
    if (bits >= 8) {
        return static_cast<int>(v >> (bits - 8));
    }
    // Narrow channels are stretched with rounding so that full scale reaches 255. With 5 bits max
    // is 31: 31 gives (7905 + 15) / 31 = 255 and 16 gives (4080 + 15) / 31 = 132.
    const uint32_t max = (1u << bits) - 1;
    return static_cast<int>((v * 255 + max / 2) / max);
}

// Tells whether the set bits form one unbroken group, which Channel needs because it takes the bit
// count as the channel's width. 0x7C00 shifts down to 0x1F, and 0x1F & 0x20 is 0, so it passes;
// 0x0500 shifts down to 5, and 5 & 6 is 4, so it fails. An empty mask passes and reads as 0 later.
bool IsContiguous(uint32_t mask) {
    if (mask == 0) {
        return true;
    }
    const uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// Expands RLE data into one byte per pixel, top-down; false when the stream is malformed. Only
// the part of a run inside the picture is written and a run past it is skipped whole, so the
// work is the picture's pixels plus one step per run, however long the runs claim to be.
bool DecodeRle(const uchar* src, int64_t size, bool four, TBmpPixels& bmp, bool bottomUp) {
    bmp.stride = bmp.width;
    // Zero-filled, so pixels that the stream jumps over or never reaches keep colour index 0.
    bmp.data = QByteArray(static_cast<qsizetype>(bmp.stride) * bmp.height, '\0');
    auto* dst = reinterpret_cast<uchar*>(bmp.data.data());
    int64_t x = 0;
    int64_t line = 0; // counted from the first stored line
    // Puts count pixels from the current position on; pixel(n) gives the n-th.
    auto run = [&](int64_t count, auto pixel) {
        // Neither x nor line ever goes negative, since runs and deltas only add to them, so the
        // upper bounds are enough here.
        if (line < bmp.height && x < bmp.width) {
            const int64_t row = bottomUp ? bmp.height - 1 - line : line;
            uchar* out = dst + row * bmp.stride;
            const int64_t inside = std::min(count, bmp.width - x);
            for (int64_t n = 0; n < inside; ++n) {
                out[x + n] = pixel(n);
            }
        }
        // The position moves by the full count even when part of the run was cut off, so later
        // runs on the same line stay outside until an end of line or a new start resets x.
        x += count;
    };
    int64_t i = 0;
    while (i + 1 < size) {
        const uchar count = src[i];
        const uchar value = src[i + 1];
        i += 2;
        if (count > 0) {
            // An encoded RLE4 run alternates the two nibbles, high one first: count 5 with value
            // 0x3A gives 3, A, 3, A, 3. In RLE8 the value itself is repeated.
            run(count, [&](int64_t n) -> uchar {
                return four ? ((n & 1) ? (value & 0x0F) : (value >> 4)) : value;
            });
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++line;
        } else if (value == 1) { // end of bitmap
            return true;
        } else if (value == 2) { // delta
            if (i + 1 >= size) {
                return false;
            }
            // Both delta bytes are unsigned, so the position can move only to the right and
            // towards later lines. The pixels passed over keep index 0.
            x += src[i];
            line += src[i + 1];
            i += 2;
        } else { // absolute run
            // For RLE4 two pixels share a byte, rounded up: 5 pixels take (5 + 1) / 2 = 3 bytes.
            const int64_t bytes = four ? (value + 1) / 2 : value;
            if (i + bytes > size) {
                return false;
            }
            const uchar* bytesAt = src + i;
            run(value, [&](int64_t n) -> uchar {
                const uchar b = bytesAt[four ? n / 2 : n];
                return four ? ((n & 1) ? (b & 0x0F) : (b >> 4)) : b;
            });
            // Absolute runs are padded to an even length, so 3 data bytes advance i by 4. Without
            // this the next pair would be read one byte off.
            i += (bytes + 1) & ~int64_t{1};
        }
        if (line > bmp.height) {
            return true;
        }
    }
    // A stream that ends without an end-of-bitmap mark still counts as decoded; only a cut-off
    // delta or absolute run fails.
    return true;
}

// Where the red, green and blue bytes of a pixel sit when every channel is one whole byte.
struct TByteOrder {
    int bytesPerPixel = 0; // 0: the channels are not whole bytes
    int red = 0, green = 0, blue = 0;
};

// The byte of a little-endian 32-bit word that a full 8-bit channel mask selects, or -1.
int MaskByte(uint32_t mask) {
    for (int i = 0; i < 4; ++i) {
        if (mask == 0xFFu << (8 * i)) {
            return i;
        }
    }
    return -1;
}

// Picks the byte positions SwizzleRow reads. 24-bit pixels are stored blue, green, red. A 32-bit
// pixel qualifies only if all three masks are whole bytes: the default masks give red 2, green 1,
// blue 0, whereas a 10-bit channel returns bytesPerPixel 0 and sends the caller to the general
// path.
TByteOrder ByteOrder(const TBmpPixels& bmp) {
    if (bmp.bitsPerPixel == 24) {
        return {3, 2, 1, 0};
    }
    if (bmp.bitsPerPixel == 32) {
        const int r = MaskByte(bmp.redMask);
        const int g = MaskByte(bmp.greenMask);
        const int b = MaskByte(bmp.blueMask);
        if (r >= 0 && g >= 0 && b >= 0) {
            return {4, r, g, b};
        }
    }
    return {};
}

// Step is a template argument so that the pixel size is a constant inside the loop. The source
// must hold width * Step readable bytes and the target width * 3.
template <int Step>
void SwizzleRow(const uchar* src, uchar* dst, int32_t width, const TByteOrder& order) {
    const int r = order.red;
    const int g = order.green;
    const int b = order.blue;
    for (int32_t x = 0; x < width; ++x, src += Step, dst += 3) {
        dst[0] = src[r];
        dst[1] = src[g];
        dst[2] = src[b];
    }
}

// Whether every row lies inside data, so rows can be read without per-pixel checks.
bool RowsInside(const TBmpPixels& bmp, int bytesPerPixel) {
    // The products are made in 64 bits, so a large width, stride or height can't wrap and pass the
    // test by accident.
    return bmp.stride >= static_cast<int64_t>(bmp.width) * bytesPerPixel && bmp.offset >= 0 &&
           bmp.offset + static_cast<int64_t>(bmp.stride) * bmp.height <= bmp.data.size();
}

// Asks the kernel to back a large picture's fresh memory in one call instead of one page fault
// per page as the rows are written; only a hint, so a refusal changes nothing.
void PrefaultPixels(QImage& image) {
    constexpr uintptr_t PAGE = 4096;
    constexpr qsizetype MIN_BYTES = 256 * 1024;
    if (image.sizeInBytes() < MIN_BYTES) {
        return;
    }
    const auto start = reinterpret_cast<uintptr_t>(image.bits());
    // The start is rounded up and the end down, so only pages wholly inside the image are named: a
    // start of 0x1010 gives 0x2000. madvise wants a page-aligned address, and neighbouring memory
    // is left alone.
    const uintptr_t first = (start + PAGE - 1) & ~(PAGE - 1);
    const uintptr_t end = (start + static_cast<uintptr_t>(image.sizeInBytes())) & ~(PAGE - 1);
#ifdef MADV_POPULATE_WRITE
    if (end > first) {
        (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    }
#endif
}

} // namespace

// Maps a row counted from the top to its place in storage: in a bottom-up bitmap 10 rows high, row
// 0 is stored row 9. There is no range test here; RawPixel and RawRow do that before calling.
const uchar* TBmpPixels::Row(int32_t y) const {
    const int32_t stored = bottomUp ? height - 1 - y : y;
    return reinterpret_cast<const uchar*>(data.constData()) + offset +
           static_cast<int64_t>(stored) * stride;
}

uint32_t TBmpPixels::RawPixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    const uchar* row = Row(y);
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
        // Depths below 8 bits were already expanded by DecodeBmp, so all three indexed depths read
        // one byte per pixel.
        return row[x];
    case 16:
        return Le16(row + 2 * x);
    case 24: {
        const uchar* p = row + 3 * x;
        return (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
    }
    case 32:
        return Le32(row + 4 * x);
    default:
        return 0;
    }
}

// Does the same reading as RawPixel but finds the row and chooses the depth once per row instead
// of once per pixel. The two must stay in step when a format changes.
void TBmpPixels::RawRow(int32_t y, uint32_t* out) const {
    if (y < 0 || y >= height) {
        return;
    }
    const uchar* row = Row(y);
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
        for (int32_t x = 0; x < width; ++x) {
            out[x] = row[x];
        }
        break;
    case 16:
        for (int32_t x = 0; x < width; ++x) {
            out[x] = Le16(row + 2 * x);
        }
        break;
    case 24:
        for (int32_t x = 0; x < width; ++x) {
            const uchar* p = row + 3 * x;
            out[x] = (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
        }
        break;
    case 32:
        for (int32_t x = 0; x < width; ++x) {
            out[x] = Le32(row + 4 * x);
        }
        break;
    default:
        std::fill(out, out + width, 0u);
        break;
    }
}

uint32_t TBmpPixels::Rgb(int32_t x, int32_t y) const {
    const uint32_t raw = RawPixel(x, y);
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
        // An index past the end of the table gives black, which matters because a file may hold
        // fewer entries than its depth allows.
        return raw < palette.size() ? palette[raw] : 0;
    case 16:
    case 32:
        return (static_cast<uint32_t>(Channel(raw, redMask)) << 16) |
               (static_cast<uint32_t>(Channel(raw, greenMask)) << 8) |
               static_cast<uint32_t>(Channel(raw, blueMask));
    case 24:
        return raw;
    default:
        return 0;
    }
}

std::optional<TBmpPixels> DecodeBmp(const QByteArray& file) {
    const auto* p = reinterpret_cast<const uchar*>(file.constData());
    const int64_t size = file.size();
    // 14 bytes of file header plus 12 for the smallest information header accepted; the fixed
    // reads below rely on this.
    if (size < 14 + 12 || p[0] != 'B' || p[1] != 'M') {
        return std::nullopt;
    }
    const uint32_t offBits = Le32(p + 10);
    const uint32_t headerSize = Le32(p + 14);
    // The header must fit in the file as a whole, which lets the fields be read from h without
    // further size tests.
    if (headerSize < 12 || 14 + static_cast<int64_t>(headerSize) > size) {
        return std::nullopt;
    }
    TBmpPixels bmp;
    const uchar* h = p + 14;
    int64_t height = 0;
    uint32_t compression = kBiRgb;
    uint32_t colorsUsed = 0;
    int paletteEntrySize = 4;
    // The 12-byte header has unsigned 16-bit sides, so its height is never negative, and its
    // colour-table entries are 3 bytes without a filler.
    if (headerSize == 12) {
        bmp.width = Le16(h + 4);
        height = Le16(h + 6);
        bmp.bitsPerPixel = Le16(h + 10);
        paletteEntrySize = 3;
    } else if (headerSize >= 40) {
        bmp.width = static_cast<int32_t>(Le32(h + 4));
        height = static_cast<int32_t>(Le32(h + 8));
        bmp.bitsPerPixel = Le16(h + 14);
        compression = Le32(h + 16);
        colorsUsed = Le32(h + 32);
    } else {
        return std::nullopt;
    }
    const bool bottomUp = height > 0;
    // A negative height marks top-down rows. The value is held in 64 bits, so even the lowest
    // 32-bit number can be negated without overflow.
    height = height < 0 ? -height : height;
    // Both limits are needed: 16384 by 16384 passes the side test but has 268435456 pixels, far
    // above the 16777216 allowed. Everything allocated later is bounded by this test.
    if (bmp.width <= 0 || height <= 0 || bmp.width > kMaxPictureSide || height > kMaxPictureSide ||
        bmp.width * height > kMaxPicturePixels) {
        return std::nullopt;
    }
    bmp.height = static_cast<int32_t>(height);

    const int bpp = bmp.bitsPerPixel;
    int64_t tableStart = 14 + static_cast<int64_t>(headerSize);
    if (compression == kBiRle8 && bpp != 8) {
        return std::nullopt;
    }
    if (compression == kBiRle4 && bpp != 4) {
        return std::nullopt;
    }
    // RLE data is accepted only in bottom-up order.
    if ((compression == kBiRle8 || compression == kBiRle4) && !bottomUp) {
        return std::nullopt;
    }
    if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
        if (bpp != 16 && bpp != 32) {
            return std::nullopt;
        }
        const uchar* m = h + 40;
        // Headers of 52 bytes or more contain the masks at offset 40. Shorter ones have them right
        // behind the header, where their presence in the file must be tested separately.
        if (headerSize < 52) { // the masks follow the header
            if (tableStart + 12 > size) {
                return std::nullopt;
            }
            m = p + tableStart;
            tableStart += compression == kBiAlphaBitfields ? 16 : 12;
        }
        bmp.redMask = Le32(m);
        bmp.greenMask = Le32(m + 4);
        bmp.blueMask = Le32(m + 8);
        if (!IsContiguous(bmp.redMask) || !IsContiguous(bmp.greenMask) ||
            !IsContiguous(bmp.blueMask)) {
            return std::nullopt;
        }
    } else if (compression == kBiRgb || compression == kBiRle8 || compression == kBiRle4) {
        // Without bit fields, 16-bit pixels are five bits per channel with the top bit unused, and
        // 32-bit pixels are blue, green, red and an ignored byte. RLE was tied to 4 or 8 bits
        // above, so it gets no masks here.
        if (bpp == 16) {
            bmp.redMask = 0x7C00;
            bmp.greenMask = 0x03E0;
            bmp.blueMask = 0x001F;
        } else if (bpp == 32) {
            bmp.redMask = 0x00FF0000;
            bmp.greenMask = 0x0000FF00;
            bmp.blueMask = 0x000000FF;
        }
    } else {
        return std::nullopt;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        return std::nullopt;
    }

    if (bpp <= 8) {
        const uint32_t maxEntries = 1u << bpp;
        // Zero colours used means a full table for the depth, and a larger claim is cut to that:
        // at 4 bits both 0 and 300 give 16.
        uint32_t entries = colorsUsed == 0 ? maxEntries : std::min(colorsUsed, maxEntries);
        // The table may not run into the pixel data or past the file. If the pixels start before
        // the table would, the result is negative and the entry count becomes 0.
        const int64_t available =
            (std::min<int64_t>(offBits, size) - tableStart) / paletteEntrySize;
        entries =
            static_cast<uint32_t>(std::max<int64_t>(0, std::min<int64_t>(entries, available)));
        for (uint32_t i = 0; i < entries; ++i) {
            const uchar* e = p + tableStart + static_cast<int64_t>(i) * paletteEntrySize;
            bmp.palette.push_back((static_cast<uint32_t>(e[2]) << 16) | (e[1] << 8) | e[0]);
        }
    }

    // Must come before the RLE call, which is handed size - offBits as the length of its data.
    if (offBits >= size) {
        return std::nullopt;
    }
    if (compression == kBiRle8 || compression == kBiRle4) {
        if (!DecodeRle(p + offBits, size - offBits, compression == kBiRle4, bmp, bottomUp)) {
            return std::nullopt;
        }
        return bmp;
    }
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so
    // 16 bytes.
    bmp.stride = static_cast<int32_t>(((static_cast<int64_t>(bmp.width) * bpp + 31) / 32) * 4);
    const int64_t dataSize = static_cast<int64_t>(bmp.stride) * bmp.height;
    if (offBits + dataSize > size) {
        return std::nullopt;
    }
    // The rows stay in the file's bytes, which the pixels share instead of copying them.
    bmp.data = file;
    bmp.offset = offBits;
    bmp.bottomUp = bottomUp;
    // Row still needs the file's stride, offset and direction while this loop reads, so those
    // fields are replaced only after the last row is expanded.
    if (bpp < 8) { // one byte per pixel from here on, top-down, as for RLE data
        QByteArray expanded(static_cast<qsizetype>(bmp.width) * bmp.height, '\0');
        for (int32_t y = 0; y < bmp.height; ++y) {
            const uchar* row = bmp.Row(y);
            for (int32_t x = 0; x < bmp.width; ++x) {
                // The leftmost pixel is in the highest bits. At 1 bit, x = 5 takes bit 2 of byte
                // 0; at 4 bits, x = 5 takes the low nibble of byte 2.
                const uchar v = bpp == 1 ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                         : (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
                expanded[static_cast<qsizetype>(y) * bmp.width + x] = static_cast<char>(v);
            }
        }
        bmp.data = expanded;
        bmp.stride = bmp.width;
        bmp.offset = 0;
        bmp.bottomUp = false;
    }
    return bmp;
}

QImage BmpToRgb888(const TBmpPixels& bmp) {
    QImage image(bmp.width, bmp.height, QImage::Format_RGB888);
    // The image is null when its memory could not be allocated, and the caller gets a null image
    // back.
    if (image.isNull()) {
        return {};
    }
    PrefaultPixels(image);
    // Whole-byte channels: each row is a plain byte shuffle.
    const TByteOrder order = ByteOrder(bmp);
    if (order.bytesPerPixel != 0 && RowsInside(bmp, order.bytesPerPixel)) {
        for (int32_t y = 0; y < bmp.height; ++y) {
            if (order.bytesPerPixel == 3) {
                SwizzleRow<3>(bmp.Row(y), image.scanLine(y), bmp.width, order);
            } else {
                SwizzleRow<4>(bmp.Row(y), image.scanLine(y), bmp.width, order);
            }
        }
        return image;
    }
    // The general path, used for indexed colours, 16 bits and 32-bit masks that aren't whole
    // bytes.
    for (int32_t y = 0; y < bmp.height; ++y) {
        uchar* row = image.scanLine(y);
        for (int32_t x = 0; x < bmp.width; ++x) {
            const uint32_t c = bmp.Rgb(x, y);
            row[3 * x] = static_cast<uchar>(c >> 16);
            row[3 * x + 1] = static_cast<uchar>(c >> 8);
            row[3 * x + 2] = static_cast<uchar>(c);
        }
    }
    return image;
}

QByteArray EncodeBmp24(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    // Rows are padded to a multiple of 4: a width of 5 has 15 colour bytes, and (15 + 3) / 4 * 4
    // gives 16, so one zero is added.
    const int32_t stride = ((image.width() * 3 + 3) / 4) * 4;
    const uint32_t dataSize = static_cast<uint32_t>(stride) * image.height();
    QByteArray out;
    out.reserve(54 + static_cast<qsizetype>(dataSize));
    out.append("BM", 2);
    // The pixels start at 54, after 14 bytes of file header and 40 of information header. The
    // fields below must keep their order and widths to fill exactly that.
    Put32(out, 54 + dataSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(image.width()));
    Put32(out, static_cast<uint32_t>(image.height()));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, kBiRgb);
    Put32(out, dataSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // The height was written as a positive number, which means the bottom row comes first.
    for (int y = image.height() - 1; y >= 0; --y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            out.append(static_cast<char>(row[3 * x + 2]));
            out.append(static_cast<char>(row[3 * x + 1]));
            out.append(static_cast<char>(row[3 * x]));
        }
        for (int pad = image.width() * 3; pad < stride; ++pad) {
            out.append('\0');
        }
    }
    return out;
}

} // namespace kavix
