#pragma once

#include "skin/SkinStateImage.h"
#include "skin/SkinTypes.h"

#include <QImage>

namespace kavix {

// Rectangle copies between 24-bit pictures of a skin. Every copy is clipped to both pictures;
// a null source copies nothing.

// A picture copied from: a whole picture, or a state picture over the Normal picture it was
// made against.
class TPictureRows {
public:
    TPictureRows(const QImage& image) : image_(&image) {} // NOLINT: a whole picture is one
    TPictureRows(const TStateImage& state, const QImage& base) : state_(&state), image_(&base) {}
    bool isNull() const { return state_ != nullptr ? state_->isNull() : image_->isNull(); }
    int32_t width() const { return state_ != nullptr ? state_->width() : image_->width(); }
    int32_t height() const { return state_ != nullptr ? state_->height() : image_->height(); }
    // Copies `count` pixels of row y from column x into out, 3 bytes each; inside the picture.
    void Read(int32_t x, int32_t y, int32_t count, uchar* out) const;

private:
    const TStateImage* state_ = nullptr;
    const QImage* image_;
};

// Copies the rectangle to the same place; with a slant, row r of rows top+sy .. bottom+sy-1
// starts at column left + sx * (bottom + sy - r) / (bottom - top), rounded.
void CopySlanted(const TPictureRows& source, QImage& target, const TSkinRect& rect,
                 TSkinPoint slant);

// Copies the source rectangle that starts at `from` into `to` (size of `to`).
void CopyFrom(const QImage& source, TSkinPoint from, QImage& target, const TSkinRect& to);
// The same into a state picture over base.
void CopyFrom(const QImage& source, TSkinPoint from, TStateImage& target, const QImage& base,
              const TSkinRect& to);

// Draws the source at `at`, skipping pixels of the transparent colour (0x00RRGGBB).
void DrawKeyed(const QImage& source, uint32_t transparent, QImage& target, TSkinPoint at);

// The pixel as 0x00RRGGBB; 0 outside the picture.
uint32_t PixelRgb(const QImage& image, int32_t x, int32_t y);

// Fills a rectangle with a colour given as 0x00BBGGRR.
void FillRect(QImage& target, const TSkinRect& rect, TSkinColor color);

} // namespace kavix
