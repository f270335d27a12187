#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <vector>

namespace kavix {

// A state picture of a window (Over, Down, Disable, Hide), kept as what differs from the
// window's Normal picture. A window's states repeat Normal everywhere but on their elements, so
// the picture is cut into square tiles and only the tiles that differ from Normal are stored;
// the others are read from Normal, which the caller passes to every read and write. A picture
// of another size than Normal, or a small one (shared between windows as it is), is kept whole.
//
// Every pixel read is the picture's own as long as Normal keeps the pixels it had when the
// picture was made: before Normal changes somewhere, KeepTiles stores the tiles there.
class TStateImage {
public:
    // Side of a tile in pixels.
    static constexpr int32_t kTile = 16;
    // Pictures up to this size are kept whole: the picture reader shares them between windows.
    static constexpr qsizetype kMaxWholeBytes = 256 * 1024;

    TStateImage() = default;
    // The picture, as the tiles that differ from base where that saves memory, else whole.
    // Both are 24-bit RGB pictures.
    static TStateImage FromImage(const QImage& picture, const QImage& base);

    bool isNull() const { return size_.isEmpty(); }
    QSize size() const { return size_; }
    int32_t width() const { return size_.width(); }
    int32_t height() const { return size_.height(); }
    // Whether only the differing tiles are stored.
    bool IsTiled() const { return whole_.isNull() && !size_.isEmpty(); }
    // Bytes of pixels held (for the benchmarks and tests).
    qsizetype StoredBytes() const;

    // Copies `count` pixels of row y from column x into out, 3 bytes each; the run must lie
    // inside the picture.
    void ReadRun(const QImage& base, int32_t x, int32_t y, int32_t count, uchar* out) const;
    // Writes `count` pixels of 3 bytes into row y from column x; the run must lie inside.
    void WriteRun(const QImage& base, int32_t x, int32_t y, int32_t count, const uchar* in);
    // Stores the tiles that meet the area, before base changes there.
    void KeepTiles(const QImage& base, const QRect& area);
    // The whole picture.
    QImage ToImage(const QImage& base) const;

private:
    // The stored tile of tile column tx and tile row ty, stored first from source (a picture
    // of this size) when it is not stored yet.
    uchar* OwnTile(const QImage& source, int32_t tx, int32_t ty);

    QSize size_;
    QImage whole_;
    int32_t tilesX_ = 0;
    std::vector<int32_t> tileIndex_; // per tile: its place in pixels_, or -1 (as base)
    std::vector<uchar> pixels_;      // stored tiles, kTile rows of kTile pixels each
};

} // namespace kavix
