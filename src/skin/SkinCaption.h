#pragma once

#include "skin/SkinTypes.h"

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

namespace kavix {

// Text needs the GUI application's font system; without one (console tools, core-only tests)
// captions are laid out and kept but not painted.
bool CanDrawText();

// A caption longer than its rectangle: drawn cut short with an ellipsis (one line) or cut at the
// rectangle's edge (a wrapped or haloed caption).
struct TCaptionOverflow {
    QString text;
    QSize needed;
    QSize room;
};

// Every overflow is handed to the sink while one is set (the caption checks of the tests); none
// is set by default. Answers the sink that was set before.
using TCaptionOverflowSink = std::function<void(const TCaptionOverflow&)>;
TCaptionOverflowSink SetCaptionOverflowSink(TCaptionOverflowSink sink);

// The screen font of a skin font: the size is in points at 96 pixels per inch.
QFont MakeSkinFont(const QString& family, const TSkinFont& font);

// How a caption is placed in its rectangle.
struct TCaptionFormat {
    int alignment = 0;     // < 0 left + 4 pixels, 0 centred, > 0 right - 4 pixels
    bool wordWrap = false; // break at words, block centred vertically; else one line, ellipsis
};

// Draws a caption with a transparent background, clipped to `clip`.
void DrawCaption(QImage& work, const QString& family, const TSkinFont& font, const TSkinRect& rect,
                 const QString& text, TCaptionFormat format, const TSkinRect& clip);

// Draws a caption centred in the rectangle with a one-pixel halo of the inverted colour.
void DrawHaloCaption(QImage& work, const QString& family, const TSkinFont& font, TSkinColor color,
                     const TSkinRect& rect, const QString& text);

// The box the caption takes when drawn in the rectangle (width and height of the text).
TSkinRect MeasureCaption(const QString& family, const TSkinFont& font, const TSkinRect& rect,
                         const QString& text, bool wordWrap);

} // namespace kavix
