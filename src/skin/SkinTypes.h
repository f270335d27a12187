#pragma once

#include <cstdint>

namespace kavix {

// A colour as the skin files and callers give it: 0x00BBGGRR.
using TSkinColor = uint32_t;

constexpr TSkinColor SkinRgb(int r, int g, int b) {
    return static_cast<TSkinColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int SkinRed(TSkinColor c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int SkinGreen(TSkinColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int SkinBlue(TSkinColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
constexpr TSkinColor SkinInvert(TSkinColor c) {
    return (~c) & 0x00FFFFFFu;
}

// Colour value that tells a caption-style setter to keep a state's current colour.
constexpr TSkinColor kSkinKeepColor = 0x80000000u;

// Rectangle in work-image pixels; right and bottom are exclusive.
struct TSkinRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int32_t x, int32_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    bool operator==(const TSkinRect&) const = default;
};

struct TSkinPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const TSkinPoint&) const = default;
};

// A rectangle of an element together with the mouse state the pointer has left on it.
struct TSkinPart {
    TSkinRect rect;
    bool pressed = false; // went down over the part and the pointer is still over it
    bool hover = false;   // the pointer is over the part of the active window
    bool held = false;    // went down on the part and is not released yet
    bool clicked = false; // released over the part after a press on it; consumed by the skin

    bool IsActive() const { return pressed || hover || held || clicked; }
};

enum TSkinFontStyle : uint8_t {
    fsNone = 0,
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

struct TSkinFont {
    int32_t size = 8; // points
    uint8_t style = fsNone;
    TSkinColor color = 0;
};

enum class TSkinButtonKind : int {
    bkPush = 0,
    bkCheck = 1,
    bkSwatch = 2,
    bkSpin = 4,
    bkTrack = 5,
    bkProgress = 6,
};

// Visual states an element is drawn in, in the order the caption fonts are kept.
enum TSkinFontState : int { fsNormalState = 0, fsHoverState, fsPressedState, fsDisabledState };

} // namespace kavix
