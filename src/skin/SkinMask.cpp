#include "skin/SkinMask.h"

#include "skin/SkinPicture.h"
#include "skin/SkinPrefetch.h"
#include "util/FileRead.h"

#include <QFile>
#include <QFileInfo>

namespace kavix {

std::optional<std::vector<TSkinRect>> MaskRuns(const TBmpPixels& mask, TSkinColor transparent) {
    const uint32_t r = static_cast<uint32_t>(SkinRed(transparent));
    const uint32_t g = static_cast<uint32_t>(SkinGreen(transparent));
    const uint32_t b = static_cast<uint32_t>(SkinBlue(transparent));
    const uint32_t rgb = (r << 16) | (g << 8) | b;
    uint32_t key = 0;
    switch (mask.bitsPerPixel) {
    case 8:
    case 24:
    case 32:
        key = rgb;
        break;
    case 16:
        // Drops the low bits of each channel: 255, 0, 255 becomes 31, 0, 31 and packs to 0xF81F.
        key = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        break;
    default:
        return std::nullopt;
    }
    std::vector<uint32_t> row(static_cast<size_t>(mask.width));
    auto opaque = [&](int32_t x) {
        const uint32_t raw = row[static_cast<size_t>(x)];
        if (mask.bitsPerPixel == 8) {
            // An index past the end of the colour table counts as black, so it is transparent only
            // when the key is black.
            return (raw < mask.palette.size() ? mask.palette[raw] : 0u) != key;
        }
        return raw != key;
    };
    std::vector<TSkinRect> runs;
    runs.reserve(static_cast<size_t>(mask.height));
    for (int32_t y = 0; y < mask.height; ++y) {
        mask.RawRow(y, row.data());
        int32_t x = 0;
        while (x < mask.width) {
            while (x < mask.width && !opaque(x)) {
                ++x;
            }
            if (x >= mask.width) {
                break;
            }
            const int32_t start = x;
            while (x < mask.width && opaque(x)) {
                ++x;
            }
            // The right edge is exclusive: in row 3, opaque pixels at 1, 2 and 4 give {1, 3, 3, 4}
            // and {4, 3, 5, 4}.
            runs.push_back({start, y, x, y + 1});
        }
    }
    return runs;
}

std::optional<QRegion> LoadMaskRegion(const QString& path, TSkinColor transparent) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    if (auto ahead = TakePrefetchedMask(QFileInfo(path).absoluteFilePath(), transparent)) {
        // The inner value may be empty: a mask that failed ahead is not read a second time.
        return *ahead;
    }
    return ReadMaskRegion(path, transparent);
}

std::optional<QRegion> ReadMaskRegion(const QString& path, TSkinColor transparent) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    const TFileRead file = ReadFileBounded(path, kMaxPictureFileBytes);
    if (!file.IsOk()) {
        return std::nullopt;
    }
    const auto bmp = DecodeBmp(file.data);
    if (!bmp) {
        return std::nullopt;
    }
    const auto runs = MaskRuns(*bmp, transparent);
    if (!runs) {
        return std::nullopt;
    }
    std::vector<QRect> rects;
    rects.reserve(runs->size());
    for (const TSkinRect& run : *runs) {
        rects.emplace_back(run.left, run.top, run.Width(), run.Height());
    }
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

} // namespace kavix
