/*
 * Draws a strip of colours that differ in one component and lets the user pick that component with
 * the mouse. The state is the full set of components rather than an RGB colour, so a hue survives
 * while the colour is grey. Painting and picking share Strip and Fraction, which keeps the colour
 * under the pointer and the picked value in step. Setters only repaint; the signals come from
 * PickAt alone, so setting the bar from code does not echo back.
 */
#include "editors/ColorBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace kavix {

namespace {

// A disabled control shows its colours half faded into the background.
QColor Faded(const QColor& c, const QColor& background) {
    return QColor((c.red() + background.red()) / 2, (c.green() + background.green()) / 2,
                  (c.blue() + background.blue()) / 2);
}

} // namespace

TColorBar::TColorBar(QWidget* parent) : QWidget(parent) {
    // Qt does not erase the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void TColorBar::SetAxes(const TColorAxes& value) {
    // The colour must be read before the axes are replaced, since Color() interprets the
    // components through them. Within HSV, a grey keeps its hue because the old components are
    // passed on as the fallback.
    const QColor shown = Color();
    axes = value;
    components = axes.FromRgb(shown, components);
    update();
}

void TColorBar::SetReversed(bool on) {
    reversed = on;
    update();
}

void TColorBar::SetBackground(const QColor& color) {
    background = color;
    update();
}

void TColorBar::SetArrows(const QColor& color, int width, TArrowSide side) {
    arrowColor = color;
    // A width of at least 1 keeps the margins computed in Strip from going negative.
    arrowWidth = std::max(1, width);
    arrowSide = side;
    update();
}

void TColorBar::SetColor(const QColor& color) {
    SetComponents(axes.FromRgb(color, components));
}

void TColorBar::SetComponents(const TColorComponents& value) {
    if (value != components) {
        components = value;
        update();
    }
}

QRect TColorBar::Strip() const {
    // The arrows take a column (or row) of their width and one pixel of gap; the strip keeps
    // an arrow's half height clear at both ends so that the arrow fits at the extremes.
    const int side = arrowWidth + 1;
    // With arrows of width 5 on the near side, a vertical bar of 20 by 109 pixels gets a strip
    // from x = 6 to 19 and y = 4 to 104.
    const int end = arrowWidth - 1;
    QRect r = rect();
    if (Vertical()) {
        r.adjust(arrowSide == TArrowSide::Near ? side : 0, end,
                 arrowSide == TArrowSide::Far ? -side : 0, -end);
    } else {
        r.adjust(end, arrowSide == TArrowSide::Near ? side : 0, -end,
                 arrowSide == TArrowSide::Far ? -side : 0);
    }
    return r;
}

// Dividing by the length less one lets both end pixels reach exactly 0 and 1. On a strip from y =
// 4 to 104, y = 54 gives 50 / 100 = 0.5. Drags past the ends are clamped.
double TColorBar::Fraction(int along) const {
    const QRect s = Strip();
    double t = 0;
    if (Vertical()) {
        t = s.height() > 1 ? double(s.bottom() - along) / (s.height() - 1) : 0.0;
    } else {
        t = s.width() > 1 ? double(along - s.left()) / (s.width() - 1) : 0.0;
    }
    t = std::clamp(t, 0.0, 1.0);
    return reversed ? 1.0 - t : t;
}

// The inverse of Fraction, rounded to the nearest pixel; both must treat direction and reversal
// alike or the arrow would leave the picked spot.
int TColorBar::PositionOf(double value) const {
    const QRect s = Strip();
    double t = std::clamp(value, 0.0, 1.0);
    if (reversed) {
        t = 1.0 - t;
    }
    if (Vertical()) {
        return s.bottom() - static_cast<int>(std::lround(t * std::max(0, s.height() - 1)));
    }
    return s.left() + static_cast<int>(std::lround(t * std::max(0, s.width() - 1)));
}

void TColorBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background);
    const QRect s = Strip();
    if (s.isEmpty()) {
        return;
    }
    const int z = axes.BarComponent();
    const bool on = isEnabled();
    TColorComponents c = components;
    const bool vertical = Vertical();
    const int first = vertical ? s.top() : s.left();
    const int last = vertical ? s.bottom() : s.right();
    for (int i = first; i <= last; ++i) {
        c[static_cast<size_t>(z)] = Fraction(i);
        const QColor rgb = axes.ToRgb(c);
        p.setPen(on ? rgb : Faded(rgb, background));
        if (vertical) {
            p.drawLine(s.left(), i, s.right(), i);
        } else {
            p.drawLine(i, s.top(), i, s.bottom());
        }
    }

    // The arrow: a triangle whose tip touches the strip at the value.
    const int at = PositionOf(components[static_cast<size_t>(z)]);
    const int w = arrowWidth;
    QPolygon arrow;
    if (vertical) {
        // At width 5 and a 20 pixel wide bar, a far arrow has its tip at x = 14 and its base at
        // 18; a near one has them at 5 and 1.
        const int tip = arrowSide == TArrowSide::Far ? s.right() + 1 : s.left() - 1;
        const int base = arrowSide == TArrowSide::Far ? tip + w - 1 : tip - (w - 1);
        arrow << QPoint(tip, at) << QPoint(base, at - (w - 1)) << QPoint(base, at + (w - 1));
    } else {
        const int tip = arrowSide == TArrowSide::Far ? s.bottom() + 1 : s.top() - 1;
        const int base = arrowSide == TArrowSide::Far ? tip + w - 1 : tip - (w - 1);
        arrow << QPoint(at, tip) << QPoint(at - (w - 1), base) << QPoint(at + (w - 1), base);
    }
    const QColor fill = on ? arrowColor : Faded(arrowColor, background);
    p.setPen(fill);
    p.setBrush(fill);
    p.drawPolygon(arrow);
}

void TColorBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        PickAt(event->position().toPoint());
    }
}

void TColorBar::mouseMoveEvent(QMouseEvent* event) {
    // A move event reports no single button, so the held buttons are tested instead.
    if (event->buttons() & Qt::LeftButton) {
        PickAt(event->position().toPoint());
    }
}

// Sliding the hue of a grey changes the components but not the RGB colour: the arrow moves and
// moved() is sent, without colorChanged. A press that leaves the value as it was sends nothing.
void TColorBar::PickAt(QPoint pos) {
    const QColor before = Color();
    TColorComponents c = components;
    c[static_cast<size_t>(axes.BarComponent())] = Fraction(Vertical() ? pos.y() : pos.x());
    if (c == components) {
        return;
    }
    SetComponents(c);
    emit moved();
    const QColor after = Color();
    if (after != before) {
        emit colorChanged(after);
    }
}

} // namespace kavix
