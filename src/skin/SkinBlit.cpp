/*
 * Copies, keys and fills pixels in pictures of three bytes each, in the order red, green, blue.
 * The copying functions break a rectangle into rows, clip each run with ClipRun and only then
 * touch memory, because the reads and writes themselves check nothing. A source may be a whole
 * picture or a state picture over its base, and TPictureRows hides the difference. Key drawing and
 * filling do their own clipping.
 */
#include "skin/SkinBlit.h"

#include <algorithm>
#include <cstring>

namespace kavix {
namespace {

// Clips a run of `count` pixels from (sx, sy) to (tx, ty) to both pictures' sizes; false when
// nothing is left.
bool ClipRun(QSize source, int32_t& sx, int32_t sy, QSize target, int32_t& tx, int32_t ty,
             int32_t& count) {
    if (sy < 0 || sy >= source.height() || ty < 0 || ty >= target.height()) {
        return false;
    }
    // The larger overhang on the left decides for both sides, so source and target stay aligned.
    // With sx -2, tx -5 and count 10, five pixels are skipped: sx becomes 3, tx 0 and count 5. The
    // right edges are cut afterwards, from the moved starts.
    const int32_t skip = std::max({0, -sx, -tx});
    sx += skip;
    tx += skip;
    count -= skip;
    count = std::min({count, source.width() - sx, target.width() - tx});
    return count > 0;
}

// Copies `count` pixels of one row from (sx, sy) to (tx, ty), clipped to both pictures.
void CopyRun(const TPictureRows& source, int32_t sx, int32_t sy, QImage& target, int32_t tx,
             int32_t ty, int32_t count) {
    // ClipRun changes sx, tx and count in place, so it must succeed before the row pointer is
    // formed.
    if (ClipRun({source.width(), source.height()}, sx, sy, target.size(), tx, ty, count)) {
        source.Read(sx, sy, count, target.scanLine(ty) + 3 * tx);
    }
}

} // namespace

void TPictureRows::Read(int32_t x, int32_t y, int32_t count, uchar* out) const {
    // No bounds are checked here; the caller must have clipped the run already.
    if (state_ != nullptr) {
        state_->ReadRun(*image_, x, y, count, out);
    } else {
        std::memcpy(out, image_->constScanLine(y) + 3 * x, static_cast<size_t>(count) * 3);
    }
}

void CopySlanted(const TPictureRows& source, QImage& target, const TSkinRect& rect,
                 TSkinPoint slant) {
    if (source.isNull() || target.isNull() || rect.IsEmpty()) {
        return;
    }
    const int32_t width = rect.Width();
    if (slant.x == 0 && slant.y == 0) {
        const int32_t first = std::max(rect.top, 0);
        const int32_t last = std::min({rect.bottom, source.height(), target.height()});
        for (int32_t y = first; y < last; ++y) {
            CopyRun(source, rect.left, y, target, rect.left, y, width);
        }
        return;
    }
    // The slant's y moves the whole range of rows, and source and target share the same rows and
    // columns.
    const int32_t first = std::max(rect.top + slant.y, 0);
    const int32_t last = std::min({rect.bottom + slant.y, source.height(), target.height()});
    for (int32_t r = first; r < last; ++r) {
        // Works in double so that the share of the slant isn't cut off by integer division. With
        // left 10, top 0, bottom 20 and slant (8, 0), row 0 starts at column 18, row 10 at 14 and
        // row 19 at 10. The height can't be zero, as empty rectangles returned above.
        const auto column = static_cast<int32_t>(
            rect.left + static_cast<double>(slant.x) * (rect.bottom + slant.y - r) / rect.Height() +
            0.5);
        CopyRun(source, column, r, target, column, r, width);
    }
}

void CopyFrom(const QImage& source, TSkinPoint from, QImage& target, const TSkinRect& to) {
    if (source.isNull() || target.isNull() || to.IsEmpty()) {
        return;
    }
    // Rows above the target are skipped: with to.top at -3 the loop starts at row 3, which lands
    // on target row 0.
    for (int32_t row = std::max(0, -to.top); row < to.Height(); ++row) {
        const int32_t ty = to.top + row;
        // Both row numbers only grow, so once one is past its picture no later row can fit. Source
        // rows above the picture are refused by ClipRun instead.
        if (ty >= target.height() || from.y + row >= source.height()) {
            break;
        }
        CopyRun(source, from.x, from.y + row, target, to.left, ty, to.Width());
    }
}

void CopyFrom(const QImage& source, TSkinPoint from, TStateImage& target, const QImage& base,
              const TSkinRect& to) {
    if (source.isNull() || target.isNull() || to.IsEmpty()) {
        return;
    }
    for (int32_t row = std::max(0, -to.top); row < to.Height(); ++row) {
        // Set afresh for each row because ClipRun changes all three.
        int32_t sx = from.x;
        int32_t tx = to.left;
        int32_t count = to.Width();
        const int32_t sy = from.y + row;
        if (to.top + row >= target.height() || sy >= source.height()) {
            break;
        }
        if (ClipRun(source.size(), sx, sy, target.size(), tx, to.top + row, count)) {
            target.WriteRun(base, tx, to.top + row, count, source.constScanLine(sy) + 3 * sx);
        }
    }
}

void DrawKeyed(const QImage& source, uint32_t transparent, QImage& target, TSkinPoint at) {
    if (source.isNull() || target.isNull()) {
        return;
    }
    // Splits the key into the byte order of the pixels: 0x00FF8000 becomes 255, 128, 0. Only an
    // exact match is skipped; there is no blending.
    const uchar kr = static_cast<uchar>(transparent >> 16);
    const uchar kg = static_cast<uchar>(transparent >> 8);
    const uchar kb = static_cast<uchar>(transparent);
    for (int32_t y = 0; y < source.height(); ++y) {
        const int32_t ty = at.y + y;
        if (ty < 0 || ty >= target.height()) {
            continue;
        }
        const uchar* s = source.constScanLine(y);
        uchar* t = target.scanLine(ty);
        for (int32_t x = 0; x < source.width(); ++x) {
            const int32_t tx = at.x + x;
            const uchar* p = s + 3 * x;
            if (tx < 0 || tx >= target.width() || (p[0] == kr && p[1] == kg && p[2] == kb)) {
                continue;
            }
            std::memcpy(t + 3 * tx, p, 3);
        }
    }
}

uint32_t PixelRgb(const QImage& image, int32_t x, int32_t y) {
    if (image.isNull() || x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
        return 0;
    }
    const uchar* p = image.constScanLine(y) + 3 * x;
    // Bytes 18, 52, 86 give 0x00123456, the form DrawKeyed takes as its key.
    return (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
}

void FillRect(QImage& target, const TSkinRect& rect, TSkinColor color) {
    // A rectangle that is empty or wholly outside leaves no rows or columns to loop over, and so
    // does a null target, whose size is zero.
    const int32_t left = std::max(rect.left, 0);
    const int32_t right = std::min(rect.right, target.width());
    const int32_t top = std::max(rect.top, 0);
    const int32_t bottom = std::min(rect.bottom, target.height());
    // The colour arrives with red in its lowest byte, so it is taken apart and stored in the
    // pixels' order.
    const uchar rgb[3] = {static_cast<uchar>(SkinRed(color)), static_cast<uchar>(SkinGreen(color)),
                          static_cast<uchar>(SkinBlue(color))};
    for (int32_t y = top; y < bottom; ++y) {
        uchar* row = target.scanLine(y);
        for (int32_t x = left; x < right; ++x) {
            std::memcpy(row + 3 * x, rgb, 3);
        }
    }
}

} // namespace kavix
