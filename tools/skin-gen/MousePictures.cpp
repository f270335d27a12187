#include "MousePictures.h"

#include "skin/BmpCodec.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

namespace kavix::skingen {
namespace {

// Places on the mouse body in body units: u runs from -1 (left edge) to 1 (right edge), v from
// 0 (front) to 1 (rear).
struct TBodyFrame {
    // Pixels: cx is the middle of the body, while top is its front edge, so u is scaled by half
    // the width and v by the full height. With cx 50 and width 100, u -0.45 lands at x 27.5.
    qreal cx, top, width, height;
    QPointF At(qreal u, qreal v) const { return {cx + u * width / 2, top + v * height}; }
    QRectF Box(qreal u0, qreal v0, qreal u1, qreal v1) const {
        return QRectF(At(u0, v0), At(u1, v1));
    }
};

// Where a button's number tag sits: its side, its height on the body and the point its leader
// line ends at.
struct TTag {
    bool left;
    // Only the height comes from the body; the tag's x is a fixed distance from the picture's
    // edge.
    qreal v;
    qreal anchorU, anchorV;
};

// Buttons 1-8 as the mouse numbers them: left, right, wheel click, side forward, side back,
// the DPI button behind the wheel and the two small buttons beside the left button.
constexpr std::array<TTag, MOUSE_PLACES> TAGS = {{
    {true, 0.03, -0.45, 0.07},
    {false, 0.24, 0.52, 0.24},
    {false, 0.10, 0.0, 0.10},
    {true, 0.485, -0.97, 0.485},
    {true, 0.595, -0.97, 0.595},
    {false, 0.35, 0.06, 0.35},
    {true, 0.16, -0.74, 0.16},
    {true, 0.27, -0.74, 0.27},
}};

// Traces the outline from the front centre down the right side to the rear and back up the left.
// The last three curves are the first three reversed with u negated, so a change to one side needs
// the same change on the other to keep the body symmetric.
QPainterPath BodyPath(const TBodyFrame& f) {
    auto p = [&](qreal u, qreal v) {
        return f.At(u, v);
    };
    QPainterPath body;
    body.moveTo(p(0, 0));
    body.cubicTo(p(0.72, 0), p(0.97, 0.07), p(0.95, 0.28));
    body.cubicTo(p(0.94, 0.42), p(0.87, 0.46), p(0.92, 0.6));
    body.cubicTo(p(1.0, 0.86), p(0.74, 1.0), p(0, 1.0));
    body.cubicTo(p(-0.74, 1.0), p(-1.0, 0.86), p(-0.92, 0.6));
    body.cubicTo(p(-0.87, 0.46), p(-0.94, 0.42), p(-0.95, 0.28));
    body.cubicTo(p(-0.97, 0.07), p(-0.72, 0), p(0, 0));
    body.closeSubpath();
    return body;
}

QPainterPath Pill(const QRectF& r) {
    QPainterPath path;
    // Half the shorter side makes the short ends full semicircles, whichever way the rectangle
    // lies.
    const qreal radius = std::min(r.width(), r.height()) / 2;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// The outline of button place i (0-7).
QPainterPath PlacePath(const TBodyFrame& f, int place) {
    const QPainterPath body = BodyPath(f);
    QPainterPath box;
    switch (place) {
    case 0: // left button, around the small buttons beside it
        // The box reaches beyond the body on the outer and front sides, so there the intersection
        // follows the curved outline; its inner and rear sides cut straight. The pills taken out
        // are the wheel well and the two small buttons, each enlarged by 0.03 in u and 0.015 in v
        // to leave a gap around them. Moving a small button means moving its cut-out too.
        box.addRect(f.Box(-1.1, -0.05, -0.085, 0.4));
        return body.intersected(box)
            .subtracted(Pill(f.Box(-0.15, 0.065, 0.15, 0.275)))
            .subtracted(Pill(f.Box(-0.87, 0.11, -0.63, 0.22)))
            .subtracted(Pill(f.Box(-0.87, 0.22, -0.63, 0.33)));
    case 1: // right button
        box.addRect(f.Box(0.085, -0.05, 1.1, 0.4));
        return body.intersected(box).subtracted(Pill(f.Box(-0.15, 0.065, 0.15, 0.275)));
    case 2: // wheel
        // The same box as the wheel in PaintShell; the two must change together or the highlight
        // will miss the wheel.
        return Pill(f.Box(-0.085, 0.085, 0.085, 0.255));
    case 3: // side forward
        // Not clipped to the body, so the side buttons stick out a little past the flank.
        return Pill(f.Box(-1.05, 0.44, -0.86, 0.53));
    case 4: // side back
        return Pill(f.Box(-1.04, 0.55, -0.85, 0.64));
    case 5: // DPI button
        return Pill(f.Box(-0.12, 0.315, 0.12, 0.375));
    case 6: // small button beside the left button, front
        return Pill(f.Box(-0.84, 0.125, -0.66, 0.205));
    default: // small button beside the left button, rear
        return Pill(f.Box(-0.84, 0.235, -0.66, 0.315));
    }
}

QColor Alpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

// Works from back to front, each step covering part of the one before. Pen and brush are left
// changed, and edges are smooth only if the caller has turned antialiasing on.
void PaintShell(QPainter& p, const TBodyFrame& f, const TTheme& t) {
    const QPainterPath body = BodyPath(f);
    const QRectF b = body.boundingRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawPath(body.translated(3, 5));
    // Red under-glow around the shell.
    p.setBrush(Qt::NoBrush);
    // The 6-wide stroke is centred on the outline; the shell painted next hides its inner half,
    // leaving about 3 pixels of glow outside.
    p.setPen(QPen(Alpha(t.accent, 40), 6));
    p.drawPath(body);
    QLinearGradient shell(b.topLeft(), b.topRight());
    shell.setColorAt(0, QColor(30, 31, 36));
    shell.setColorAt(0.42, QColor(70, 72, 82));
    shell.setColorAt(0.58, QColor(60, 62, 71));
    shell.setColorAt(1, QColor(20, 20, 24));
    p.setPen(QPen(QColor(90, 92, 102), 1));
    p.setBrush(shell);
    p.drawPath(body);

    // The two main buttons: a slightly lighter top with a seam between them and the palm.
    for (int place : {0, 1}) {
        const QPainterPath key = PlacePath(f, place);
        // A translucent white sheen, fading towards the seam at v 0.4, so the shell's own shading
        // shows through.
        QLinearGradient top(f.At(0, 0), f.At(0, 0.4));
        top.setColorAt(0, QColor(255, 255, 255, 26));
        top.setColorAt(1, QColor(255, 255, 255, 4));
        p.setPen(Qt::NoPen);
        p.setBrush(top);
        p.drawPath(key);
    }
    p.setPen(QPen(QColor(10, 10, 12), 2));
    p.drawLine(f.At(0, 0.005), f.At(0, 0.4));
    p.drawLine(f.At(-0.93, 0.4), f.At(0.93, 0.4));
    p.setPen(QPen(QColor(255, 255, 255, 24), 1));
    p.drawLine(f.At(-0.93, 0.4) + QPointF(0, 1.5), f.At(0.93, 0.4) + QPointF(0, 1.5));

    // Wheel well, wheel with its lit ring, the DPI button and the small buttons.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(8, 8, 10));
    p.drawPath(Pill(f.Box(-0.15, 0.065, 0.15, 0.275)));
    const QRectF wheel = f.Box(-0.085, 0.085, 0.085, 0.255);
    QLinearGradient tread(wheel.topLeft(), wheel.bottomLeft());
    tread.setColorAt(0, QColor(40, 40, 46));
    tread.setColorAt(0.5, QColor(92, 94, 104));
    tread.setColorAt(1, QColor(40, 40, 46));
    p.setBrush(tread);
    p.drawPath(Pill(wheel));
    p.setPen(QPen(QColor(20, 20, 24), 1));
    for (int i = 1; i < 8; ++i) {
        // Seven ridges at eighths of the wheel's height; i runs from 1 to 7, so none falls on the
        // wheel's ends.
        const qreal y = wheel.top() + wheel.height() * i / 8;
        p.drawLine(QPointF(wheel.left() + 2, y), QPointF(wheel.right() - 2, y));
    }
    p.setPen(QPen(Alpha(t.accent, 150), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(Pill(wheel.adjusted(-1.5, -1.5, 1.5, 1.5)));

    // A small button shaded from one colour to another, down it or across it.
    const auto drawKey = [&](int place, bool across, QColor from, QColor to, QColor edge) {
        const QPainterPath key = PlacePath(f, place);
        const QRectF box = key.boundingRect();
        QLinearGradient g(box.topLeft(), across ? box.topRight() : box.bottomLeft());
        g.setColorAt(0, from);
        g.setColorAt(1, to);
        p.setPen(QPen(edge, 1));
        p.setBrush(g);
        p.drawPath(key);
    };
    for (int place : {5, 6, 7}) {
        drawKey(place, false, QColor(64, 66, 75), QColor(28, 28, 33), QColor(12, 12, 14));
    }
    // Side buttons on the left flank.
    for (int place : {3, 4}) {
        // Shaded across from dark at the outer edge to lighter next to the body.
        drawKey(place, true, QColor(22, 22, 26), QColor(66, 68, 78), QColor(10, 10, 12));
    }

    // Accent stripes along the flanks and the glowing logo on the palm.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(t.accent, 2, Qt::SolidLine, Qt::RoundCap));
    // The sign mirrors one stripe onto both flanks.
    for (const qreal side : {-1.0, 1.0}) {
        QPainterPath stripe;
        stripe.moveTo(f.At(side * 0.8, 0.68));
        stripe.quadTo(f.At(side * 0.86, 0.8), f.At(side * 0.6, 0.92));
        p.drawPath(stripe);
    }
    const QPointF logo = f.At(0, 0.7);
    const qreal glowRadius = f.width * 0.28;
    QRadialGradient glow(logo, glowRadius);
    glow.setColorAt(0, Alpha(t.accent, 150));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(logo, glowRadius, glowRadius);
    const qreal s = f.width * 0.06;
    QPainterPath mark;
    // Two chevrons pointing right, 1.2 s apart, in one path. With a body width of 100, s is 6 and
    // their tips lie 3 left and 4.2 right of the logo's centre.
    for (const qreal dx : {-s, s * 0.2}) {
        mark.moveTo(logo + QPointF(dx - s * 0.5, -s));
        mark.lineTo(logo + QPointF(dx + s * 0.5, 0));
        mark.lineTo(logo + QPointF(dx - s * 0.5, s));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 96, 96), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mark);
}

TBodyFrame FrameIn(const QRectF& r) {
    // The tighter limit wins, so the body neither fills a narrow rectangle nor grows too broad in
    // a wide one. For 200 by 250 the limits are 120 and 100, giving a body 100 wide, 212.5 high
    // and starting 20 below the top.
    const qreal bodyWidth = std::min(r.width() * 0.6, r.height() * 0.4);
    return {r.center().x(), r.top() + r.height() * 0.08, bodyWidth, r.height() * 0.85};
}

// Lights a place: the first layer in the accent colour, the second layer striped.
void PaintLit(QPainter& p, const TBodyFrame& f, const TTheme& t, int place, bool secondLayer) {
    const QPainterPath key = PlacePath(f, place);
    const QRectF box = key.boundingRect();
    p.setBrush(Qt::NoBrush);
    // Two wide translucent strokes, the broader one first, build a glow that grows stronger
    // towards the edge; the opaque fill then covers their inner halves.
    p.setPen(QPen(Alpha(t.accent, 70), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(key);
    p.setPen(QPen(Alpha(t.accent, 120), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(key);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, t.accent.lighter(125));
    fill.setColorAt(1, t.accentDark);
    p.setPen(QPen(t.accent.lighter(150), 1.2));
    p.setBrush(fill);
    p.drawPath(key);
    if (secondLayer) {
        p.save();
        // Keeps the stripes inside the button; the restore below lifts the clip, which would
        // otherwise cut off the tags drawn later.
        p.setClipPath(key);
        p.setPen(QPen(QColor(255, 255, 255, 110), 2));
        // Each stripe leans right by the box's height, so the first must start that far left of
        // the box for the upper left corner to be covered.
        for (qreal x = box.left() - box.height(); x < box.right(); x += 6) {
            p.drawLine(QPointF(x, box.bottom()), QPointF(x + box.height(), box.top()));
        }
        p.restore();
    }
}

void PaintTag(QPainter& p, const TTheme& t, const QPointF& centre, const QPointF& anchor,
              const QString& number, bool lit) {
    const qreal radius = 9;
    // The leader starts at the rim on the side facing the anchor, not at the centre.
    const QPointF start(centre.x() + (anchor.x() > centre.x() ? radius : -radius), centre.y());
    p.setPen(QPen(lit ? t.accent : QColor(96, 98, 108), lit ? 1.4 : 1));
    p.drawLine(start, anchor);
    p.setPen(Qt::NoPen);
    p.setBrush(lit ? t.accent : QColor(96, 98, 108));
    p.drawEllipse(anchor, 2.2, 2.2);
    if (lit) {
        p.setBrush(Alpha(t.accent, 70));
        p.drawEllipse(centre, radius + 3, radius + 3);
    }
    p.setPen(QPen(lit ? t.accent.lighter(140) : t.accentDark, 1.4));
    QLinearGradient g(centre - QPointF(0, radius), centre + QPointF(0, radius));
    g.setColorAt(0, lit ? t.accent : QColor(40, 41, 47));
    g.setColorAt(1, lit ? t.accentDark : QColor(18, 18, 21));
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    // Two-digit numbers, used on the second layer, get the smaller size so that they fit the disc.
    t.Label(p, QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), number,
            number.size() > 1 ? 7 : 8, lit ? t.white : t.silver);
}

} // namespace

QImage PaintMousePicture(const QImage& background, const TTheme& t, int lit) {
    QImage image = background.convertToFormat(QImage::Format_RGB32);
    const qreal w = image.width();
    const TBodyFrame f = FrameIn(QRectF(0, 0, w, image.height()));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    PaintShell(p, f, t);
    const int litPlace = lit >= 1 && lit <= MOUSE_PICTURES ? (lit - 1) % MOUSE_PLACES : -1;
    const bool secondLayer = lit > MOUSE_PLACES;
    if (litPlace >= 0) {
        PaintLit(p, f, t, litPlace, secondLayer);
    }
    for (int i = 0; i < MOUSE_PLACES; ++i) {
        const TTag& tag = TAGS[static_cast<size_t>(i)];
        const QPointF centre(tag.left ? 11 : w - 11, f.At(0, tag.v).y());
        const bool isLit = i == litPlace;
        const int number = isLit && secondLayer ? i + 1 + MOUSE_PLACES : i + 1;
        PaintTag(p, t, centre, f.At(tag.anchorU, tag.anchorV), QString::number(number), isLit);
    }
    if (secondLayer) {
        // The second layer is the one the shift button reaches: the badge's word is the page's
        // "Layer2 Badge" caption, which the window draws over this picture in its language.
        const QRectF badge(w - 50, 3, 46, 16);
        p.setPen(QPen(t.accent, 1.2));
        p.setBrush(t.accentDark);
        p.drawRoundedRect(badge.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    return image;
}

void PaintMouseDrawing(QPainter& p, const QRectF& r, const TTheme& t) {
    PaintShell(p, FrameIn(r), t);
}

QPointF MouseDrawingPoint(const QRectF& r, qreal u, qreal v) {
    return FrameIn(r).At(u, v);
}

bool WriteMousePictures(const TWindowSource& page, const TTheme& t, const QString& outDir) {
    const TElementSource* area = nullptr;
    for (const TElementSource& e : page.elements) {
        if (e.name == "Mouse Image Ext Area") {
            area = &e;
            break;
        }
    }
    if (!area) {
        return true; // a layout without the area needs no pictures
    }
    // Painted once and cut to the area, so each picture joins up with the page around it.
    const QImage background = PaintBackground(page, t).copy(area->rect);
    // The upper bound is included because picture 0 is the one with nothing lit.
    for (int i = 0; i <= MOUSE_PICTURES; ++i) {
        const QString file = QStringLiteral("%1/image/PV21HK5_MouseImage%2.bmp").arg(outDir).arg(i);
        // A failed save stops the run and leaves the earlier pictures in place.
        if (!SaveFile(file, EncodeBmp24(PaintMousePicture(background, t, i)))) {
            return false;
        }
    }
    return true;
}

} // namespace kavix::skingen
