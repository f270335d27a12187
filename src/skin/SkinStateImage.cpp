/*
 * Splits a picture into tiles, compares each with a base picture of the same size and keeps copies
 * of those that differ; reads and writes then work one pixel run at a time. A state is either
 * whole, with whole_ set, or tiled, with tileIndex_ pointing into pixels_, and each access tests
 * whole_ first. OwnTile is the one place that adds a tile, whether for FromImage, WriteRun or
 * KeepTiles. A tiled state needs the same base on later calls, since its missing tiles are read
 * from there.
 */
#include "skin/SkinStateImage.h"

#include <algorithm>
#include <cstring>

namespace kavix {
namespace {

constexpr int32_t kTile = TStateImage::kTile;
constexpr size_t kTileRowBytes = static_cast<size_t>(kTile) * 3;
constexpr size_t kTileBytes = kTileRowBytes * kTile;

bool IsRgb888(const QImage& image) {
    return image.format() == QImage::Format_RGB888;
}

// Whether the tile of the picture equals the tile of base (both of one size).
bool SameTile(const QImage& picture, const QImage& base, int32_t tx, int32_t ty) {
    const int32_t left = tx * kTile;
    const int32_t top = ty * kTile;
    // Tiles on the right and bottom edges are cut to the picture: at width 500, column 31 starts
    // at 496 and compares 4 pixels, 12 bytes.
    const size_t bytes = static_cast<size_t>(std::min(kTile, picture.width() - left)) * 3;
    const int32_t bottom = std::min(top + kTile, picture.height());
    for (int32_t y = top; y < bottom; ++y) {
        if (std::memcmp(picture.constScanLine(y) + 3 * left, base.constScanLine(y) + 3 * left,
                        bytes) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

TStateImage TStateImage::FromImage(const QImage& picture, const QImage& base) {
    TStateImage state;
    if (picture.isNull()) {
        return state;
    }
    state.size_ = picture.size();
    // Tiles need equal sizes and 3 bytes per pixel in both pictures, because the later offsets are
    // computed without further checks.
    if (picture.sizeInBytes() <= kMaxWholeBytes || picture.size() != base.size() ||
        !IsRgb888(picture) || !IsRgb888(base)) {
        state.whole_ = picture;
        return state;
    }
    state.tilesX_ = (picture.width() + kTile - 1) / kTile;
    const int32_t tilesY = (picture.height() + kTile - 1) / kTile;
    state.tileIndex_.assign(static_cast<size_t>(state.tilesX_) * tilesY, -1);
    std::vector<std::pair<int32_t, int32_t>> differing;
    for (int32_t ty = 0; ty < tilesY; ++ty) {
        for (int32_t tx = 0; tx < state.tilesX_; ++tx) {
            if (!SameTile(picture, base, tx, ty)) {
                differing.emplace_back(tx, ty);
            }
        }
    }
    // Tiles only pay while they hold clearly less than the whole picture.
    if (static_cast<qsizetype>(differing.size() * kTileBytes) > picture.sizeInBytes() * 3 / 4) {
        // Back to the whole form. A 400 by 300 picture has 360000 bytes, so the limit is 270000:
        // 351 tiles (269568 bytes) stay tiled, 352 (270336) do not.
        state.tilesX_ = 0;
        state.tileIndex_.clear();
        state.whole_ = picture;
        return state;
    }
    state.pixels_.reserve(differing.size() * kTileBytes);
    for (const auto& [tx, ty] : differing) {
        state.OwnTile(picture, tx, ty);
    }
    return state;
}

qsizetype TStateImage::StoredBytes() const {
    return whole_.isNull() ? static_cast<qsizetype>(pixels_.size()) : whole_.sizeInBytes();
}

uchar* TStateImage::OwnTile(const QImage& source, int32_t tx, int32_t ty) {
    // The reference points into tileIndex_, so it survives the resize of pixels_ below. The
    // returned pointer does not: storing another tile may move the buffer.
    int32_t& index = tileIndex_[static_cast<size_t>(ty) * tilesX_ + tx];
    if (index < 0) {
        index = static_cast<int32_t>(pixels_.size() / kTileBytes);
        // An edge tile takes a full slot too; its part beyond the picture stays zero.
        pixels_.resize(pixels_.size() + kTileBytes);
        uchar* tile = pixels_.data() + static_cast<size_t>(index) * kTileBytes;
        const int32_t left = tx * kTile;
        const int32_t top = ty * kTile;
        const size_t bytes = static_cast<size_t>(std::min(kTile, width() - left)) * 3;
        const int32_t rows = std::min(kTile, height() - top);
        for (int32_t row = 0; row < rows; ++row) {
            std::memcpy(tile + row * kTileRowBytes, source.constScanLine(top + row) + 3 * left,
                        bytes);
        }
    }
    return pixels_.data() + static_cast<size_t>(index) * kTileBytes;
}

void TStateImage::ReadRun(const QImage& base, int32_t x, int32_t y, int32_t count,
                          uchar* out) const {
    if (!whole_.isNull()) {
        std::memcpy(out, whole_.constScanLine(y) + 3 * x, static_cast<size_t>(count) * 3);
        return;
    }
    const size_t rowInTile = static_cast<size_t>(y % kTile) * kTileRowBytes;
    const int32_t* tiles = tileIndex_.data() + static_cast<size_t>(y / kTile) * tilesX_;
    const uchar* baseRow = base.constScanLine(y);
    while (count > 0) {
        int32_t tx = x / kTile;
        const int32_t index = tiles[tx];
        // Chosen before tx moves on, so it still points at the first pixel of the run.
        const uchar* from = index < 0 ? baseRow + 3 * x
                                      : pixels_.data() + static_cast<size_t>(index) * kTileBytes +
                                            rowInTile + static_cast<size_t>(x - tx * kTile) * 3;
        // Neighbouring tiles read from Normal are one copy.
        while (index < 0 && (tx + 1) * kTile - x < count && tiles[tx + 1] < 0) {
            ++tx;
        }
        // With x 10, count 40 and only tile 2 stored, tiles 0 and 1 give one copy of 22 pixels,
        // then tile 2 gives 16 and tile 3 the last 2.
        const int32_t n = std::min(count, (tx + 1) * kTile - x);
        std::memcpy(out, from, static_cast<size_t>(n) * 3);
        out += static_cast<size_t>(n) * 3;
        x += n;
        count -= n;
    }
}

void TStateImage::WriteRun(const QImage& base, int32_t x, int32_t y, int32_t count,
                           const uchar* in) {
    if (!whole_.isNull()) {
        // scanLine detaches a shared QImage first, so other holders of the picture keep their
        // pixels.
        std::memcpy(whole_.scanLine(y) + 3 * x, in, static_cast<size_t>(count) * 3);
        return;
    }
    const size_t rowInTile = static_cast<size_t>(y % kTile) * kTileRowBytes;
    while (count > 0) {
        const int32_t tx = x / kTile;
        const int32_t n = std::min(count, (tx + 1) * kTile - x);
        // A new tile is filled from base first, so the pixels around the run stay right.
        uchar* tile = OwnTile(base, tx, y / kTile);
        std::memcpy(tile + rowInTile + static_cast<size_t>(x - tx * kTile) * 3, in,
                    static_cast<size_t>(n) * 3);
        in += static_cast<size_t>(n) * 3;
        x += n;
        count -= n;
    }
}

void TStateImage::KeepTiles(const QImage& base, const QRect& area) {
    if (!IsTiled()) {
        return;
    }
    // Without the clipping, an area reaching outside would index past tileIndex_.
    const QRect inside = area.intersected(QRect(QPoint(0, 0), size_));
    if (inside.isEmpty()) {
        return;
    }
    // QRect's bottom and right are inclusive, hence <=: top 10 with height 10 ends at 19 and meets
    // tile rows 0 and 1.
    for (int32_t ty = inside.top() / kTile; ty <= inside.bottom() / kTile; ++ty) {
        for (int32_t tx = inside.left() / kTile; tx <= inside.right() / kTile; ++tx) {
            OwnTile(base, tx, ty);
        }
    }
}

QImage TStateImage::ToImage(const QImage& base) const {
    if (!whole_.isNull() || isNull()) {
        return whole_;
    }
    QImage image(size_, QImage::Format_RGB888);
    for (int32_t y = 0; y < height(); ++y) {
        ReadRun(base, 0, y, width(), image.scanLine(y));
    }
    return image;
}

} // namespace kavix
