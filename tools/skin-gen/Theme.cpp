/*
 * Paints the backgrounds, controls, text and icons of a skin with QPainter, in the colours and
 * font of one TTheme. FromJson builds that theme from built-in defaults plus overrides, and the
 * const painting methods then only read it. A TLook picks the colours and extra marks of a state,
 * so one method yields all the pictures of a control. Larger shapes reuse smaller ones: Dropdown
 * paints through Button, Device through Icon and Label, Badge through Label, and text sizes come
 * from Font. Pens, brushes and fonts set here stay on the painter afterwards, except in Window, so
 * a caller must set its own before drawing on. Render hints such as antialiasing are also the
 * caller's to set.
 */
#include "Theme.h"

#include <QJsonArray>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace kavix::skingen {
namespace {

// Accepts only an array of exactly three entries. A missing key or a value of another type reads
// as an empty array and gives the fallback. An entry that is not a whole number becomes 0 and does
// not trigger the fallback.
QColor Read(const QJsonObject& json, const char* key, QColor fallback) {
    const QJsonArray a = json.value(QLatin1String(key)).toArray();
    return a.size() == 3 ? QColor(a[0].toInt(), a[1].toInt(), a[2].toInt()) : fallback;
}

QPainterPath Rounded(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// The gradient is fixed to the rectangle's coordinates on the painter, not to the shape later
// filled with it. Passing a larger rectangle than the shape therefore shows only a part of the
// colour range.
QLinearGradient Vertical(const QRectF& r, QColor top, QColor bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// The rectangle of a 1-pixel outline that lies exactly on the rectangle's edge pixels.
QRectF Inner(const QRectF& r) {
    // A 1-pixel pen reaches half a pixel to each side of its path. For edges at 0 and 10 the path
    // runs at 0.5 and 9.5, so the line fills pixels 0 and 9 and is not smeared over two rows.
    return r.adjusted(0.5, 0.5, -0.5, -0.5);
}

} // namespace

// Each fallback is the value the default-constructed theme already holds, so the JSON may name
// just the entries it changes. A new colour field needs a line here, or its key has no effect.
TTheme TTheme::FromJson(const QJsonObject& j) {
    TTheme t;
    t.accent = Read(j, "accent", t.accent);
    t.accentDark = Read(j, "accentDark", t.accentDark);
    t.white = Read(j, "white", t.white);
    t.silver = Read(j, "silver", t.silver);
    t.grey = Read(j, "grey", t.grey);
    t.windowTop = Read(j, "windowTop", t.windowTop);
    t.windowBottom = Read(j, "windowBottom", t.windowBottom);
    t.panelTop = Read(j, "panelTop", t.panelTop);
    t.panelBottom = Read(j, "panelBottom", t.panelBottom);
    t.edge = Read(j, "edge", t.edge);
    t.edgeLight = Read(j, "edgeLight", t.edgeLight);
    t.buttonTop = Read(j, "buttonTop", t.buttonTop);
    t.buttonBottom = Read(j, "buttonBottom", t.buttonBottom);
    t.disabled = Read(j, "disabled", t.disabled);
    t.groove = Read(j, "groove", t.groove);
    t.fontFamily = j.value("fontFamily").toString(t.fontFamily);
    return t;
}

// Matching is exact and case-sensitive. "red" is a second name for the accent, so it follows the
// theme even when the accent is another colour; the dark, panel and edge colours cannot be reached
// by name.
QColor TTheme::Named(const QString& name, QColor fallback) const {
    if (name == "white") {
        return white;
    }
    if (name == "accent" || name == "red") {
        return accent;
    }
    if (name == "silver") {
        return silver;
    }
    if (name == "grey") {
        return grey;
    }
    return fallback;
}

QFont TTheme::Font(int size, bool bold) const {
    QFont f(fontFamily);
    // Converts points to pixels at 96 per inch, where adding 36, half of 72, rounds to the nearest
    // pixel. Size 7 gives 708 / 72 = 9 and size 8 gives 804 / 72 = 11. Setting pixels keeps the
    // text the same size whatever resolution the paint device reports. The size must be at least
    // 1, because 0 gives no valid pixel size.
    f.setPixelSize((size * 96 + 36) / 72);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void TTheme::Window(QPainter& p, const QRectF& r) const {
    p.fillRect(r, Vertical(r, windowTop, windowBottom));
    // A faint diagonal texture gives the large areas some depth.
    p.save();
    // The texture lines run past the rectangle on both sides, so they are clipped to it. This
    // replaces a clip the caller had set, which the restore below brings back together with the
    // pen.
    p.setClipRect(r);
    p.setPen(QPen(QColor(255, 255, 255, 6), 1));
    // Each line climbs at 45 degrees, moving right by the full height. Starting one height left of
    // the rectangle makes the first line end at the top-left corner; starting at the left edge
    // would leave the upper-left triangle bare. For a height of 100 and a left edge at 0, the
    // first line runs from x -100 to x 0.
    for (qreal x = r.left() - r.height(); x < r.right(); x += 6) {
        p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
    }
    p.restore();
}

void TTheme::Page(QPainter& p, const QRectF& r) const {
    p.fillRect(r, Vertical(r, panelTop, panelBottom));
}

void TTheme::Header(QPainter& p, const QRectF& r) const {
    p.fillRect(r, Vertical(r, QColor(34, 35, 41), QColor(14, 14, 17)));
    // The accent line covers the last two pixel rows and fades to zero alpha at both ends, so the
    // header's gradient shows through there. It is brightest at 15% of the width and darkens
    // towards 60%.
    QLinearGradient line(r.bottomLeft(), r.bottomRight());
    line.setColorAt(0.0, QColor(accent.red(), accent.green(), accent.blue(), 0));
    line.setColorAt(0.15, accent);
    line.setColorAt(0.6, accentDark);
    line.setColorAt(1.0, QColor(accentDark.red(), accentDark.green(), accentDark.blue(), 0));
    p.fillRect(QRectF(r.left(), r.bottom() - 2, r.width(), 2), line);
}

void TTheme::Footer(QPainter& p, const QRectF& r) const {
    p.fillRect(r, Vertical(r, QColor(14, 14, 17), QColor(24, 25, 30)));
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), edge);
}

// Fill and outline are separate steps because they need different rectangles: the fill covers the
// whole area, while the outline's path lies half a pixel inside it.
void TTheme::Panel(QPainter& p, const QRectF& r) const {
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(r, panelTop, panelBottom));
    p.drawPath(Rounded(r, 6));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(edge, 1));
    p.drawPath(Rounded(Inner(r), 6));
    // A short red accent on the top-left corner marks the panel edge.
    p.fillRect(QRectF(r.left() + 8, r.top(), 36, 2), accent);
}

