#pragma once

#include "Theme.h"
#include "WindowGen.h"

#include <QImage>

namespace kavix::skingen {

// Buttons of the mouse picture: eight places, each shown for two layers.
constexpr int MOUSE_PLACES = 8;
constexpr int MOUSE_PICTURES = 2 * MOUSE_PLACES;

// The top-down mouse drawing over a background of the same size. `lit` 0 lights nothing;
// 1-8 light that button's place; 9-16 light place lit - 8 as its second-layer (shift) button.
QImage PaintMousePicture(const QImage& background, const TTheme& theme, int lit);

// The mouse alone, without tags or lit places, within a rectangle (a page's decoration).
void PaintMouseDrawing(QPainter& p, const QRectF& r, const TTheme& theme);
// A point of that drawing: u from -1 (left edge) to 1 (right edge), v from 0 (front) to 1.
QPointF MouseDrawingPoint(const QRectF& r, qreal u, qreal v);

// "image/PV21HK5_MouseImage0.bmp" to "...16.bmp", the size of the button page's
// "Mouse Image Ext Area", drawn over the page's own background there.
bool WriteMousePictures(const TWindowSource& buttonPage, const TTheme& theme,
                        const QString& outDir);

} // namespace kavix::skingen
