#include "KeyboardPicture.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace kavix::skingen {
namespace {

constexpr qreal CASE_MARGIN = 10;
constexpr qreal COLUMN_SHARE = 0.16; // of the case's width, for the G keys
constexpr int ROWS = 6;
// Key widths of each row in units of one key; the rows fill the same width.
constexpr qreal ROW_KEYS[ROWS][15] = {
    {1, 0.5, 1, 1, 1, 1, 0.5, 1, 1, 1, 1, 0.5, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2},
    {1.5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1.5},
    {1.75, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2.25},
    {2.25, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2.75},
    {1.25, 1.25, 1.25, 6.25, 1.25, 1.25, 1.25, 1.25},
};
// A gap in the top row, not a key.
constexpr qreal GAP = 0.5;

QColor Alpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

} // namespace

QRectF KeyboardMacroColumn(const QRectF& r) {
    const QRectF inner = r.adjusted(CASE_MARGIN, CASE_MARGIN, -CASE_MARGIN, -CASE_MARGIN);
    return QRectF(inner.left(), inner.top(), inner.width() * COLUMN_SHARE, inner.height());
}

void PaintKeyboardDrawing(QPainter& p, const QRectF& r, const TTheme& t) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Shadow, red under-glow, then the case.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawRoundedRect(r.translated(3, 5), 14, 14);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Alpha(t.accent, 40), 6));
    p.drawRoundedRect(r, 14, 14);
    QLinearGradient shell(r.topLeft(), r.bottomLeft());
    shell.setColorAt(0, QColor(62, 64, 74));
    shell.setColorAt(1, QColor(22, 22, 27));
    p.setPen(QPen(QColor(90, 92, 102), 1));
    p.setBrush(shell);
    p.drawRoundedRect(r, 14, 14);

    const QRectF inner = r.adjusted(CASE_MARGIN, CASE_MARGIN, -CASE_MARGIN, -CASE_MARGIN);
    const QRectF column = KeyboardMacroColumn(r);
    // The macro column: a recessed plate under the G keys.
    p.setPen(QPen(t.edge, 1));
    p.setBrush(QColor(12, 12, 15));
    p.drawRoundedRect(column, 6, 6);

    // The main key field: rows of caps.
    const QRectF field(column.right() + 10, inner.top(), inner.right() - column.right() - 10,
                       inner.height());
    const qreal rowHeight = field.height() / ROWS;
    for (int row = 0; row < ROWS; ++row) {
        qreal units = 0;
        for (qreal w : ROW_KEYS[row]) {
            units += w;
        }
        const qreal unit = field.width() / units;
        qreal x = field.left();
        for (qreal w : ROW_KEYS[row]) {
            if (w == 0) {
                break;
            }
            const QRectF cap(x + 1.5, field.top() + row * rowHeight + 1.5, w * unit - 3,
                             rowHeight - 3);
            x += w * unit;
            if (row == 0 && w == GAP) {
                continue;
            }
            QLinearGradient face(cap.topLeft(), cap.bottomLeft());
            face.setColorAt(0, QColor(44, 45, 52));
            face.setColorAt(1, QColor(20, 20, 24));
            p.setPen(QPen(QColor(8, 8, 10), 1));
            p.setBrush(face);
            p.drawRoundedRect(cap, 3, 3);
            // The red backlight along each cap's lower edge.
            p.setPen(QPen(Alpha(t.accent, 70), 1));
            p.drawLine(QPointF(cap.left() + 3, cap.bottom() - 1),
                       QPointF(cap.right() - 3, cap.bottom() - 1));
        }
    }
    p.restore();
}

} // namespace kavix::skingen