void TTheme::Well(QPainter& p, const QRectF& r) const {
    p.fillRect(r, groove);
    p.setPen(QPen(edge, 1));
    p.setBrush(Qt::NoBrush);
    // Growing the rectangle by one before Inner puts the outline on the ring of pixels just
    // outside r, and all of r stays free for content. With r from 10 to 50 the line fills pixels 9
    // and 50. The caller must leave that one pixel around a well.
    p.drawRect(Inner(r.adjusted(-1, -1, 1, 1)));
}

// The rectangle's height is the thickness of the line; the colour fades out towards the left and
// right ends.
void TTheme::Separator(QPainter& p, const QRectF& r) const {
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(edgeLight.red(), edgeLight.green(), edgeLight.blue(), 0));
    g.setColorAt(0.5, edgeLight);
    g.setColorAt(1, QColor(edgeLight.red(), edgeLight.green(), edgeLight.blue(), 0));
    p.fillRect(r, g);
}

void TTheme::Stage(QPainter& p, const QRectF& r) const {
    p.fillRect(r, panelBottom);
    // The glow is centred three quarters of the way down and its radius follows the width alone.
    // Alpha falls from 70 to 18 at half the radius and to 0 at its end, beyond which the base
    // colour is left as it was.
    QRadialGradient glow(r.center() + QPointF(0, r.height() * 0.25), r.width() * 0.6);
    glow.setColorAt(0, QColor(accent.red(), accent.green(), accent.blue(), 70));
    glow.setColorAt(0.5, QColor(accent.red(), accent.green(), accent.blue(), 18));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(r, glow);
}

// The mark is measured in fractions of the height, while the two lines of text have fixed font
// sizes. The width of r sets only the width of the text boxes, which begin right of the mark and
// so reach past r.
void TTheme::Logo(QPainter& p, const QRectF& r) const {
    // A red chevron mark followed by the name in italics.
    const qreal h = r.height();
    QPainterPath mark;
    mark.moveTo(r.left(), r.top() + h * 0.15);
    mark.lineTo(r.left() + h * 0.38, r.top() + h * 0.15);
    mark.lineTo(r.left() + h * 0.72, r.top() + h * 0.5);
    mark.lineTo(r.left() + h * 0.38, r.top() + h * 0.85);
    mark.lineTo(r.left(), r.top() + h * 0.85);
    mark.lineTo(r.left() + h * 0.34, r.top() + h * 0.5);
    mark.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(r, accent, accentDark));
    p.drawPath(mark);
    // The second chevron is shifted by less than the arm's width of 0.38 h, so the two overlap.
    // The brush is fixed to r, which gives both the same colour at the same height. At a height of
    // 40 the tips lie at 28.8 and 40.8, and the name starts at 46.
    p.drawPath(mark.translated(h * 0.3, 0));

    QFont name = Font(24);
    name.setItalic(true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(name);
    p.setPen(white);
    const QRectF text(r.left() + h * 1.15, r.top() - 2, r.width(), h * 0.66);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KAVIX"));
    QFont sub = Font(7);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 3.2);
    p.setFont(sub);
    p.setPen(silver);
    p.drawText(QRectF(r.left() + h * 1.18, r.top() + h * 0.6, r.width(), h * 0.4),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("GAMING DRIVER"));
}

