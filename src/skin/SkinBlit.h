#pragma once

#include "skin/SkinTypes.h"

#include <QImage>

namespace kavix {

// Rectangle copies between 24-bit pictures of a skin. Every copy is clipped to both pictures;
// a null source copies nothing.

// Copies the rectangle to the same place; with a slant, row r of rows top+sy .. bottom+sy-1
// starts at column left + sx * (bottom + sy - r) / (bottom - top), rounded.
void CopySlanted(const QImage& source, QImage& target, const TSkinRect& rect, TSkinPoint slant);

// Copies the source rectangle that starts at `from` into `to` (size of `to`).
void CopyFrom(const QImage& source, TSkinPoint from, QImage& target, const TSkinRect& to);

// Draws the source at `at`, skipping pixels of the transparent colour (0x00RRGGBB).
void DrawKeyed(const QImage& source, uint32_t transparent, QImage& target, TSkinPoint at);

// The pixel as 0x00RRGGBB; 0 outside the picture.
uint32_t PixelRgb(const QImage& image, int32_t x, int32_t y);

// Fills a rectangle with a colour given as 0x00BBGGRR.
void FillRect(QImage& target, const TSkinRect& rect, TSkinColor color);

} // namespace kavix
