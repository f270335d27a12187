#pragma once

#include "Theme.h"

#include <QPainter>
#include <QRectF>

namespace kavix::skingen {

// The keyboard seen from above within a rectangle (a page's decoration): the case, the rows
// of key caps, and on the left a column left free for the G keys and, above it, the M layer
// lights, which the page's elements draw over.
void PaintKeyboardDrawing(QPainter& p, const QRectF& r, const TTheme& theme);

// The part of the drawing left free for the G keys and the layer lights (the elements go there).
QRectF KeyboardMacroColumn(const QRectF& r);

} // namespace kavix::skingen