void TTheme::Button(QPainter& p, const QRectF& r, TLook look, bool accentButton) const {
    // The body keeps one pixel free on every side, which the hover halo at the end of this method
    // needs.
    const QRectF body = r.adjusted(1, 1, -1, -1);
    QColor top = buttonTop, bottom = buttonBottom, rim = edgeLight;
    // The accent rim applies at rest only; the other states choose their own rim below, so an
    // accent button looks like a plain one there.
    if (accentButton && look == TLook::Normal) {
        rim = accentDark;
    }
    switch (look) {
    case TLook::Over:
        top = top.lighter(125);
        rim = accent;
        break;
    case TLook::Down:
        top = accent;
        bottom = accentDark;
        rim = accent.lighter(130);
        break;
    case TLook::Disable:
        top = QColor(30, 30, 34);
        bottom = QColor(22, 22, 25);
        rim = QColor(44, 44, 50);
        break;
    case TLook::Normal:
        break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(body, top, bottom));
    p.drawPath(Rounded(body, 4));
    // Upper sheen.
    if (look != TLook::Disable) {
        // The sheen covers the upper half of the body, one pixel in from the rim, and fades to
        // nothing at the middle. Disabled buttons go without it and look flat.
        QRectF sheen = body.adjusted(1, 1, -1, -body.height() / 2);
        p.setBrush(Vertical(sheen, QColor(255, 255, 255, look == TLook::Down ? 40 : 22),
                            QColor(255, 255, 255, 0)));
        p.drawPath(Rounded(sheen, 3));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rim, 1));
    p.drawPath(Rounded(Inner(body), 4));
    if (look == TLook::Over) {
        // This ring uses the pixel kept free outside the body. Its radius is one larger than the
        // body's, so the two curves run parallel.
        p.setPen(QPen(QColor(accent.red(), accent.green(), accent.blue(), 70), 1));
        p.drawPath(Rounded(Inner(r), 5));
    }
}

// Paints no caption, and nothing at all at rest or when disabled, so the background shows
// unchanged. For a width of 100 the line runs from 4 to 90 when align is negative and from 10 to
// 90 otherwise; a positive align counts as centred.
void TTheme::Flat(QPainter& p, const QRectF& r, TLook look, int align) const {
    if (look == TLook::Over || look == TLook::Down) {
        const QRectF line = align < 0 ? QRectF(r.left() + 4, r.bottom() - 3, r.width() - 14, 2)
                                      : QRectF(r.left() + 10, r.bottom() - 3, r.width() - 20, 2);
        p.fillRect(line, look == TLook::Down ? accent : accentDark);
    }
}

