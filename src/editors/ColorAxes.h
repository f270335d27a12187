#pragma once

#include <QColor>
#include <array>
#include <cstdint>

namespace kavix {

// The colour spaces of the colour field and bar. Every component runs from 0.0 to 1.0.
//   Hsv: hue, saturation, value.
//   Ycc: luma, blue difference, red difference (full-range YCbCr, 0.5 is no difference).
enum class TColorSpace { Hsv, Ycc };

// Which components the field's horizontal axis, its vertical axis and the bar carry, named by
// component (X = first, Y = second, Z = third): ZXY puts the third component across the field,
// the first down it and the second on the bar.
enum class TColorAxisOrder { XYZ, XZY, YXZ, YZX, ZXY, ZYX };

using TColorComponents = std::array<double, 3>;

struct TColorAxes {
    TColorSpace space = TColorSpace::Hsv;
    TColorAxisOrder order = TColorAxisOrder::XYZ;

    int FieldXComponent() const;
    int FieldYComponent() const;
    int BarComponent() const;

    // Colours outside the RGB cube are clamped into it.
    QColor ToRgb(const TColorComponents& c) const;
    // keep: the components to fall back on where the colour leaves one undefined (the hue of a
    // grey, the saturation of black), so that a grey does not throw the field's cross away.
    TColorComponents FromRgb(const QColor& rgb, const TColorComponents& keep = {}) const;
};

// Colours as the page and the skins hand them over: 0x00BBGGRR.
QColor ColorFromBgr(uint32_t bgr);
uint32_t ColorToBgr(const QColor& color);

} // namespace kavix
