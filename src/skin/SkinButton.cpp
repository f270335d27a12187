/*
 * Turns mouse events into the hover, pressed, held and clicked flags of an element and its parts,
 * and picks the picture and font that fit them. UpdateElement is the entry: it feeds the main part
 * first, then the parts of a spin box or track bar, or hands the event to the thumb drag while the
 * thumb holds the mouse. The captured pointer is shared by these steps and keeps other sub-parts
 * from reacting until the mouse is let go.
 */
#include "skin/SkinButton.h"

#include <algorithm>

namespace kavix {
namespace {

// The cast cuts towards zero, so this rounds as named for values of zero and above: 14.5 gives 15
// and 14.4 gives 14.
int32_t RoundHalfUp(double v) {
    return static_cast<int32_t>(v + 0.5);
}

} // namespace

TSkinButton::TSkinButton(const TSkinElementSpec& spec, TSkinColor key)
    : name(spec.name), keyColor(key), textColor(SkinInvert(key)), textRect(spec.textRect),
      slant(spec.slant), elementRect(spec.rect) {
    // The fonts take textColor, which the initializer list has already set to the inverse of the
    // key colour.
    for (TSkinFont& font : fonts) {
        font = TSkinFont{8, fsNone, textColor};
    }
    main.rect = spec.rect;
    // Every sub-part starts with the main rectangle and cleared flags until a make operation
    // places it.
    valueArea = incArrow = decArrow = thumb = track = main;
}

bool TSkinButton::HitTest(const TSkinPart& part, int32_t x, int32_t y) const {
    const TSkinRect& r = part.rect;
    // A part without area is never hit. This also keeps the divisions below away from zero.
    if (r.right == r.left || r.bottom == r.top) {
        return false;
    }
    const int32_t sx = slant.x;
    const int32_t sy = slant.y;
    if (sx == 0 && sy == 0) {
        if (r.Contains(x, y)) {
            return true;
        }
        // The linked rectangle extends the hit area only of an element without slant, and for
        // whichever part is being tested.
        return linkedExtendsHit && !linkedRect.IsEmpty() && linkedRect.Contains(x, y);
    }
    // A slant along one axis leaves the bounds of the other axis as they are.
    if ((sy == 0 && (y < r.top || y >= r.bottom)) || (sx == 0 && (x < r.left || x >= r.right))) {
        return false;
    }
    const int32_t boxLeft = std::min(r.left, r.left + sx);
    const int32_t boxRight = std::max(r.right, r.right + sx);
    const int32_t boxTop = std::min(r.top, r.top + sy);
    const int32_t boxBottom = std::max(r.bottom, r.bottom + sy);
    if (x < boxLeft || x >= boxRight || y < boxTop || y >= boxBottom) {
        return false;
    }
    // Finds where the row through y starts, by the same formula CopySlanted draws with when only x
    // slants. With left 10, top 0, bottom 20, width 30 and slant x 8, row 10 starts at 14 and is
    // hit from 14 to 43.
    const int32_t x0 =
        sx == 0
            ? r.left
            : RoundHalfUp(r.left + static_cast<double>(sx) * (r.bottom - y) / (r.bottom - r.top));
    const int32_t y0 =
        sy == 0 ? r.top
                : RoundHalfUp(r.top + static_cast<double>(sy) * (r.right - x) / (r.right - r.left));
    return x >= x0 && x < x0 + r.Width() && y >= y0 && y < y0 + r.Height();
}

QPolygonF TSkinButton::Outline() const {
    const TSkinRect& r = main.rect;
    const double sx = slant.x;
    const double sy = slant.y;
    // The corners HitTest gives: a row's left end moves by the slant x from the bottom to the
    // top, a column's top end by the slant y from the right to the left.
    return QPolygonF({QPointF(r.left + sx, r.top + sy), QPointF(r.right + sx, r.top),
                      QPointF(r.right, r.bottom), QPointF(r.left, r.bottom + sy)});
}

bool TSkinButton::UpdatePart(TSkinPart& part, int32_t x, int32_t y, bool buttonDown, bool active) {
    const bool isMain = &part == &main;
    // While a sub-part holds the mouse its siblings ignore events, but the main part still follows
    // them.
    if (captured != nullptr && !isMain && &part != captured) {
        return false;
    }
    bool change = false;
    if (HitTest(part, x, y) && active && visible) {
        if (!part.hover) {
            part.hover = true;
            change = true;
        }
        // A button already down when the pointer comes in counts as a press too. That is also how
        // a part dragged off and back becomes pressed again.
        if (!part.pressed && buttonDown) {
            part.pressed = true;
            part.held = true;
            // A click needs the release to happen over the part while it is still held.
            change = true;
        } else if (part.pressed && !buttonDown && part.held) {
            part.held = false;
            part.pressed = false;
            part.clicked = true;
            change = true;
        }
    } else {
        if (part.pressed || part.hover) {
            part.pressed = false;
            part.hover = false;
            change = true;
        }
        // Leaving with the button down clears pressed but not held, so the part keeps its capture
        // until the button is released or the element turns inactive.
        if (!buttonDown || !active) {
            part.held = false;
        }
    }
    if (!isMain) {
        if (captured == nullptr && part.held) {
            captured = &part;
        } else if (captured == &part && !part.held) {
            captured = nullptr;
        }
    }
    return change;
}

bool TSkinButton::UpdateElement(int32_t x, int32_t y, bool buttonDown, bool active) {
    bool change = false;
    // A drag bypasses the hit tests, so the thumb follows the pointer even outside the element. If
    // the element is hidden or disabled meanwhile, events take the normal path again.
    if (kind == TSkinButtonKind::bkTrack && captured == &thumb && thumb.held && visible &&
        enabled) {
        change = UpdateThumbDrag(x, y, buttonDown, active);
    } else {
        change = UpdatePart(main, x, y, buttonDown, active);
        if (kind == TSkinButtonKind::bkSpin) {
            change |= UpdatePart(valueArea, x, y, buttonDown, active);
            change |= UpdatePart(incArrow, x, y, buttonDown, active);
            change |= UpdatePart(decArrow, x, y, buttonDown, active);
        } else if (kind == TSkinButtonKind::bkTrack) {
            // The thumb must come before the track: when an event changes the thumb, the track is
            // fed as inactive, so one press can't act on both.
            const bool thumbChange = UpdatePart(thumb, x, y, buttonDown, active);
            change |= thumbChange;
            change |= thumbChange ? UpdatePart(track, x, y, false, false)
                                  : UpdatePart(track, x, y, buttonDown, active);
        }
    }
    changed = change;
    return change;
}

bool TSkinButton::UpdateThumbDrag(int32_t x, int32_t y, bool buttonDown, bool active) {
    if (!active) {
        // The drag ends without a release over the active window (the window lost focus, the
        // pointer left it, the mouse state was reset): nothing is clicked, the value stays
        // where the last move of the drag put it and the thumb goes to the value's place.
        for (TSkinPart* part : {&main, &thumb, &track}) {
            part->held = part->pressed = part->hover = part->clicked = false;
        }
        captured = nullptr;
        ValueToThumb();
        return true;
    }
    MoveThumbTo(x, y);
    // Marks the thumb as clicked only when the pointer now indicates another value, and the main
    // part takes this over below. Small moves within one value thus raise no new click.
    if (ValueAtPoint(x, y) != trackPosition) {
        thumb.clicked = true;
    }
    if (buttonDown && active) {
        main.held = true;
        main.pressed = true;
        main.clicked = thumb.clicked;
        return true;
    }
    // The drag ends with a release: the thumb lets go of the mouse, and the release, wherever it
    // happens, counts as a click on the element so that the final position is dispatched.
    thumb.held = false;
    thumb.pressed = false;
    thumb.hover = false;
    // Must be cleared before the track is updated below, or the capture test in UpdatePart would
    // turn that call away.
    captured = nullptr;
    ValueToThumb();
    // The main part is still held and pressed from the drag. A release fed at its centre therefore
    // takes the click branch, wherever the pointer really is.
    const int32_t cx = main.rect.left + main.rect.Width() / 2;
    const int32_t cy = main.rect.top + main.rect.Height() / 2;
    UpdatePart(main, cx, cy, false, true);
    UpdatePart(track, x, y, false, false);
    return true;
}

void TSkinButton::MoveThumbTo(int32_t x, int32_t y) {
    const TSkinRect& t = track.rect;
    if (hasThumb) {
        TSkinRect r = thumb.rect;
        if (!vertical) {
            const int32_t w = r.Width();
            r.left = x - w / 2;
            // The thumb is centred on the pointer and then kept inside the track. On a track from
            // 0 to 100 with a thumb 11 wide, x 98 gives left 93, which is cut to 89 so that the
            // right edge ends at 100.
            r.left = std::max(t.left, std::min(r.left, t.right - w));
            r.right = r.left + w;
        } else {
            const int32_t h = r.Height();
            r.top = y - h / 2;
            r.top = std::max(t.top, std::min(r.top, t.bottom - h));
            r.bottom = r.top + h;
        }
        thumb.rect = r;
        positionPoint = {r.left, r.top};
    } else {
        // Without a thumb the point itself is the position. Right and bottom edges lie outside the
        // rectangle, hence the -1: x 120 on a track ending at 100 becomes 99.
        positionPoint = {std::max(t.left, std::min(x, t.right - 1)),
                         std::max(t.top, std::min(y, t.bottom - 1))};
    }
}

void TSkinButton::SetCheckGroup(int32_t newGroup) {
    kind = TSkinButtonKind::bkCheck;
    group = newGroup;
}

void TSkinButton::SetColorSwatch(bool tint) {
    kind = TSkinButtonKind::bkSwatch;
    tintWhite = tint;
}

TSkinButton::TPicture TSkinButton::PictureFor(const TSkinPart& part) const {
    if (!visible) {
        return TPicture::Hide;
    }
    // The order decides: an element that is both down and disabled keeps its down picture. A
    // pressed part looks pressed only while the pointer is over it.
    if (down) {
        return TPicture::Down;
    }
    if (!enabled) {
        return TPicture::Disable;
    }
    if (part.hover && part.pressed) {
        return TPicture::Down;
    }
    return part.hover ? TPicture::Over : TPicture::Normal;
}

const TSkinFont& TSkinButton::CaptionFont() const {
    // Follows the same order as PictureFor so that caption and picture agree, but looks at the
    // main part alone.
    if (down) {
        return fonts[fsPressedState];
    }
    if (!enabled) {
        return fonts[fsDisabledState];
    }
    if (main.hover && main.pressed) {
        return fonts[fsPressedState];
    }
    return main.hover ? fonts[fsHoverState] : fonts[fsNormalState];
}

void TSkinButton::SetTextColor(TSkinColor newColor) {
    textColor = newColor;
    // Replaces the colour in all four state fonts, including any set separately for one state;
    // size and style stay.
    for (TSkinFont& font : fonts) {
        font.color = newColor;
    }
}

} // namespace kavix
