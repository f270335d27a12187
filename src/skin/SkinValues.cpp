/*
 * Does the value arithmetic of spin boxes, track bars and progress bars: it clamps values, turns
 * them into captions and rectangles, and turns a pointer position back into a value. Each Make
 * method sets the kind, range and geometry first and then hands the starting value to the setter
 * that later changes also use, because the setter reads those fields. Nothing is drawn here;
 * results are left in the element's fields or returned as rectangles.
 */
#include "skin/SkinButton.h"

#include <algorithm>

namespace kavix {
namespace {

// The upper limit is applied last and wins when the limits cross: ClampInto(5, 10, 3) gives 3.
// std::clamp would be undefined there.
int32_t ClampInto(int32_t v, int32_t min, int32_t max) {
    return std::min(std::max(v, min), max);
}

} // namespace

// --- Spin box ---

void TSkinButton::MakeSpin(int32_t min, int32_t max, int32_t value, bool number,
                           const QString& text) {
    kind = TSkinButtonKind::bkSpin;
    spinMin = min;
    spinMax = max;
    alignment = 0;
    showNumber = number;
    const TSkinRect& r = elementRect;
    // Sixteen pixels on the right go to the arrows, with one pixel left free before them and one
    // between them. An element {0, 0, 60, 21} gives a value area ending at 44, an upper arrow {45,
    // 0, 60, 10} and a lower one {45, 11, 60, 21}.
    valueArea.rect = {r.left, r.top, r.right - 16, r.bottom};
    const int32_t column = valueArea.rect.right + 1;
    const int32_t half = r.Height() / 2;
    incArrow.rect = {column, r.top, r.right, r.top + half};
    decArrow.rect = {column, r.top + half + 1, r.right, r.bottom};
    SetSpinValue(value, text);
}

// The text counts only when numbers are not shown. Increment() and Decrement() pass an empty one,
// so in text mode a step leaves the caption empty until this is called with the new value's text.
void TSkinButton::SetSpinValue(int32_t value, const QString& text) {
    spinValue = ClampInto(value, spinMin, spinMax);
    caption = showNumber ? QString::number(spinValue) : text;
}

bool TSkinButton::Increment() {
    if (spinMax <= spinMin || spinValue >= spinMax) {
        return false;
    }
    const int32_t before = spinValue;
    SetSpinValue(spinValue + 1, QString());
    return spinValue != before;
}

bool TSkinButton::Decrement() {
    if (spinMax <= spinMin || spinValue <= spinMin) {
        return false;
    }
    const int32_t before = spinValue;
    SetSpinValue(spinValue - 1, QString());
    return spinValue != before;
}

// --- Track bar ---

void TSkinButton::MakeTrackBar(int32_t min, int32_t max, int32_t position, int32_t thumbW,
                               int32_t thumbH, bool reversed, bool withThumb, bool secondArrow,
                               const TSkinRect& extra) {
    kind = TSkinButtonKind::bkTrack;
    trackMin = min;
    trackMax = max;
    reverse = reversed;
    thumbExtra = extra;
    vertical = elementRect.Width() < elementRect.Height();
    // Gives 0 to 3, which TSkinSurface::ThumbArrow() doubles into an arrow index: vertical with
    // the second arrow is 3, so index 6, saRight. A square element counts as horizontal.
    orientation = (vertical ? 2 : 0) + (secondArrow ? 1 : 0);
    track.rect = main.rect;
    const TSkinRect& t = track.rect;
    hasThumb =
        withThumb && thumbW >= 1 && thumbW <= t.Width() && thumbH >= 1 && thumbH <= t.Height();
    thumbWidth = hasThumb ? thumbW : 0;
    thumbHeight = hasThumb ? thumbH : 0;
    // The whole track stands in when there is no thumb, because ValueToThumb() gives up on an
    // empty rectangle and would then not compute positionPoint.
    thumb.rect = t;
    if (hasThumb) {
        const bool fits = vertical ? (thumbW <= t.Width() && thumbH / 2 < t.Height())
                                   : (thumbW / 2 < t.Width() && thumbH <= t.Height());
        if (fits) {
            thumb.rect = {t.left, t.top, t.left + thumbW, t.top + thumbH};
        }
    }
    SetTrackPosition(position);
}

// While the thumb is held, the value changes but the thumb rectangle stays where it is.
void TSkinButton::SetTrackPosition(int32_t position) {
    trackPosition = ClampInto(position, trackMin, trackMax);
    if (!thumb.held) {
        ValueToThumb();
    }
}

int32_t TSkinButton::ValueAtPoint(int32_t x, int32_t y) const {
    TSkinRect t = track.rect;
    if (hasThumb) {
        // Half a thumb is cut off at both ends so that the value follows the thumb's middle. With
        // a track from 0 to 110, a thumb 10 wide and a range of 0 to 10, x = 37 lies 32 into a
        // length of 100; 3.2 + 0.5 truncates to 3, or to 7 when reversed.
        if (!vertical) {
            t.left += thumbWidth / 2;
            t.right -= thumbWidth / 2;
        } else {
            t.top += thumbHeight / 2;
            t.bottom -= thumbHeight / 2;
        }
    }
    int32_t value = trackPosition;
    if (trackMax > trackMin) {
        int32_t length = vertical ? t.Height() : t.Width();
        // A thumb as long as the track leaves no travel; a length of 1 avoids dividing by zero.
        if (length <= 0) {
            length = 1;
        }
        const int32_t along = vertical ? std::max(t.top, std::min(y, t.bottom))
                                       : std::max(t.left, std::min(x, t.right));
        const int32_t offset = vertical ? t.bottom - along : along - t.left;
        const int32_t steps = static_cast<int32_t>(
            offset * (static_cast<double>(trackMax) - trackMin) * 1.0 / length + 0.5);
        value = reverse ? trackMax - steps : trackMin + steps;
    }
    return ClampInto(value, trackMin, trackMax);
}

bool TSkinButton::PointToValue(int32_t x, int32_t y) {
    const int32_t before = trackPosition;
    trackPosition = ValueAtPoint(x, y);
    if (!thumb.held) {
        ValueToThumb();
    }
    return trackPosition != before;
}

void TSkinButton::ValueToThumb() {
    if (thumb.rect.IsEmpty() || trackMax <= trackMin) {
        thumb.rect = {};
        return;
    }
    const TSkinRect& t = track.rect;
    const int32_t v = reverse ? trackMax - trackPosition + trackMin : trackPosition;
    const int32_t trackLength = vertical ? t.Height() : t.Width();
    const int32_t thumbLength = vertical ? thumbHeight : thumbWidth;
    // The inverse of ValueAtPoint(): in the same example value 3 puts the thumb at 30 to 40, and
    // its middle, 35, maps back to 3.
    const auto offset = static_cast<int32_t>(
        (static_cast<double>(v) - trackMin) *
            ((trackLength - thumbLength) * 1.0 / (static_cast<double>(trackMax) - trackMin)) +
        0.5);
    TSkinRect r = thumb.rect;
    if (!vertical) {
        r.left = t.left + offset;
        r.right = r.left + thumbWidth;
    } else {
        r.top = (t.bottom - thumbHeight) - offset;
        r.bottom = r.top + thumbHeight;
        r.left = t.left;
        r.right = t.left + thumbWidth;
    }
    positionPoint = {r.left, r.top};
    if (hasThumb) {
        thumb.rect = r;
    }
}

TSkinRect TSkinButton::TrackFillRect() const {
    TSkinRect fill = track.rect;
    const TSkinPoint origin =
        hasThumb ? TSkinPoint{thumb.rect.left, thumb.rect.top} : positionPoint;
    // The extra rectangle is placed relative to the thumb's corner, and its top offset is
    // subtracted for the second arrow. With the corner at (30, 10) and extra {2, 3, 12, 8}, the
    // top is 13, or 7 when flipped.
    if (!thumbExtra.IsEmpty()) {
        const bool flipped = orientation == 1 || orientation == 3;
        fill.left = origin.x + thumbExtra.left;
        fill.top = flipped ? origin.y - thumbExtra.top : origin.y + thumbExtra.top;
        fill.right = fill.left + thumbExtra.Width();
        fill.bottom = fill.top + thumbExtra.Height();
        return fill;
    }
    if (!vertical) {
        fill.right = hasThumb ? thumb.rect.left + thumb.rect.Width() / 2 : positionPoint.x;
    } else {
        fill.bottom = hasThumb ? thumb.rect.top + thumb.rect.Height() / 2 : positionPoint.y;
    }
    return fill;
}

// --- Progress bar ---

void TSkinButton::MakeProgress(int32_t min, int32_t max, int32_t value, int32_t threshold,
                               bool percent, bool reversed) {
    kind = TSkinButtonKind::bkProgress;
    progressReverse = reversed;
    showPercent = percent;
    progressThreshold = threshold;
    SetProgressRange(min, max, value);
}

void TSkinButton::SetProgressRange(int32_t min, int32_t max, int32_t value) {
    progressMin = min;
    progressMax = max;
    progressValue = value == -1 ? -2 : -1; // differs from value, so the setter acts
    SetProgressValue(value);
}

bool TSkinButton::SetProgressValue(int32_t value) {
    if (value == progressValue) {
        return false;
    }
    progressValue = value;
    if (!showPercent) {
        caption.clear();
    } else if (value < 0) {
        caption = QStringLiteral("?");
    } else {
        // 64-bit arithmetic keeps the multiplication by 100 from overflowing, and a range of at
        // least 1 avoids dividing by zero.
        const int64_t range = std::max<int64_t>(1, int64_t{progressMax} - progressMin);
        const int64_t clamped =
            std::max<int64_t>(progressMin, std::min<int64_t>(value, progressMax));
        const int64_t p = std::clamp<int64_t>((clamped - progressMin) * 100 / range, 0, 100);
        caption = QString::number(p) + QLatin1Char('%');
    }
    return true;
}

// Rounds up where the caption rounds down, so slight progress is already visible: 1 of 1000 reads
// "0%" but fills 1 percent.
int TSkinButton::ProgressFillPercent() const {
    const int64_t range = std::max<int64_t>(1, int64_t{progressMax} - progressMin);
    const int64_t clamped =
        std::max<int64_t>(progressMin, std::min<int64_t>(progressValue, progressMax));
    const int64_t p = ((clamped - progressMin) * 100 + (range - 1)) / range;
    return static_cast<int>(std::clamp<int64_t>(p, 0, 100));
}

TSkinRect TSkinButton::ProgressFillRect() const {
    TSkinRect fill = main.rect;
    const int p = ProgressFillPercent();
    // The cut is the unfilled part: 67 percent of a width of 200 removes 66 pixels. Wide bars fill
    // from the left and tall ones from the bottom, or from the opposite end when reversed.
    if (fill.Width() >= fill.Height()) {
        const int32_t cut = static_cast<int32_t>(int64_t{fill.Width()} * (100 - p) / 100);
        if (progressReverse) {
            fill.left += cut;
        } else {
            fill.right -= cut;
        }
    } else {
        const int32_t cut = static_cast<int32_t>(int64_t{fill.Height()} * (100 - p) / 100);
        if (progressReverse) {
            fill.bottom -= cut;
        } else {
            fill.top += cut;
        }
    }
    return fill;
}

} // namespace kavix