void TTheme::Dropdown(QPainter& p, const QRectF& r, TLook look) const {
    // The pressed state borrows the hover face, because Button's pressed face is filled with the
    // accent and the accent-coloured chevron would vanish on it.
    Button(p, r, look == TLook::Down ? TLook::Over : look);
    // A chevron at the right shows that a list opens; a narrow button is only the chevron.
    const qreal cx = r.width() < 60 ? r.center().x() : r.right() - 14;
    const qreal cy = r.center().y();
    QPainterPath chevron;
    chevron.moveTo(cx - 4, cy - 2);
    chevron.lineTo(cx, cy + 2);
    chevron.lineTo(cx + 4, cy - 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(look == TLook::Disable ? disabled : (look == TLook::Normal ? silver : accent),
                  1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevron);
    // Face and chevron are the same when hovered and when pressed, so this bar alone tells the two
    // states apart.
    if (look == TLook::Down) {
        p.fillRect(QRectF(r.left() + 6, r.bottom() - 3, r.width() - 12, 2), accent);
    }
}

// The upper edge extends past the right side of r by the slant, so the picture needs that much
// room there. The height must not be zero, since the marker bar divides by it.
void TTheme::Tab(QPainter& p, const QRectF& r, int slant, TLook look) const {
    // The same parallelogram the skin copies: the top edge leans right by the slant.
    QPolygonF shape;
    shape << QPointF(r.left() + slant, r.top()) << QPointF(r.right() + slant, r.top())
          << QPointF(r.right(), r.bottom()) << QPointF(r.left(), r.bottom());
    QColor top = buttonTop, bottom = buttonBottom;
    if (look == TLook::Over) {
        top = top.lighter(130);
    } else if (look == TLook::Down) {
        // The pressed face uses fixed dark reds, so a theme with another accent changes the bar
        // and outline but not this fill.
        top = QColor(62, 16, 18);
        bottom = QColor(26, 8, 9);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(r, top, bottom));
    p.drawPolygon(shape);
    p.setPen(QPen(look == TLook::Normal ? edge : accentDark, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF() << QPointF(r.left() + slant + 0.5, r.top() + 0.5)
                              << QPointF(r.right() + slant - 1, r.top() + 0.5)
                              << QPointF(r.right() - 1, r.bottom() - 0.5)
                              << QPointF(r.left() + 0.5, r.bottom() - 0.5));
    if (look == TLook::Down || look == TLook::Over) {
        QPolygonF bar;
        const qreal t = 3;
        // The bar's upper corners follow the slanted sides: at t pixels above the bottom, a side
        // has moved right by t / height of the slant. With a height of 30 and a slant of 20 that
        // is 2 pixels.
        bar << QPointF(r.left() + t / r.height() * slant, r.bottom() - t)
            << QPointF(r.right() + t / r.height() * slant, r.bottom() - t)
            << QPointF(r.right(), r.bottom()) << QPointF(r.left(), r.bottom());
        p.setPen(Qt::NoPen);
        p.setBrush(look == TLook::Down ? accent : accentDark);
        p.drawPolygon(bar);
    }
}

// A name that matches none of the branches paints only the hover or pressed backdrop, without an
// error. Names are compared exactly.
void TTheme::Glyph(QPainter& p, const QRectF& r, const QString& glyph, TLook look) const {
    const QColor color = look == TLook::Disable ? disabled
                         : look == TLook::Down  ? accent
                         : look == TLook::Over  ? white
                                                : silver;
    if (look == TLook::Over || look == TLook::Down) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, look == TLook::Down ? 14 : 22));
        p.drawPath(Rounded(r.adjusted(1, 1, -1, -1), 4));
    }
    const QPointF c = r.center();
    // Half the size of the basic mark, taken from the shorter side so that it fits a rectangle of
    // any shape. In a 30 by 30 button s is 6.6 and the cross spans 13.2 pixels.
    const qreal s = std::min(r.width(), r.height()) * 0.22;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (glyph == "close") {
        p.drawLine(c + QPointF(-s, -s), c + QPointF(s, s));
        p.drawLine(c + QPointF(-s, s), c + QPointF(s, -s));
    } else if (glyph == "min") {
        p.drawLine(c + QPointF(-s, s * 0.8), c + QPointF(s, s * 0.8));
    } else if (glyph == "left" || glyph == "right") {
        // The sign mirrors one path: with 1 the tip lies left of the centre, with -1 right of it.
        // The up and down branch does the same with the vertical axis.
        const qreal d = glyph == "left" ? 1 : -1;
        QPainterPath arrow;
        arrow.moveTo(c + QPointF(d * s * 0.6, -s * 1.6));
        arrow.lineTo(c + QPointF(-d * s * 0.6, 0));
        arrow.lineTo(c + QPointF(d * s * 0.6, s * 1.6));
        p.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(arrow);
    } else if (glyph == "up" || glyph == "down") {
        const qreal d = glyph == "up" ? 1 : -1;
        QPainterPath arrow;
        arrow.moveTo(c + QPointF(-s * 1.6, d * s * 0.6));
        arrow.lineTo(c + QPointF(0, -d * s * 0.6));
        arrow.lineTo(c + QPointF(s * 1.6, d * s * 0.6));
        p.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(arrow);
    } else if (glyph == "help") {
        p.drawEllipse(c, s * 1.7, s * 1.7);
        p.setFont(Font(9));
        p.setPen(color);
        // The question mark has a fixed 12-pixel font and a 16-pixel box, while the circle around
        // it grows with the button.
        p.drawText(QRectF(c.x() - 8, c.y() - 8, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    } else if (glyph == "web") {
        const qreal rr = s * 1.7;
        p.drawEllipse(c, rr, rr);
        p.setPen(QPen(color, 1.2));
        p.drawEllipse(c, rr * 0.45, rr);
        p.drawLine(c + QPointF(-rr, 0), c + QPointF(rr, 0));
    }
}

void TTheme::Radio(QPainter& p, const QRectF& r, TLook look) const {
    const QPointF c = r.center();
    // The 3 pixels leave room for the 1.6-pixel outline, so r must be more than 6 pixels on its
    // shorter side. A 20-pixel button gets a ring of radius 7.
    const qreal outer = std::min(r.width(), r.height()) / 2 - 3;
    p.setPen(
        QPen(look == TLook::Disable ? edge : (look == TLook::Normal ? edgeLight : accent), 1.6));
    p.setBrush(groove);
    p.drawEllipse(c, outer, outer);
    if (look == TLook::Down) {
        QRadialGradient dot(c, outer * 0.6);
        dot.setColorAt(0, accent.lighter(140));
        dot.setColorAt(1, accent);
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(c, outer * 0.55, outer * 0.55);
    } else if (look == TLook::Over) {
        // Hovering shows a smaller, translucent dot, so it cannot be taken for the chosen state.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(accent.red(), accent.green(), accent.blue(), 80));
        p.drawEllipse(c, outer * 0.45, outer * 0.45);
    }
}

void TTheme::Check(QPainter& p, const QRectF& r, TLook look) const {
    // The box is square and centred whatever the shape of r, with 3 pixels left free along the
    // shorter side. An area of 60 by 20 gives a box of 14.
    const qreal side = std::min(r.width(), r.height()) - 6;
    const QRectF box(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    p.setPen(
        QPen(look == TLook::Disable ? edge : (look == TLook::Normal ? edgeLight : accent), 1.6));
    p.setBrush(groove);
    p.drawPath(Rounded(box, 3));
    if (look == TLook::Down) {
        p.setPen(Qt::NoPen);
        p.setBrush(Vertical(box, accent, accentDark));
        // The inset of 2.5 leaves a dark ring between outline and fill, as the outline itself
        // takes up only 0.8 pixels inside the box.
        p.drawPath(Rounded(box.adjusted(2.5, 2.5, -2.5, -2.5), 2));
        QPainterPath tick;
        tick.moveTo(box.left() + side * 0.24, box.top() + side * 0.52);
        tick.lineTo(box.left() + side * 0.43, box.top() + side * 0.72);
        tick.lineTo(box.left() + side * 0.77, box.top() + side * 0.3);
        p.setBrush(Qt::NoBrush);
        // The tick is 12% of the box but never thinner than 1.8 pixels, a limit that holds up to a
        // side of 15. A side of 20 gives 2.4.
        p.setPen(
            QPen(white, std::max(1.8, side * 0.12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    } else if (look == TLook::Over) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(accent.red(), accent.green(), accent.blue(), 70));
        p.drawPath(Rounded(box.adjusted(4, 4, -4, -4), 2));
    }
}

void TTheme::Badge(QPainter& p, const QRectF& r, const QString& text, TLook look) const {
    const QRectF body = r.adjusted(1, 1, -1, -1);
    // Half the shorter side rounds the ends fully: a square area becomes a circle and a wide one a
    // pill.
    const qreal radius = std::min(body.width(), body.height()) / 2;
    QColor top = QColor(36, 37, 43), bottom = QColor(18, 18, 21), rim = accentDark, ink = silver;
    switch (look) {
    case TLook::Over:
        rim = accent;
        ink = white;
        break;
    case TLook::Down:
        top = accent;
        bottom = accentDark;
        rim = accent.lighter(130);
        ink = white;
        break;
    case TLook::Disable:
        top = QColor(26, 26, 30);
        bottom = QColor(20, 20, 23);
        rim = QColor(44, 44, 50);
        ink = disabled;
        break;
    case TLook::Normal:
        break;
    }
    p.setPen(QPen(rim, 1.4));
    p.setBrush(Vertical(body, top, bottom));
    p.drawPath(Rounded(Inner(body), radius));
    // The body is 2 pixels lower than r, so the larger font starts at a badge height of 24.
    Label(p, body, text, body.height() >= 22 ? 9 : 8, ink);
}

// Button, Flat and Tab draw no text, so their captions have to be painted separately, for instance
// with Label in this colour.
QColor TTheme::LabelColor(TLook look) const {
    return look == TLook::Disable ? disabled : look == TLook::Normal ? silver : white;
}

// Unlike Well, the outline lies inside r, so fields may touch their neighbours. The accent line
// takes the row just above the bottom outline and stops one pixel short of the sides.
void TTheme::Field(QPainter& p, const QRectF& r) const {
    p.fillRect(r, groove);
    p.setPen(QPen(edge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(Inner(r));
    p.fillRect(QRectF(r.left() + 1, r.bottom() - 2, r.width() - 2, 1), accentDark);
}

// A filled groove is painted over its whole length, since no position is passed in. The bar is 6
// pixels thick and centred, with 2 pixels free at each end.
void TTheme::Groove(QPainter& p, const QRectF& r, bool filled, bool vertical) const {
    const qreal thickness = 6;
    const QRectF g =
        vertical ? QRectF(r.center().x() - thickness / 2, r.top() + 2, thickness, r.height() - 4)
                 : QRectF(r.left() + 2, r.center().y() - thickness / 2, r.width() - 4, thickness);
    p.setPen(QPen(edge, 1));
    p.setBrush(groove);
    p.drawPath(Rounded(g, 3));
    if (filled) {
        // The gradient runs across the thickness, not along the length, so every cross-section of
        // the bar has the same shading.
        QLinearGradient fill = vertical ? QLinearGradient(g.topLeft(), g.topRight())
                                        : QLinearGradient(g.topLeft(), g.bottomLeft());
        fill.setColorAt(0, accent.lighter(130));
        fill.setColorAt(1, accentDark);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(Rounded(g.adjusted(1, 1, -1, -1), 2));
        // A soft glow around the filled part.
        p.setPen(QPen(QColor(accent.red(), accent.green(), accent.blue(), 60), 3));
        p.setBrush(Qt::NoBrush);
        // The 3-pixel pen runs one pixel outside the groove and so reaches 2.5 pixels beyond it.
        // The glow needs 11 pixels across the groove to stay within r.
        p.drawPath(Rounded(g.adjusted(-1, -1, 1, 1), 4));
    }
}

// Paints only the frame and a dark ground; the colour to be shown is not passed in.
void TTheme::Swatch(QPainter& p, const QRectF& r, TLook look) const {
    const QColor rim = look == TLook::Down      ? white
                       : look == TLook::Over    ? accent
                       : look == TLook::Disable ? QColor(40, 40, 46)
                                                : edgeLight;
    p.setPen(Qt::NoPen);
    p.setBrush(groove);
    p.drawPath(Rounded(r.adjusted(0.5, 0.5, -0.5, -0.5), 4));
    p.setPen(QPen(rim, look == TLook::Down ? 2 : 1));
    p.setBrush(Qt::NoBrush);
    // The 2-pixel pen of the pressed state needs an inset of 1, not Inner's 0.5, to fill exactly
    // the two outer pixels.
    p.drawPath(Rounded(look == TLook::Down ? r.adjusted(1, 1, -1, -1) : Inner(r), 4));
    if (look == TLook::Down) {
        p.setPen(QPen(QColor(accent.red(), accent.green(), accent.blue(), 140), 1));
        p.drawPath(Rounded(Inner(r.adjusted(2.5, 2.5, -2.5, -2.5)), 2));
    }
}

void TTheme::Device(QPainter& p, const QRectF& r, const QString& icon, const QString& label,
                    TLook look) const {
    const QColor color = look == TLook::Down      ? accent
                         : look == TLook::Over    ? white
                         : look == TLook::Disable ? QColor(58, 58, 64)
                                                  : silver;
    const QRectF body = r.adjusted(1, 1, -1, -1);
    p.setPen(QPen(look == TLook::Down   ? accentDark
                  : look == TLook::Over ? edgeLight
                                        : QColor(40, 41, 47),
                  1));
    // The pressed tile starts from a fixed dark red, while its glow, rim and icon follow the
    // theme's accent.
    p.setBrush(Vertical(body, look == TLook::Down ? QColor(44, 14, 16) : QColor(28, 28, 33),
                        QColor(16, 16, 19)));
    p.drawPath(Rounded(Inner(body), 5));
    if (look == TLook::Down) {
        // The centre is raised by 6 pixels to sit behind the icon, which lies above the middle
        // because of the label.
        QRadialGradient glow(body.center() - QPointF(0, 6), body.width() * 0.45);
        glow.setColorAt(0, QColor(accent.red(), accent.green(), accent.blue(), 70));
        glow.setColorAt(1, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawPath(Rounded(body.adjusted(1, 1, -1, -1), 4));
    }
    // The icon's area ends where the label's begins, 18 pixels above the bottom. In a body 80 high
    // the icon takes 4 to 62 and the label 62 to 78, so changing one offset means changing the
    // other.
    Icon(p, QRectF(body.left(), body.top() + 4, body.width(), body.height() - 22), icon, color);
    Label(p, QRectF(body.left(), body.bottom() - 18, body.width(), 16), label, 6,
          look == TLook::Disable ? QColor(58, 58, 64) : (look == TLook::Down ? white : silver));
}

// Shapes are drawn in fractions of s around the centre c, so they scale with the box. Some are
// wider than the square: the keyboard takes 1.4 s. The "rate", "doubleclick", "wheel" and
// "pointer" icons also use the theme's accent, which stays bright even if the given colour is dim.
// An unknown name draws nothing.
void TTheme::Icon(QPainter& p, const QRectF& box, const QString& icon, const QColor& color) const {
    const qreal s = std::min(box.width(), box.height());
    const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    const QPointF c = r.center();
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (icon == "keyboard") {
        const QRectF k(c.x() - s * 0.7, c.y() - s * 0.3, s * 1.4, s * 0.6);
        p.drawRoundedRect(k, 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 7; ++col) {
                // Margins and gaps are fixed in pixels, so the keys shrink faster than the case.
                // Their height reaches zero at s = 24; at s = 50 a key is about 6.9 by 4.9 pixels.
                p.drawRect(QRectF(k.left() + 4 + col * (k.width() - 8) / 7,
                                  k.top() + 4 + row * (k.height() - 8) / 3.2,
                                  (k.width() - 8) / 7 - 2, (k.height() - 8) / 3.2 - 2));
            }
        }
    } else if (icon == "mouse") {
        const QRectF m(c.x() - s * 0.25, c.y() - s * 0.42, s * 0.5, s * 0.84);
        p.drawRoundedRect(m, s * 0.25, s * 0.25);
        p.drawLine(QPointF(c.x(), m.top() + 2), QPointF(c.x(), m.top() + s * 0.3));
        p.drawLine(QPointF(m.left() + 1, m.top() + s * 0.3),
                   QPointF(m.right() - 1, m.top() + s * 0.3));
    } else if (icon == "mousepad") {
        QPolygonF pad;
        pad << QPointF(c.x() - s * 0.55, c.y() + s * 0.3)
            << QPointF(c.x() - s * 0.35, c.y() - s * 0.3)
            << QPointF(c.x() + s * 0.65, c.y() - s * 0.3)
            << QPointF(c.x() + s * 0.45, c.y() + s * 0.3);
        p.drawPolygon(pad);
        p.drawEllipse(QPointF(c.x() + s * 0.12, c.y()), s * 0.08, s * 0.13);
    } else if (icon == "headset") {
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
        // this is the upper half of the circle. Its ends meet the two ear pieces below.
        p.drawArc(QRectF(c.x() - s * 0.38, c.y() - s * 0.42, s * 0.76, s * 0.76), 0, 180 * 16);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(c.x() - s * 0.44, c.y() - s * 0.02, s * 0.18, s * 0.34), 3, 3);
        p.drawRoundedRect(QRectF(c.x() + s * 0.26, c.y() - s * 0.02, s * 0.18, s * 0.34), 3, 3);
    } else if (icon == "speaker") {
        p.drawRoundedRect(QRectF(c.x() - s * 0.26, c.y() - s * 0.42, s * 0.52, s * 0.84), 3, 3);
        p.drawEllipse(QPointF(c.x(), c.y() + s * 0.14), s * 0.16, s * 0.16);
        p.drawEllipse(QPointF(c.x(), c.y() - s * 0.22), s * 0.07, s * 0.07);
    } else if (icon == "chassis") {
        const QRectF t(c.x() - s * 0.26, c.y() - s * 0.44, s * 0.52, s * 0.88);
        p.drawRoundedRect(t, 2, 2);
        p.drawEllipse(QPointF(c.x(), c.y() + s * 0.12), s * 0.14, s * 0.14);
        p.drawLine(QPointF(t.left() + 4, t.top() + 6), QPointF(t.right() - 4, t.top() + 6));
    } else if (icon == "fan") {
        p.drawEllipse(c, s * 0.42, s * 0.42);
        p.setBrush(color);
        for (int i = 0; i < 4; ++i) {
            // Each blade is turned from the unrotated state; without the restore, the shifts and
            // angles would add up from blade to blade.
            p.save();
            p.translate(c);
            p.rotate(i * 90 + 20);
            p.drawEllipse(QRectF(-s * 0.06, -s * 0.34, s * 0.16, s * 0.3));
            p.restore();
        }
    } else if (icon == "rate") {
        // Reports as a pulse train.
        QPainterPath pulse;
        // The path starts on the base line, and each turn of the loop adds one rising and one
        // falling edge. Pulses begin every 0.22 s and are 0.1 s wide, so the last ends at 0.36 s,
        // before the tail that closes the line at 0.46 s.
        pulse.moveTo(c.x() - s * 0.46, c.y() + s * 0.14);
        for (int i = 0; i < 4; ++i) {
            const qreal x = c.x() - s * 0.4 + i * s * 0.22;
            pulse.lineTo(x, c.y() + s * 0.14);
            pulse.lineTo(x, c.y() - s * 0.14);
            pulse.lineTo(x + s * 0.1, c.y() - s * 0.14);
            pulse.lineTo(x + s * 0.1, c.y() + s * 0.14);
        }
        pulse.lineTo(c.x() + s * 0.46, c.y() + s * 0.14);
        p.drawPath(pulse);
        p.setPen(QPen(accent, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() - s * 0.46, c.y() + s * 0.3),
                   QPointF(c.x() + s * 0.46, c.y() + s * 0.3));
    } else if (icon == "doubleclick" || icon == "wheel") {
        const QRectF m(c.x() - s * 0.2, c.y() - s * 0.3, s * 0.4, s * 0.66);
        p.drawRoundedRect(m, s * 0.2, s * 0.2);
        p.drawLine(QPointF(c.x(), m.top() + 1), QPointF(c.x(), m.top() + s * 0.24));
        p.drawLine(QPointF(m.left() + 1, m.top() + s * 0.24),
                   QPointF(m.right() - 1, m.top() + s * 0.24));
        p.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (icon == "doubleclick") {
            // Two ripples off the left button.
            const QPointF at(m.left() + s * 0.08, m.top() + s * 0.08);
            for (const qreal radius : {s * 0.12, s * 0.22}) {
                // From 100 degrees the arc sweeps 80 more to 180, so the ripples open to the upper
                // left, away from the body.
                p.drawArc(QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius),
                          100 * 16, 80 * 16);
            }
        } else {
            p.drawRoundedRect(QRectF(c.x() - s * 0.035, m.top() + s * 0.06, s * 0.07, s * 0.13), 2,
                              2);
            for (const qreal d : {-1.0, 1.0}) {
                // The sign d draws the upper arrow with -1 and the lower with 1. It points the
                // head outwards and the shaft back towards the middle, and the extra 0.04 s moves
                // the upper arrow slightly further up.
                const qreal y = c.y() + d * s * 0.4 - (d > 0 ? 0 : s * 0.04);
                p.drawLine(QPointF(c.x() + s * 0.32 - s * 0.07, y + d * -s * 0.06),
                           QPointF(c.x() + s * 0.32, y));
                p.drawLine(QPointF(c.x() + s * 0.32 + s * 0.07, y + d * -s * 0.06),
                           QPointF(c.x() + s * 0.32, y));
                p.drawLine(QPointF(c.x() + s * 0.32, y),
                           QPointF(c.x() + s * 0.32, y - d * s * 0.2));
            }
        }
    } else if (icon == "pointer") {
        QPolygonF arrow;
        const QPointF tip(c.x() - s * 0.16, c.y() - s * 0.3);
        // All corners are offsets from the tip, so moving the tip moves the whole arrow.
        arrow << tip << tip + QPointF(0, s * 0.52) << tip + QPointF(s * 0.12, s * 0.4)
              << tip + QPointF(s * 0.22, s * 0.6) << tip + QPointF(s * 0.3, s * 0.56)
              << tip + QPointF(s * 0.2, s * 0.36) << tip + QPointF(s * 0.36, s * 0.36);
        p.drawPolygon(arrow);
        p.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            const qreal y = c.y() - s * 0.1 + i * s * 0.12;
            // The three lines share their left end and get shorter downwards: 0.16 s, 0.12 s and
            // 0.08 s.
            p.drawLine(QPointF(c.x() - s * 0.3 - i * s * 0.04, y), QPointF(c.x() - s * 0.46, y));
        }
    } else if (icon == "hub") {
        p.drawRoundedRect(QRectF(c.x() - s * 0.5, c.y() - s * 0.14, s, s * 0.28), 3, 3);
        p.setBrush(color);
        for (int i = 0; i < 3; ++i) {
            p.drawRect(
                QRectF(c.x() - s * 0.34 + i * s * 0.26, c.y() - s * 0.05, s * 0.14, s * 0.1));
        }
        p.drawLine(QPointF(c.x(), c.y() - s * 0.14), QPointF(c.x(), c.y() - s * 0.4));
    }
}

// The sign of align picks left, centre or right, and the text is centred vertically. Font is
// called with its default, so labels are bold. No wrap flag is set, so a long caption is not
// broken between words and r must be wide enough for it.
void TTheme::Label(QPainter& p, const QRectF& r, const QString& text, int size, const QColor& color,
                   int align) const {
    p.setFont(Font(size));
    p.setPen(color);
    const int h = align < 0 ? Qt::AlignLeft : (align > 0 ? Qt::AlignRight : Qt::AlignHCenter);
    p.drawText(r, h | Qt::AlignVCenter, text);
}

} // namespace kavix::skingen
