// Writes the skin fuzz target's inputs. Into the seed folder: a description, a normal
// progressive JPEG and the hostile shapes that once took the picture readers seconds, each at
// most the fuzz run's input length limit long. Into the hostile folder: the hostile shapes at
// full size, which the fuzz target runs through once under its per-input time limit.
// Each input starts with the byte that picks the reader.
//   kavix-skin-seeds SEED_FOLDER MAX_BYTES HOSTILE_FOLDER

#include "PictureSamples.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <limits>

using namespace kavix;

namespace {

constexpr char kDescriptionReader = 0;
constexpr char kBitmapReader = 1;
constexpr char kJpegReader = 2;

// The widest and tallest JPEG the picture readers accept within their pixel limit.
constexpr int kLargeJpegSide = 4000;
// The full-size hostile shapes: runs for seconds of pixel-by-pixel work, and as many scans as
// a file of a few hundred kilobytes holds.
constexpr int64_t kHostileRunBytes = 16 << 20;
constexpr int kHostileScans = 10000;

bool Write(const QString& path, char reader, const QByteArray& bytes,
           qsizetype maxBytes = std::numeric_limits<qsizetype>::max()) {
    const QByteArray input = reader + bytes;
    if (input.size() > maxBytes) {
        std::fprintf(stderr, "%s: %lld bytes, more than %lld\n", qPrintable(path),
                     static_cast<long long>(input.size()), static_cast<long long>(maxBytes));
        return false;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(input) == input.size();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kavix-skin-seeds SEED_FOLDER MAX_BYTES HOSTILE_FOLDER\n");
        return 2;
    }
    const QString seeds = QString::fromLocal8Bit(argv[1]);
    const qsizetype maxBytes = QByteArray(argv[2]).toLongLong();
    const QString hostile = QString::fromLocal8Bit(argv[3]);
    if (!QDir().mkpath(seeds) || !QDir().mkpath(hostile) || maxBytes < 1024) {
        std::fprintf(stderr, "cannot write the inputs\n");
        return 1;
    }
    // The bitmap leaves room for its header and table; the JPEG fills the limit with empty
    // scans of ten bytes each after the small picture.
    const QByteArray base = samples::ManyScanJpeg(kLargeJpegSide, kLargeJpegSide, 0);
    const int scans = samples::JpegScanCount(base) + int((maxBytes - 1 - base.size()) / 10);
    const QByteArray description = "[SCREEN]\nNormal=n.bmp\nOver=o.bmp\n[BUTTONPOS]\n"
                                   "b0=Button,10,20,30,40\nb1=Track,5,5,200,20\n";
    const bool ok = Write(seeds + "/description", kDescriptionReader, description, maxBytes) &&
                    Write(seeds + "/bmp-rle-past-picture", kBitmapReader,
                          samples::RlePastPictureBmp(maxBytes - 1 - 80), maxBytes) &&
                    Write(seeds + "/jpeg-progressive", kJpegReader,
                          samples::ProgressiveJpeg(16, 16), maxBytes) &&
                    Write(seeds + "/jpeg-many-scans", kJpegReader,
                          samples::ManyScanJpeg(kLargeJpegSide, kLargeJpegSide, scans), maxBytes) &&
                    Write(hostile + "/bmp-rle-past-picture", kBitmapReader,
                          samples::RlePastPictureBmp(kHostileRunBytes)) &&
                    Write(hostile + "/jpeg-many-scans", kJpegReader,
                          samples::ManyScanJpeg(kLargeJpegSide, kLargeJpegSide, kHostileScans));
    return ok ? 0 : 1;
}
