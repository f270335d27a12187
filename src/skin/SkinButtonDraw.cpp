/*
 * Paints one element of a skin into the work image and works out the hit rectangle of its main
 * part. DrawElement lays down a state picture, then the caption, the swatch colour, the element's
 * own pictures and the linked element, so a later layer covers an earlier one. State pictures
 * share the coordinates of the work image, so a piece is copied from the very place where it
 * lands. Drawing sets the dirty flag of the surface and leaves passing the image on to the caller.
 * LayoutCaption is a separate step, needed again after the text, font or text rectangle changes.
 */
#include "skin/SkinBlit.h"
#include "skin/SkinButton.h"
#include "skin/SkinCaption.h"
#include "skin/SkinSurface.h"
#include "skin/SkinTheme.h"

#include <algorithm>
#include <vector>

namespace kavix {
namespace {

// Which of the three own pictures (or Normal, Over, Down) goes with the element's state.
int OwnPictureIndex(const TSkinButton& b) {
    // A checked element shows Down even while disabled, so this test has to come before the one
    // for enabled.
    if (b.down) {
        return 2;
    }
    // A press counts only while hover is set; pressed without hover still gives Normal.
    if (!b.enabled || !b.main.hover) {
        return 0;
    }
    return b.main.pressed ? 2 : 1;
}

// Runs red to blue, blue to green and green to red across the rectangle, with bytes in red, green,
// blue order. One row is computed and then copied to the others, since the colour depends on x
// alone.
void DrawHueSpectrum(QImage& work, const TSkinRect& rect) {
    const int32_t left = std::max(rect.left, 0);
    const int32_t right = std::min(rect.right, work.width());
    const int32_t top = std::max(rect.top, 0);
    const int32_t bottom = std::min(rect.bottom, work.height());
    if (left >= right || top >= bottom) {
        return;
    }
    uchar* first = work.scanLine(top);
    double v = 0.0;
    int segment = 0;
    // The three ramps take 255 each, 765 in all, so 768 spread over the width just completes the
    // circle. At width 256 the step is 3: column 85 has v = 255 and is the last of segment 0,
    // column 86 reaches 258 and becomes 3 in segment 1. Any remainder past segment 2 starts again
    // at red.
    const double step = 768.0 / rect.Width();
    // Starts at the unclipped left edge and steps through hidden columns too, so clipping cuts the
    // spectrum off instead of shifting it.
    for (int32_t x = rect.left; x < rect.right && x < right; ++x) {
        if (v > 255) {
            v -= 255;
            ++segment;
        }
        const int f = static_cast<int>(v);
        if (x >= left) {
            uchar* p = first + 3 * x;
            if (segment == 1) {
                p[0] = 0, p[1] = static_cast<uchar>(f), p[2] = static_cast<uchar>(255 - f);
            } else if (segment == 2) {
                p[0] = static_cast<uchar>(f), p[1] = static_cast<uchar>(255 - f), p[2] = 0;
            } else {
                p[0] = static_cast<uchar>(255 - f), p[1] = 0, p[2] = static_cast<uchar>(f);
            }
        }
        v += step;
    }
    for (int32_t y = top + 1; y < bottom; ++y) {
        std::copy(first + 3 * left, first + 3 * right, work.scanLine(y) + 3 * left);
    }
}

// Replaces near-white pixels by the flat colour and leaves the rest of the picture alone:
// 230,240,255 is replaced, 229,255,255 stays. DrawElement copies the picture afresh before this,
// which brings the white pixels back for the next colour.
void TintWhitePixels(QImage& work, const TSkinRect& rect, TSkinColor color) {
    const int32_t left = std::max(rect.left, 0);
    const int32_t right = std::min(rect.right, work.width());
    const int32_t top = std::max(rect.top, 0);
    const int32_t bottom = std::min(rect.bottom, work.height());
    for (int32_t y = top; y < bottom; ++y) {
        uchar* row = work.scanLine(y);
        for (int32_t x = left; x < right; ++x) {
            uchar* p = row + 3 * x;
            if (p[0] >= 230 && p[1] >= 230 && p[2] >= 230) {
                p[0] = static_cast<uchar>(SkinRed(color));
                p[1] = static_cast<uchar>(SkinGreen(color));
                p[2] = static_cast<uchar>(SkinBlue(color));
            }
        }
    }
}

// A checked element that cannot change: its Down picture half faded into its Disable one, so
// that it reads as checked and as locked.
void FadeIntoPicture(QImage& work, const TPictureRows& picture, const TSkinRect& rect) {
    const int32_t left = std::max(rect.left, 0);
    const int32_t right = std::min({rect.right, work.width(), picture.width()});
    const int32_t top = std::max(rect.top, 0);
    const int32_t bottom = std::min({rect.bottom, work.height(), picture.height()});
    // Leaving here also keeps the buffer size below from being computed from a negative width.
    if (left >= right || picture.isNull()) {
        return;
    }
    std::vector<uchar> from(static_cast<size_t>(3 * (right - left)));
    for (int32_t y = top; y < bottom; ++y) {
        picture.Read(left, y, right - left, from.data());
        uchar* row = work.scanLine(y) + 3 * left;
        for (size_t i = 0; i < from.size(); ++i) {
            // The sum is taken as int, so it cannot wrap at 255: 200 and 100 give 150.
            row[i] = static_cast<uchar>((row[i] + from[i]) / 2);
        }
    }
}

} // namespace

// Disable and Hide fall back to Normal when the skin has no such picture; Over and Down are
// answered as they are.
TPictureRows TSkinSurface::Picture(TSkinButton::TPicture picture) const {
    switch (picture) {
    case TSkinButton::TPicture::Normal:
        break;
    case TSkinButton::TPicture::Over:
        return over.Rows();
    case TSkinButton::TPicture::Down:
        return down.Rows();
    case TSkinButton::TPicture::Disable:
        return disable.isNull() ? normal : disable.Rows();
    case TSkinButton::TPicture::Hide:
        return hide.isNull() ? normal : hide.Rows();
    }
    return normal;
}

// Hands out Normal for writing. The other states must keep their tiles before the caller writes,
// while Normal still has its old pixels, and the caller may change pixels inside the area only.
QImage& TSkinSurface::EditNormal(const QRect& area) {
    for (TLazyPicture* state : {&over, &down, &disable, &hide}) {
        // A state not read yet is made against Normal as it will be then.
        if (state->TakeAhead()) {
            state->Edit().KeepTiles(normal, area);
        }
    }
    return normal;
}

void TSkinButton::DrawElement(TSkinSurface& s) {
    QImage& work = s.work;
    // Dropped on every draw, so a background saved under an earlier caption never outlives the
    // picture it was taken from.
    drawnCaption.under = QImage();
    if (!visible) {
        if (drawHidden) {
            CopySlanted(s.Picture(TPicture::Hide), work, elementRect, slant);
            s.dirty = true;
        }
        return;
    }

    switch (kind) {
    case TSkinButtonKind::bkSpin:
        CopySlanted(s.normal, work, valueArea.rect, {});
        CopySlanted(s.Picture(PictureFor(incArrow)), work, incArrow.rect, {});
        CopySlanted(s.Picture(PictureFor(decArrow)), work, decArrow.rect, {});
        break;
    case TSkinButtonKind::bkTrack:
        // Normal over the whole track wipes the previous fill and thumb before the new ones are
        // drawn; a disabled track stays bare.
        CopySlanted(s.normal, work, track.rect, {});
        if (enabled) {
            CopySlanted(s.down.Rows(), work, TrackFillRect(), {});
            const int arrow = s.ThumbArrow(orientation);
            if (hasThumb && !thumb.rect.IsEmpty()) {
                DrawKeyed(s.arrows[arrow], s.arrowKeys[arrow], work,
                          {thumb.rect.left, thumb.rect.top});
            }
        }
        break;
    case TSkinButtonKind::bkProgress:
        CopySlanted(s.normal, work, elementRect, {});
        // Over is used only above the threshold: with 80, a fill of 80 percent still shows Down
        // and 81 shows Over.
        CopySlanted(progressThreshold < ProgressFillPercent() ? s.over.Rows() : s.down.Rows(), work,
                    ProgressFillRect(), {});
        break;
    default:
        CopySlanted(s.Picture(PictureFor(main)), work, elementRect, slant);
        // The fade works on a plain rectangle of three-byte pixels, hence the tests for no slant
        // and for the format.
        if (down && !enabled && slant == TSkinPoint{} && work.format() == QImage::Format_RGB888) {
            FadeIntoPicture(work, s.Picture(TPicture::Disable), elementRect);
        }
        break;
    }

    if (!caption.isEmpty()) {
        TSkinFont font = CaptionFont();
        if (dimmed) {
            font.color = theme::kGrey;
        }
        if (kind == TSkinButtonKind::bkSpin) {
            DrawCaption(work, s.fontName, font, valueArea.rect, caption, {0, false},
                        valueArea.rect);
        } else if (kind == TSkinButtonKind::bkProgress) {
            DrawHaloCaption(work, s.fontName, font, textColor, main.rect, caption);
        } else {
            // The background is saved before the text goes on it, and only where no later layer of
            // this element can paint over the caption.
            if (kind != TSkinButtonKind::bkSwatch && ownRect.IsEmpty() && linkedRect.IsEmpty()) {
                drawnCaption = {
                    work.copy(textRect.left, textRect.top, textRect.Width(), textRect.Height()),
                    textRect,
                    textRect,
                    {alignment, wordWrap},
                    font,
                    s.fontName};
            }
            DrawCaption(work, s.fontName, font, textRect, caption, {alignment, wordWrap}, textRect);
        }
    }

    if (kind == TSkinButtonKind::bkSwatch) {
        if (rainbow) {
            DrawHueSpectrum(work, textRect);
        } else if (tintWhite) {
            TintWhitePixels(work, textRect, color);
        } else {
            FillRect(work, textRect, color);
        }
    }

    if (!ownRect.IsEmpty()) {
        const int own = OwnPictureIndex(*this);
        CopyFrom(ownPictures[own], {0, 0}, work, ownRect);
        // In the Normal state no extra caption is drawn; hovered, pressed or checked, the named
        // element lends its words, font and place.
        const TSkinButton* word = own != 0 && s.findButton ? s.findButton(ownCaptionName) : nullptr;
        if (word != nullptr && !word->caption.isEmpty()) {
            DrawCaption(work, s.fontName, word->CaptionFont(), word->textRect, word->caption,
                        {word->alignment, word->wordWrap}, word->textRect);
        }
    }

    if (!linkedRect.IsEmpty()) {
        static constexpr TPicture kLinked[3] = {TPicture::Normal, TPicture::Over, TPicture::Down};
        // The linked area follows the state of this element, not that of the linked one.
        CopySlanted(s.Picture(kLinked[OwnPictureIndex(*this)]), work, linkedRect, {});
        const TSkinButton* linked = s.findButton ? s.findButton(linkedName) : nullptr;
        if (linked != nullptr && !linked->caption.isEmpty()) {
            // Text and placement come from the linked element but the font from this one, so both
            // captions change together.
            DrawCaption(work, s.fontName, CaptionFont(), linked->textRect, linked->caption,
                        {linked->alignment, linked->wordWrap}, linked->textRect);
        }
    }
    s.dirty = true;
}

void TSkinButton::LayoutCaption(const TSkinSurface& s) {
    if (!hitFollowsCaption) {
        main.rect = elementRect;
        return;
    }
    const TSkinRect& e = elementRect;
    if (caption.isEmpty()) {
        // Without text, a left or right aligned element is hit only in the strip beside its text
        // rectangle: element 0 to 100 with text from 20 and left alignment gives 0 to 20.
        // Otherwise the rectangle is empty.
        if (alignment != 0 && !(textRect == e)) {
            main.rect = alignment < 0 ? TSkinRect{e.left, e.top, textRect.left, e.bottom}
                                      : TSkinRect{textRect.right, e.top, e.right, e.bottom};
        } else {
            main.rect = {};
        }
        return;
    }
    const TSkinRect measured =
        MeasureCaption(s.fontName, CaptionFont(), textRect, caption, wordWrap);
    const int32_t w = measured.Width();
    const int32_t h = measured.Height();
    TSkinRect box;
    box.top = textRect.top + (textRect.Height() - h) / 2;
    box.bottom = box.top + h;
    // The 4 pixels match the inset DrawCaption uses. A side-aligned box reaches out to the
    // element's edge: left edge 0, text from 20 and a width of 50 give 0 to 74. Centred in 10 to
    // 110, a width of 40 gives 40 to 80.
    if (alignment == 0) {
        box.left = textRect.left + (textRect.Width() - w) / 2;
        box.right = box.left + w;
    } else if (alignment < 0) {
        box.left = e.left;
        box.right = textRect.left + 4 + w;
    } else {
        box.left = textRect.right - 4 - w;
        box.right = e.right;
    }
    // Text too wide for the element makes the whole element the hit rectangle; text that is only
    // too tall is trimmed.
    if (box.left < e.left || box.right > e.right) {
        box = e;
    } else {
        box.top = std::max(box.top, e.top);
        box.bottom = std::min(box.bottom, e.bottom);
    }
    main.rect = box;
}

} // namespace kavix
