#pragma once

#include "skin/SkinCaption.h"
#include "skin/SkinDescription.h"
#include "skin/SkinTypes.h"

#include <QImage>
#include <QPolygonF>
#include <QString>

namespace kavix {

struct TSkinSurface;

// One named element of a skinned window: a push button until a make operation turns it into a
// check button, colour swatch, spin box, track bar or progress bar. The fields are public in
// the manner of a record; the skin that owns the element keeps them consistent.
class TSkinButton {
public:
    TSkinButton(const TSkinElementSpec& spec, TSkinColor keyColor);
    TSkinButton(const TSkinButton&) = delete;
    TSkinButton& operator=(const TSkinButton&) = delete;

    QString caption;
    TSkinButtonKind kind = TSkinButtonKind::bkPush;
    bool enabled = true;
    bool visible = true;
    bool down = false;
    // Drawn as out of use although the pointer may still pass over it: a caption that labels a
    // control which is disabled now.
    bool dimmed = false;
    TSkinPart* captured = nullptr; // the sub-part that holds the mouse
    QString hint;
    bool showHint = false;
    bool hintIsCaption = false;
    int32_t group = -1;
    QString name;
    TSkinColor keyColor = 0;
    TSkinColor textColor = 0;
    int32_t alignment = -1; // < 0 left, 0 centred, > 0 right
    bool wordWrap = false;
    TSkinFont fonts[4];
    TSkinPart main;
    bool changed = false;

    // Colour swatch.
    TSkinColor color = 0;
    bool tintWhite = false;
    bool rainbow = false;

    // Spin box.
    int32_t spinMin = -1;
    int32_t spinMax = -1;
    int32_t spinValue = -1;
    bool showNumber = true;
    TSkinPart valueArea;
    TSkinPart incArrow;
    TSkinPart decArrow;

    // Track bar.
    int32_t trackMin = -1;
    int32_t trackMax = -1;
    int32_t trackPosition = -1;
    bool reverse = false;
    bool vertical = false;
    bool hasThumb = true;
    int orientation = 0; // thumb arrow: 0 up, 1 down, 2 left, 3 right
    TSkinPoint positionPoint;
    TSkinPart thumb;
    TSkinPart track;
    TSkinRect thumbExtra;
    int32_t thumbWidth = 0;
    int32_t thumbHeight = 0;

    // Progress bar.
    int32_t progressMin = 0;
    int32_t progressMax = 100;
    int32_t progressThreshold = 0;
    int32_t progressValue = -1;
    bool showPercent = false;
    bool progressReverse = false;

    // Own pictures (normal, hover, pressed) and where they go, and the element whose caption is
    // drawn over the hover and pressed ones (a word on the picture, in the window's language).
    QImage ownPictures[3];
    TSkinRect ownRect;
    QString ownCaptionName;

    // Linked element.
    TSkinRect linkedRect;
    // The caption as last drawn into the work image, with the pixels it was drawn over, so that
    // a screen of more device pixels than the skin's can draw it again sharp
    // (`TSkinImage::paintEvent`). Empty while no caption is drawn.
    struct TDrawnCaption {
        QImage under;
        TSkinRect rect;
        TSkinRect clip;
        TCaptionFormat format;
        TSkinFont font;
        QString family;
    } drawnCaption;
    QString linkedName;
    bool linkedExtendsHit = false;

    TSkinRect textRect;
    TSkinPoint slant;
    int32_t intensity = -1;
    TSkinRect elementRect;
    bool hitFollowsCaption = false;
    bool drawHidden = false;

    // --- Mouse ---
    bool HitTest(const TSkinPart& part, int32_t x, int32_t y) const;
    // The main part's outline, as it is drawn and hit: its rectangle, or for a slanted element
    // the parallelogram whose top (slant x) or left side (slant y) is shifted by the slant.
    QPolygonF Outline() const;
    // Feeds one mouse event to the element; true when any state flag changed (also kept in
    // `changed`).
    bool UpdateElement(int32_t x, int32_t y, bool buttonDown, bool active);
    // Whether the element counts as taking part in the mouse (visible, enabled, main part busy).
    bool IsActive() const { return visible && enabled && main.IsActive(); }

    // --- Kinds and values ---
    void SetCheckGroup(int32_t newGroup);
    void SetColorSwatch(bool tint);
    void MakeSpin(int32_t min, int32_t max, int32_t value, bool number, const QString& text);
    void SetSpinValue(int32_t value, const QString& text);
    bool Increment();
    bool Decrement();
    void MakeTrackBar(int32_t min, int32_t max, int32_t position, int32_t thumbW, int32_t thumbH,
                      bool reversed, bool withThumb, bool secondArrow, const TSkinRect& extra);
    void SetTrackPosition(int32_t position);
    // Sets the position from a point of the work image; true when it changed.
    bool PointToValue(int32_t x, int32_t y);
    // The position a point of the work image indicates, without changing anything.
    int32_t ValueAtPoint(int32_t x, int32_t y) const;
    void ValueToThumb();
    TSkinRect TrackFillRect() const;
    void MakeProgress(int32_t min, int32_t max, int32_t value, int32_t threshold, bool percent,
                      bool reversed);
    void SetProgressRange(int32_t min, int32_t max, int32_t value);
    bool SetProgressValue(int32_t value);
    // The filled share of a progress bar in percent, rounded up.
    int ProgressFillPercent() const;
    TSkinRect ProgressFillRect() const;

    // --- Drawing ---
    // Which picture each state of a part is copied from.
    enum class TPicture { Normal, Over, Down, Disable, Hide };
    TPicture PictureFor(const TSkinPart& part) const;
    const TSkinFont& CaptionFont() const;
    void SetTextColor(TSkinColor newColor);
    // Paints the element into the work image of the surface.
    void DrawElement(TSkinSurface& surface);
    // The main part after a caption or caption style change (check-box style hit areas).
    void LayoutCaption(const TSkinSurface& surface);

private:
    bool UpdatePart(TSkinPart& part, int32_t x, int32_t y, bool buttonDown, bool active);
    bool UpdateThumbDrag(int32_t x, int32_t y, bool buttonDown, bool active);
    void MoveThumbTo(int32_t x, int32_t y);
};

} // namespace kavix
