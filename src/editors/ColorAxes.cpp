/*
 * Converts colours between 8-bit RGB and three components from 0.0 to 1.0, in HSV or full-range
 * YCbCr, and between RGB and packed 32-bit values. An axis order becomes component indices through
 * one table, so a control can vary its own component without knowing the space. ToRgb and FromRgb
 * choose the conversion by the space; only the HSV way back draws on the previous components.
 */
#include "editors/ColorAxes.h"

#include <algorithm>
#include <cmath>

namespace kavix {
namespace {

// Field x, field y and bar component of each order.
constexpr int kAxes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

// Rounds before clamping, so 254.6 gives 255 and -12.3 gives 0.
int ToByte(double v) {
    return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
}

QColor HsvToRgb(const TColorComponents& c) {
    const double h = std::clamp(c[0], 0.0, 1.0) * 6.0;
    const double s = std::clamp(c[1], 0.0, 1.0);
    const double v = std::clamp(c[2], 0.0, 1.0) * 255.0;
    // Hue 1.0 gives h = 6, one past the last sector. Held at sector 5 with f = 1, q equals p, and
    // the result is the same red as for hue 0.
    const int sector = std::min(static_cast<int>(h), 5);
    const double f = h - sector;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (sector) {
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    case 5:
        r = v, g = p, b = q;
        break;
    default:
        break;
    }
    return QColor(ToByte(r), ToByte(g), ToByte(b));
}

TColorComponents RgbToHsv(const QColor& rgb, const TColorComponents& keep) {
    const double r = rgb.red() / 255.0, g = rgb.green() / 255.0, b = rgb.blue() / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    TColorComponents c{keep[0], keep[1], max};
    if (max > 0) {
        c[1] = delta / max;
    }
    if (delta > 0) {
        double h = 0;
        if (max == r) {
            // Adding 6 before taking the remainder keeps the hue from going negative: -0.5 becomes
            // 5.5, and 5.5 / 6 is about 0.917.
            h = std::fmod((g - b) / delta + 6.0, 6.0);
        } else if (max == g) {
            h = (b - r) / delta + 2.0;
        } else {
            h = (r - g) / delta + 4.0;
        }
        c[0] = h / 6.0;
    }
    return c;
}

QColor YccToRgb(const TColorComponents& c) {
    // RgbToYcc gives a grey 128/255 in both differences; that becomes 0 here and leaves all three
    // channels equal to y.
    const double y = c[0] * 255.0, cb = c[1] * 255.0 - 128.0, cr = c[2] * 255.0 - 128.0;
    return QColor(ToByte(y + 1.402 * cr), ToByte(y - 0.344136 * cb - 0.714136 * cr),
                  ToByte(y + 1.772 * cb));
}

TColorComponents RgbToYcc(const QColor& rgb) {
    const double r = rgb.red(), g = rgb.green(), b = rgb.blue();
    return {(0.299 * r + 0.587 * g + 0.114 * b) / 255.0,
            (128.0 - 0.168736 * r - 0.331264 * g + 0.5 * b) / 255.0,
            (128.0 + 0.5 * r - 0.418688 * g - 0.081312 * b) / 255.0};
}

} // namespace

// The enum value is the row in kAxes, so the two must keep the same sequence: ZXY is 4, and row 4
// starts with component 2.
int TColorAxes::FieldXComponent() const {
    return kAxes[static_cast<int>(order)][0];
}
int TColorAxes::FieldYComponent() const {
    return kAxes[static_cast<int>(order)][1];
}
int TColorAxes::BarComponent() const {
    return kAxes[static_cast<int>(order)][2];
}

QColor TColorAxes::ToRgb(const TColorComponents& c) const {
    return space == TColorSpace::Hsv ? HsvToRgb(c) : YccToRgb(c);
}

TColorComponents TColorAxes::FromRgb(const QColor& rgb, const TColorComponents& keep) const {
    return space == TColorSpace::Hsv ? RgbToHsv(rgb, keep) : RgbToYcc(rgb);
}

QColor ColorFromBgr(uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

uint32_t ColorToBgr(const QColor& color) {
    return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
           (static_cast<uint32_t>(color.blue()) << 16);
}

} // namespace kavix
