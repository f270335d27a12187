#pragma once

#include "editors/ColorAxes.h"

#include <QWidget>

namespace kavix {

// A colour bar: one component of a colour space along the bar, the other two held fixed (by a
// linked colour field). Vertical when taller than wide, with the maximum at the top; horizontal
// with the minimum at the left. Arrows on one side point at the value; the user picks by
// pressing and dragging.
class TColorBar : public QWidget {
    Q_OBJECT
public:
    enum class TArrowSide { Near, Far }; // left or top / right or bottom

    explicit TColorBar(QWidget* parent = nullptr);

    void SetAxes(const TColorAxes& axes);
    const TColorAxes& Axes() const { return axes; }
    void SetReversed(bool on);
    void SetBackground(const QColor& color);
    QColor Background() const { return background; }
    void SetArrows(const QColor& color, int width, TArrowSide side);

    void SetColor(const QColor& color);
    void SetColor(uint32_t bgr) { SetColor(ColorFromBgr(bgr)); }
    QColor Color() const { return axes.ToRgb(components); }
    const TColorComponents& Components() const { return components; }
    void SetComponents(const TColorComponents& value);

    bool Vertical() const { return height() > width(); }
    // The strip the colours are drawn in, beside the arrows.
    QRect Strip() const;
    // Where along the bar's axis (x or y in the widget) a value of its component lies.
    int PositionOf(double value) const;

signals:
    // The user moved the bar; colorChanged follows when the colour is a different one.
    void moved();
    void colorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void PickAt(QPoint pos);
    // 0.0 at the minimum end of the strip, 1.0 at the maximum end.
    double Fraction(int along) const;

    TColorAxes axes;
    TColorComponents components{0, 0, 0};
    bool reversed = false;
    QColor background = Qt::black;
    QColor arrowColor = Qt::white;
    int arrowWidth = 5;
    TArrowSide arrowSide = TArrowSide::Near;
};

} // namespace kavix
