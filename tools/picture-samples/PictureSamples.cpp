/*
 * Builds picture files in memory. Bitmaps are put together field by field, while JPEGs come from
 * libjpeg and are then altered as bytes. The many-scan JPEG starts as a real 8 by 8 picture whose
 * frame header is overwritten and whose last scan header is repeated. Both that step and the scan
 * count find their places through one marker walk, so bytes inside compressed data are not taken
 * for headers.
 */
#include "PictureSamples.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace kavix::samples {
namespace {

constexpr uchar kMarker = 0xFF;
constexpr uchar kStartOfScan = 0xDA;
constexpr uchar kEndOfImage = 0xD9;
constexpr uchar kProgressiveFrame = 0xC2;

// JPEG stores its numbers high byte first, unlike the bitmap fields below. The caller must make
// sure that at + 1 lies within the array.
int Be16(const QByteArray& bytes, qsizetype at) {
    return (uchar(bytes[at]) << 8) | uchar(bytes[at + 1]);
}

// Where each marker segment of a JPEG file starts (the 0xFF byte), in order; entropy-coded data
// after a start of scan is skipped up to the next marker that is neither a stuffed byte nor a
// restart marker.
std::vector<qsizetype> JpegMarkers(const QByteArray& file) {
    std::vector<qsizetype> markers;
    qsizetype i = 2; // past the start of image
    while (i + 1 < file.size()) {
        if (uchar(file[i]) != kMarker) {
            ++i;
            continue;
        }
        const uchar code = uchar(file[i + 1]);
        // Stepping one byte, not two, lets the second 0xFF of a fill pair still begin a marker.
        // Restart markers carry no length to jump by.
        if (code == 0x00 || code == kMarker || (code >= 0xD0 && code <= 0xD7)) {
            ++i;
            continue;
        }
        markers.push_back(i);
        if (code == kEndOfImage || i + 3 >= file.size()) {
            break;
        }
        // The length counts its own two bytes but not the marker's: a length of 8 moves on by 10.
        // After a scan header this lands in the compressed data, which the loop passes bytewise.
        i += 2 + Be16(file, i + 2);
    }
    return markers;
}

} // namespace

void Put16(QByteArray& bytes, uint16_t value) {
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

void Put32(QByteArray& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.append(char((value >> (8 * i)) & 0xFF));
    }
}

QByteArray MakeBmp(int32_t width, int32_t height, uint16_t bpp, uint32_t compression,
                   const QByteArray& table, const QByteArray& rows) {
    QByteArray b("BM");
    // With a table of two entries this is 14 + 40 + 8 = 62.
    const uint32_t off = 14 + 40 + table.size();
    Put32(b, off + rows.size());
    Put32(b, 0);
    Put32(b, off);
    Put32(b, 40);
    Put32(b, uint32_t(width));
    Put32(b, uint32_t(height));
    Put16(b, 1);
    Put16(b, bpp);
    Put32(b, compression);
    Put32(b, rows.size());
    // Sixteen zero bytes bring the 24 written since the header's size field up to its 40.
    for (int i = 0; i < 4; ++i) {
        Put32(b, 0);
    }
    return b + table + rows;
}

QByteArray RlePastPictureBmp(int64_t runBytes) {
    constexpr uint32_t kRle8 = 1;
    QByteArray table;
    Put32(table, 0x000000);
    Put32(table, 0xFF8000);
    QByteArray rows;
    rows.reserve(runBytes + 4);
    rows.append(char(1)).append(char(1)); // the picture's one pixel
    // Each run takes two bytes, so an odd runBytes is rounded up: 5 gives three runs.
    while (rows.size() < runBytes + 2) {
        rows.append(char(255)).append(char(0));
    }
    rows.append(char(0)).append(char(1)); // end of bitmap
    return MakeBmp(1, 1, 8, kRle8, table, rows);
}

QByteArray ProgressiveJpeg(int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    // The defaults depend on the input colour space and clear any scan script, so they belong
    // between the two.
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width));
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            // The divisor's lower bound keeps a one-pixel width from dividing by zero.
            row[size_t(x)] =
                JSAMPLE((x * 255 / std::max(1, width - 1) + info.next_scanline) & 0xFF);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffer and size are final only after jpeg_finish_compress. libjpeg allocated the buffer and
    // leaves freeing it to the caller.
    QByteArray file(reinterpret_cast<const char*>(buffer), qsizetype(size));
    free(buffer);
    return file;
}

QByteArray ManyScanJpeg(int width, int height, int scans) {
    QByteArray file = ProgressiveJpeg(8, 8);
    const std::vector<qsizetype> markers = JpegMarkers(file);
    qsizetype lastScan = -1;
    for (const qsizetype at : markers) {
        const uchar code = uchar(file[at + 1]);
        if (code == kProgressiveFrame) { // height and width follow length and precision
            // Overwriting in place keeps the marker offsets valid; 4000 becomes 0x0F, 0xA0.
            file[at + 5] = char(height >> 8);
            file[at + 6] = char(height & 0xFF);
            file[at + 7] = char(width >> 8);
            file[at + 8] = char(width & 0xFF);
        } else if (code == kStartOfScan) {
            lastScan = at;
        }
    }
    const qsizetype end = markers.empty() ? -1 : markers.back();
    if (lastScan < 0 || end < 0 || uchar(file[end + 1]) != kEndOfImage) {
        return file;
    }
    const QByteArray header = file.mid(lastScan, 2 + Be16(file, lastScan + 2));
    QByteArray extra;
    for (int n = JpegScanCount(file); n < scans; ++n) {
        extra += header;
    }
    // Inserting before the end marker keeps it last, so readers meet the added scans.
    return file.insert(end, extra);
}

int JpegScanCount(const QByteArray& file) {
    int scans = 0;
    for (const qsizetype at : JpegMarkers(file)) {
        scans += uchar(file[at + 1]) == kStartOfScan ? 1 : 0;
    }
    return scans;
}

} // namespace kavix::samples
