#pragma once

// Hand-made picture files for the picture readers' tests, benchmarks and the fuzz target's seed
// corpus, among them the hostile shapes a reader must get through in bounded time.

#include <QByteArray>
#include <cstdint>

namespace kavix::samples {

// Little-endian fields of hand-made picture files.
void Put16(QByteArray& bytes, uint16_t value);
void Put32(QByteArray& bytes, uint32_t value);

// A bitmap file with a 40-byte header, the given table and already padded rows (bottom-up
// unless the height is negative).
QByteArray MakeBmp(int32_t width, int32_t height, uint16_t bpp, uint32_t compression,
                   const QByteArray& table, const QByteArray& rows);

// An 8-bit RLE bitmap of one pixel in colour 0x00FF8000 (table entry 1), followed by runs of
// 255 pixels past the picture until the file holds about runBytes more bytes, then the end
// marker. A reader that walks the runs pixel by pixel does 127 times the file's size in work.
QByteArray RlePastPictureBmp(int64_t runBytes);

// A progressive greyscale JPEG as libjpeg writes it: width x height pixels of a gradient.
QByteArray ProgressiveJpeg(int width, int height);

// A progressive greyscale JPEG that declares width x height pixels and holds scans scans (at
// least the few of a normal file): the image data of a small picture, then empty scans, each a
// header of ten bytes that makes a reader pass over every block of the picture once more.
QByteArray ManyScanJpeg(int width, int height, int scans);

// How many scans a JPEG file holds (start-of-scan markers outside entropy-coded data).
int JpegScanCount(const QByteArray& file);

} // namespace kavix::samples
