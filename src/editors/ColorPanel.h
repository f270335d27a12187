#pragma once

#include "editors/ColorAxes.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace kavix {

class TColorBar;

// A two-dimensional colour field: two components of a colour space across and down, the third
// held by a linked colour bar. A cross marks the colour; the user picks by pressing and
// dragging. Horizontal runs from the minimum at the left, vertical from the minimum at the top;
// a reversed axis runs the other way.
class TColorPanel : public QWidget {
    Q_OBJECT
public:
    explicit TColorPanel(QWidget* parent = nullptr);

    void SetAxes(const TColorAxes& axes);
    const TColorAxes& Axes() const { return axes; }
    void SetReversed(bool x, bool y);
    void SetBackground(const QColor& color);
    QColor Background() const { return background; }
    void SetCrossColor(const QColor& color);

    // Show a colour; nothing is emitted.
    void SetColor(const QColor& color);
    void SetColor(uint32_t bgr) { SetColor(ColorFromBgr(bgr)); }
    QColor Color() const { return axes.ToRgb(components); }
    const TColorComponents& Components() const { return components; }
    void SetComponents(const TColorComponents& value);

    // The bar carries this field's third component; each follows the other from then on.
    void LinkBar(TColorBar* bar);
    // Links the bar in the look of the skins' colour controls: black behind the colours, a
    // white cross on the field and white arrows on the far side of the bar.
    void LinkSkinnedBar(TColorBar* bar);

    // Where in the widget a colour's cross stands (for callers that drive the field).
    QPoint PointOf(const TColorComponents& value) const;

signals:
    // The user moved the cross (or the linked bar) to a different colour.
    void colorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PickAt(QPoint pos);
    void OnBarMoved();
    const QImage& Field();
    double AxisValue(int pos, int length, bool reversedAxis) const;

    TColorAxes axes;
    TColorComponents components{0, 0, 0};
    bool reversedX = false;
    bool reversedY = false;
    QColor background = Qt::black;
    QColor cross = Qt::white;
    QPointer<TColorBar> bar;
    QImage field;       // the field at the bar's value, drawn once per change
    double fieldZ = -1; // the third component the field was drawn for
};

} // namespace kavix
