/*
 * Lets the program change the elements of a skin by name. A call looks the element up with
 * FindButton, changes its fields and, where the picture is affected at once, has it redrawn; an
 * unknown name is silently ignored. Calls that alter the text or its style lay the caption out
 * again before redrawing, because the hit rectangle depends on it. Several set-up calls store
 * their values without drawing, so these show at the element's next draw. Pictures loaded from
 * files go either into the shared state pictures or into the element itself.
 */
#include "skin/Skin.h"
#include "skin/SkinBlit.h"
#include "skin/SkinPicture.h"

#include <algorithm>

namespace kavix {

// Searches in order and compares exactly, with regard to case. Of several elements with one name
// only the first can be reached. The pointer stays owned by elements_, so callers must not delete
// it.
TSkinButton* TSkin::FindButton(const QString& name) const {
    for (const auto& button : elements_) {
        if (button->name == name) {
            return button.get();
        }
    }
    return nullptr;
}

QString TSkin::GetCaption(const QString& name) const {
    const TSkinButton* b = FindButton(name);
    return b ? b->caption : QString();
}

void TSkin::SetCaption(const QString& name, const QString& text) {
    TSkinButton* b = FindButton(name);
    if (!b) {
        return;
    }
    // Compared before the assignment, as the old text is gone afterwards. Layout runs either way,
    // but an unchanged text costs no redraw.
    const bool changed = b->caption != text;
    b->caption = text;
    b->LayoutCaption(surface_);
    if (changed) {
        Redraw(*b, true);
    }
    TitleFromCaption(*b);
}

// One element, recognised by its name, doubles as the window title, so each path that sets a
// caption ends here.
void TSkin::TitleFromCaption(const TSkinButton& b) {
    if (b.name == kSkinTitleElement) {
        host_->SetTitle(b.caption);
    }
}

// Accepts null, so that the overloads can pass on the result of FindButton unchecked. Only a
// different text causes a redraw here; a new font or alignment under the same text shows at the
// next draw.
void TSkin::SetCaptionStyle(TSkinButton* b, const TSkinCaptionStyle& style) {
    if (!b) {
        return;
    }
    const bool changed = b->caption != style.caption;
    b->caption = style.caption;
    b->alignment = style.alignment;
    for (int i = 0; i < 4; ++i) {
        // Saved first because the whole font is overwritten; a style carrying kSkinKeepColor then
        // changes size and style but not the colour of that state.
        const TSkinColor keep = b->fonts[i].color;
        b->fonts[i] = style.fonts[i];
        if (style.fonts[i].color == kSkinKeepColor) {
            b->fonts[i].color = keep;
        }
    }
    b->wordWrap = style.wordWrap;
    b->hitFollowsCaption = style.hitFollowsCaption;
    // Works one way only: false leaves the element as it is and does not enable it.
    if (style.disable) {
        b->enabled = false;
    }
    // An empty rectangle means that the element keeps the one it has.
    if (!style.textRect.IsEmpty()) {
        b->textRect = style.textRect;
    }
    // Has to follow the assignments above, since it reads the alignment, fonts, wrapping and text
    // rectangle they set.
    b->LayoutCaption(surface_);
    if (changed) {
        Redraw(*b, true);
    }
    TitleFromCaption(*b);
}

void TSkin::SetCaptionStyle(const QString& name, const TSkinCaptionStyle& style) {
    SetCaptionStyle(FindButton(name), style);
}

// Uses one colour for the normal, hover and pressed states. Mind the order of arguments: here the
// colour comes before the style, in the overload below the style comes before the colours.
void TSkin::SetCaptionStyle(const QString& name, const QString& caption, int32_t alignment,
                            int32_t size, TSkinColor color, uint8_t style, bool wordWrap,
                            bool disable) {
    SetCaptionStyle(name, caption, alignment, size, style, color, color, color, wordWrap, disable);
}

void TSkin::SetCaptionStyle(const QString& name, const QString& caption, int32_t alignment,
                            int32_t size, uint8_t style, TSkinColor normal, TSkinColor hover,
                            TSkinColor pressed, bool wordWrap, bool disable) {
    // The disabled state takes the normal colour. Fields not set here, such as hitFollowsCaption,
    // go over with the defaults of the struct and replace what the element had.
    TSkinCaptionStyle s;
    s.caption = caption;
    s.alignment = alignment;
    s.fonts[fsNormalState] = {size, style, normal};
    s.fonts[fsHoverState] = {size, style, hover};
    s.fonts[fsPressedState] = {size, style, pressed};
    s.fonts[fsDisabledState] = {size, style, normal};
    s.wordWrap = wordWrap;
    s.disable = disable;
    SetCaptionStyle(FindButton(name), s);
}

void TSkin::SetEnabled(const QString& name, bool on) {
    TSkinButton* b = FindButton(name);
    if (b && b->enabled != on) {
        b->enabled = on;
        Redraw(*b, true);
    }
}

void TSkin::SetEnabled(const QStringList& names, bool on) {
    for (const QString& name : names) {
        SetEnabled(name, on);
    }
}

void TSkin::SetVisible(const QString& name, bool on) {
    TSkinButton* b = FindButton(name);
    if (b && b->visible != on) {
        b->visible = on;
        Redraw(*b, true);
    }
}

void TSkin::SetVisible(const QStringList& names, bool on) {
    for (const QString& name : names) {
        SetVisible(name, on);
    }
}

void TSkin::SetDimmed(const QStringList& names, bool on) {
    for (const QString& name : names) {
        TSkinButton* b = FindButton(name);
        if (b && b->dimmed != on) {
            b->dimmed = on;
            Redraw(*b, true);
        }
    }
}

// Only stores the flag, which DrawElement reads when the element is invisible. Set it before
// SetVisible turns the element off, so that this redraw already paints the Hide picture.
void TSkin::SetDrawHidden(const QString& name, bool on) {
    if (TSkinButton* b = FindButton(name)) {
        b->drawHidden = on;
    }
}

bool TSkin::GetDown(const QString& name) const {
    const TSkinButton* b = FindButton(name);
    return b && b->down;
}

// Keeps at most one element of a check group down; a negative group means the element stands
// alone. With A down in group 3, setting B down draws B, then clears and redraws A, and
// UpdateImage runs once after both.
void TSkin::ApplyDown(TSkinButton& button, bool on) {
    if (button.down == on) {
        return;
    }
    button.down = on;
    button.DrawElement(surface_);
    if (button.group >= 0) {
        for (const auto& other : elements_) {
            if (other.get() != &button && other->group == button.group && other->down) {
                other->down = false;
                other->DrawElement(surface_);
            }
        }
    }
    UpdateImage(false);
}

void TSkin::SetDown(const QString& name, bool on) {
    if (TSkinButton* b = FindButton(name)) {
        ApplyDown(*b, on);
    }
}

// Names are handled in turn, so when several of one group are set down, the last one stays down.
void TSkin::SetDown(const QStringList& names, bool on) {
    for (const QString& name : names) {
        SetDown(name, on);
    }
}

void TSkin::SetCheckGroup(const QString& name, int32_t group) {
    if (TSkinButton* b = FindButton(name)) {
        b->SetCheckGroup(group);
    }
}

void TSkin::SetCheckGroup(const QStringList& names, int32_t group) {
    for (const QString& name : names) {
        SetCheckGroup(name, group);
    }
}

void TSkin::SetColorSwatch(const QString& name, bool tintWhite) {
    if (TSkinButton* b = FindButton(name)) {
        b->SetColorSwatch(tintWhite);
    }
}

void TSkin::SetColor(const QString& name, TSkinColor color, int32_t intensity, bool publish) {
    if (TSkinButton* b = FindButton(name)) {
        b->color = color;
        b->intensity = intensity;
        // DrawElement tests rainbow before the colour, so the new colour would not show while it
        // is set.
        b->rainbow = false;
        Redraw(*b, publish);
    }
}

// The colour is left untouched, so switching the spectrum off brings back the last one.
void TSkin::SetRainbow(const QString& name, bool on) {
    TSkinButton* b = FindButton(name);
    if (b && b->rainbow != on) {
        b->rainbow = on;
        Redraw(*b, true);
    }
}

// Without redraw the new colour waits for the element's next draw, which lets a caller make
// several changes first.
void TSkin::SetTextColor(const QString& name, TSkinColor color, bool redraw) {
    if (TSkinButton* b = FindButton(name)) {
        b->SetTextColor(color);
        if (redraw) {
            Redraw(*b, true);
        }
    }
}

void TSkin::SetHint(const QString& name, const QString& text, bool show, bool useCaption) {
    if (TSkinButton* b = FindButton(name)) {
        b->hint = text;
        b->showHint = show;
        b->hintIsCaption = useCaption;
    }
}

void TSkin::LinkButtons(const QString& a, const QString& b, bool bVisible, bool extendHit) {
    TSkinButton* first = FindButton(a);
    TSkinButton* second = FindButton(b);
    if (!first || !second) {
        return;
    }
    // The rectangle is copied now and does not follow later changes of the second element, while
    // its caption is looked up by name at each draw. Nothing is redrawn here, not even when the
    // second element's visibility changes.
    first->linkedRect = second->textRect;
    first->linkedName = second->name;
    first->linkedExtendsHit = extendHit;
    second->visible = bVisible;
}

void TSkin::MakeSpin(const QString& name, int32_t min, int32_t max, int32_t value, bool showNumber,
                     const QString& caption) {
    if (TSkinButton* b = FindButton(name)) {
        b->MakeSpin(min, max, value, showNumber, caption);
    }
}

void TSkin::SetSpinValue(const QString& name, int32_t value, const QString& caption) {
    if (TSkinButton* b = FindButton(name)) {
        b->SetSpinValue(value, caption);
        Redraw(*b, true);
    }
}

void TSkin::MakeTrackBar(const QString& name, int32_t min, int32_t max, int32_t position,
                         bool reverse, bool hasThumb, bool secondArrow, const TSkinRect& extra) {
    TSkinButton* b = FindButton(name);
    if (!b) {
        return;
    }
    // An element narrower than it is high is vertical; a square one counts as horizontal. A track
    // of 200 by 20 with the second arrow gives 1, one of 20 by 200 without it gives 2.
    const bool vertical = b->elementRect.Width() < b->elementRect.Height();
    const int orientation = (vertical ? 2 : 0) + (secondArrow ? 1 : 0);
    // The thumb takes the size of its arrow picture, found through the same ThumbArrow mapping
    // that DrawElement uses to paint it.
    const QImage& arrow = surface_.arrows[surface_.ThumbArrow(orientation)];
    b->MakeTrackBar(min, max, position, arrow.width(), arrow.height(), reverse, hasThumb,
                    secondArrow, extra);
}

void TSkin::SetTrackPosition(const QString& name, int32_t position) {
    if (TSkinButton* b = FindButton(name)) {
        b->SetTrackPosition(position);
        Redraw(*b, true);
    }
}

void TSkin::MakeProgress(const QString& name, int32_t min, int32_t max, int32_t value,
                         int32_t threshold, bool showPercent, bool reverse) {
    if (TSkinButton* b = FindButton(name)) {
        b->MakeProgress(min, max, value, threshold, showPercent, reverse);
    }
}

void TSkin::SetProgressRange(const QString& name, int32_t min, int32_t max, int32_t value) {
    if (TSkinButton* b = FindButton(name)) {
        b->SetProgressRange(min, max, value);
        Redraw(*b, true);
    }
}

void TSkin::SetProgressValue(const QString& name, int32_t value) {
    TSkinButton* b = FindButton(name);
    // The element answers whether the new value calls for a redraw; SetProgressRange redraws every
    // time.
    if (b && b->SetProgressValue(value)) {
        Redraw(*b, true);
    }
}

// Replaces the element's part of the skin's state pictures with pieces of other files. A file that
// does not load leaves its state as it was, except that a missing disabled picture is replaced by
// the normal one.
void TSkin::LoadButtonImages(const QString& name, const QString& folder, const QString& normal,
                             const QString& over, const QString& down, const QString& disabled,
                             bool keepPosition) {
    TSkinButton* b = FindButton(name);
    if (!b) {
        return;
    }
    QString base = folder;
    if (!base.isEmpty() && !base.endsWith(u'/')) {
        base += u'/';
    }
    const TSkinRect& r = b->main.rect;
    // With keepPosition the file is laid out like the whole skin: a rectangle at 120,40 is read
    // from 120,40. Otherwise the file holds just the button and is read from its corner.
    const TSkinPoint from = keepPosition ? TSkinPoint{r.left, r.top} : TSkinPoint{0, 0};
    const QImage normalPicture = LoadSkinPicture(normal.isEmpty() ? QString() : base + normal);
    QImage disabledPicture = LoadSkinPicture(disabled.isEmpty() ? QString() : base + disabled);
    if (disabledPicture.isNull()) {
        disabledPicture = normalPicture;
    }
    const QImage overPicture = LoadSkinPicture(over.isEmpty() ? QString() : base + over);
    const QImage downPicture = LoadSkinPicture(down.isEmpty() ? QString() : base + down);
    const std::pair<const QImage*, TStateImage*> copies[] = {
        {&disabledPicture, &surface_.disable.Edit()},
        {&overPicture, &surface_.over.Edit()},
        {&downPicture, &surface_.down.Edit()}};
    // The states keep their own pixels where Normal changes.
    QImage& normalState = surface_.EditNormal(QRect(r.left, r.top, r.Width(), r.Height()));
    for (const auto& [picture, state] : copies) {
        if (!picture->isNull() && !state->isNull()) {
            CopyFrom(*picture, from, *state, normalState, r);
        }
    }
    if (!normalPicture.isNull() && !normalState.isNull()) {
        CopyFrom(normalPicture, from, normalState, r);
    }
    Redraw(*b, true);
}

// Gives the element three pictures of its own, all or none. ownRect is what DrawElement tests, so
// it is emptied first and set only after all three have loaded; a failed load or an empty
// rectangle leaves the element without own pictures. No redraw happens here.
void TSkin::SetButtonPictures(const QString& name, const QString& folder, const QString& normal,
                              const QString& over, const QString& down, const TSkinRect& rect,
                              const QString& overCaption) {
    TSkinButton* b = FindButton(name);
    if (!b) {
        return;
    }
    QString base = folder;
    if (!base.isEmpty() && !base.endsWith(u'/')) {
        base += u'/';
    }
    for (QImage& picture : b->ownPictures) {
        picture = QImage();
    }
    b->ownRect = {};
    b->ownCaptionName = overCaption;
    QImage pictures[3];
    const QString files[3] = {normal, over, down};
    for (int i = 0; i < 3; ++i) {
        pictures[i] = LoadSkinPicture(files[i].isEmpty() ? QString() : base + files[i]);
        if (pictures[i].isNull() || rect.IsEmpty()) {
            return;
        }
        // A picture that fits the rectangle is shared as it is (many buttons show the same one).
        if (pictures[i].width() > rect.Width() || pictures[i].height() > rect.Height()) {
            // Keeps the top left part: for a rectangle of 32 by 32, a picture of 40 by 20 is cut
            // to 32 by 20.
            pictures[i] = pictures[i].copy(0, 0, std::min(rect.Width(), pictures[i].width()),
                                           std::min(rect.Height(), pictures[i].height()));
        }
    }
    for (int i = 0; i < 3; ++i) {
        b->ownPictures[i] = pictures[i];
    }
    b->ownRect = rect;
}

// Runs the callback for the element directly, without testing whether it is enabled or visible;
// IsButtonActive is a separate question.
void TSkin::Click(const QString& name) {
    TSkinButton* b = FindButton(name);
    if (b && callback_) {
        callback_(*this, *b);
    }
}

bool TSkin::IsButtonActive(const QString& name) const {
    const TSkinButton* b = FindButton(name);
    return b && b->IsActive();
}

} // namespace kavix
