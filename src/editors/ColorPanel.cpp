/*
 * Draws a colour field and turns mouse positions into colour components. The component triple is
 * the state the paths share: a press or drag goes through PickAt, a linked bar changes just its
 * own component through OnBarMoved, and painting reads the triple back to place the cross. The
 * field image is cached under its size and the bar's component, so a change of axes or direction
 * resets fieldZ to force a redraw.
 */
#include "editors/ColorPanel.h"

#include "editors/ColorBar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kavix {

namespace {

constexpr int CROSS_ARM = 5; // pixels of each arm of the cross
constexpr int CROSS_GAP = 2; // clear pixels around the colour itself

} // namespace

TColorPanel::TColorPanel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::NoContextMenu);
}

// The colour is read before the axes change, because the same three numbers can mean another
// colour under the new axes. fieldZ must be reset, since the new third component may happen to
// equal the old one.
void TColorPanel::SetAxes(const TColorAxes& value) {
    const QColor shown = Color();
    axes = value;
    components = axes.FromRgb(shown, components);
    fieldZ = -1;
    if (bar) {
        bar->SetAxes(axes);
        bar->SetComponents(components);
    }
    update();
}

void TColorPanel::SetReversed(bool x, bool y) {
    reversedX = x;
    reversedY = y;
    fieldZ = -1;
    update();
}

void TColorPanel::SetBackground(const QColor& color) {
    background = color;
    fieldZ = -1;
    update();
}

void TColorPanel::SetCrossColor(const QColor& color) {
    cross = color;
    update();
}

void TColorPanel::SetColor(const QColor& color) {
    SetComponents(axes.FromRgb(color, components));
}

// The cached field needs no reset here: Field compares the third component itself, so moving just
// the cross reuses the image.
void TColorPanel::SetComponents(const TColorComponents& value) {
    components = value;
    if (bar) {
        bar->SetComponents(components);
    }
    update();
}

void TColorPanel::LinkSkinnedBar(TColorBar* newBar) {
    SetBackground(Qt::black);
    SetCrossColor(Qt::white);
    if (newBar) {
        newBar->SetBackground(Qt::black);
        newBar->SetArrows(Qt::white, 5, TColorBar::TArrowSide::Far);
    }
    LinkBar(newBar);
}

// Null unlinks. The old bar is disconnected first, or its moves would still reach this panel.
void TColorPanel::LinkBar(TColorBar* newBar) {
    if (bar) {
        disconnect(bar, nullptr, this, nullptr);
    }
    bar = newBar;
    if (bar) {
        bar->SetAxes(axes);
        bar->SetComponents(components);
        connect(bar, &TColorBar::moved, this, &TColorPanel::OnBarMoved);
    }
}

void TColorPanel::OnBarMoved() {
    const size_t z = static_cast<size_t>(axes.BarComponent());
    components[z] = bar->Components()[z];
    update();
}

// Dividing by length - 1 lets the last pixel reach exactly 1: pixel 64 of 257 gives 64 / 256 =
// 0.25, or 0.75 reversed. Drags beyond an edge are clamped, and a length of 1 or less takes 0 to
// avoid dividing by zero.
double TColorPanel::AxisValue(int pos, int length, bool reversedAxis) const {
    const double t = length > 1 ? std::clamp(double(pos) / (length - 1), 0.0, 1.0) : 0.0;
    return reversedAxis ? 1.0 - t : t;
}

// The inverse of AxisValue: 0.25 across 257 pixels lands on pixel 64 again.
QPoint TColorPanel::PointOf(const TColorComponents& value) const {
    auto place = [](double v, int length, bool reversedAxis) {
        double t = std::clamp(v, 0.0, 1.0);
        if (reversedAxis) {
            t = 1.0 - t;
        }
        return static_cast<int>(std::lround(t * std::max(0, length - 1)));
    };
    return {place(value[static_cast<size_t>(axes.FieldXComponent())], width(), reversedX),
            place(value[static_cast<size_t>(axes.FieldYComponent())], height(), reversedY)};
}

const QImage& TColorPanel::Field() {
    const size_t z = static_cast<size_t>(axes.BarComponent());
    if (field.size() == size() && fieldZ == components[z]) {
        return field;
    }
    fieldZ = components[z];
    field = QImage(size(), QImage::Format_RGB32);
    const size_t x = static_cast<size_t>(axes.FieldXComponent());
    const size_t y = static_cast<size_t>(axes.FieldYComponent());
    TColorComponents c = components;
    for (int row = 0; row < field.height(); ++row) {
        c[y] = AxisValue(row, field.height(), reversedY);
        auto* line = reinterpret_cast<QRgb*>(field.scanLine(row));
        for (int col = 0; col < field.width(); ++col) {
            c[x] = AxisValue(col, field.width(), reversedX);
            line[col] = axes.ToRgb(c).rgb();
        }
    }
    return field;
}

void TColorPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background);
    p.drawImage(0, 0, Field());
    if (!isEnabled()) {
        // Disabled: the field fades half into the background and has no cross.
        QColor veil = background;
        veil.setAlpha(128);
        p.fillRect(rect(), veil);
        return;
    }
    // With the cross at x = 50 the horizontal arms cover 43 to 47 and 53 to 57, leaving 48 to 52
    // clear.
    const QPoint at = PointOf(components);
    p.setPen(cross);
    p.drawLine(at.x() - CROSS_GAP - CROSS_ARM, at.y(), at.x() - CROSS_GAP - 1, at.y());
    p.drawLine(at.x() + CROSS_GAP + 1, at.y(), at.x() + CROSS_GAP + CROSS_ARM, at.y());
    p.drawLine(at.x(), at.y() - CROSS_GAP - CROSS_ARM, at.x(), at.y() - CROSS_GAP - 1);
    p.drawLine(at.x(), at.y() + CROSS_GAP + 1, at.x(), at.y() + CROSS_GAP + CROSS_ARM);
}

void TColorPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        PickAt(event->position().toPoint());
    }
}

void TColorPanel::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        PickAt(event->position().toPoint());
    }
}

void TColorPanel::resizeEvent(QResizeEvent* event) {
    fieldZ = -1;
    QWidget::resizeEvent(event);
}

void TColorPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
    QWidget::changeEvent(event);
}

// Different positions can share one colour, so the cross may move without a signal. The components
// are stored before emitting, so a receiver that asks for the colour gets the new one.
void TColorPanel::PickAt(QPoint pos) {
    const QColor before = Color();
    TColorComponents c = components;
    c[static_cast<size_t>(axes.FieldXComponent())] = AxisValue(pos.x(), width(), reversedX);
    c[static_cast<size_t>(axes.FieldYComponent())] = AxisValue(pos.y(), height(), reversedY);
    if (c == components) {
        return;
    }
    SetComponents(c);
    const QColor after = Color();
    if (after != before) {
        emit colorChanged(after);
    }
}

} // namespace kavix
