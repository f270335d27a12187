#pragma once

#include <QColor>
#include <QJsonObject>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace kavix::skingen {

// The state a picture shows its elements in.
enum class TLook { Normal, Over, Down, Disable };

// Colours and the painting of the program's common shapes.
struct TTheme {
    QColor accent{253, 10, 10};
    QColor accentDark{120, 4, 6};
    QColor white{255, 255, 255};
    QColor silver{192, 192, 192};
    QColor grey{128, 128, 128};
    QColor windowTop{26, 27, 32};
    QColor windowBottom{9, 9, 11};
    QColor panelTop{30, 31, 37};
    QColor panelBottom{17, 17, 20};
    QColor edge{52, 54, 62};
    QColor edgeLight{86, 88, 98};
    QColor buttonTop{48, 49, 57};
    QColor buttonBottom{25, 25, 30};
    QColor disabled{70, 70, 76};
    QColor groove{8, 8, 10};
    QString fontFamily = QStringLiteral("Liberation Sans");

    static TTheme FromJson(const QJsonObject& json);
    // A colour by its name in the sources ("white", "accent", "silver", "grey").
    QColor Named(const QString& name, QColor fallback) const;

    // Font of painted labels: size in points at 96 pixels per inch.
    QFont Font(int size, bool bold = true) const;

    void Window(QPainter& p, const QRectF& r) const;
    void Page(QPainter& p, const QRectF& r) const;
    void Header(QPainter& p, const QRectF& r) const;
    void Footer(QPainter& p, const QRectF& r) const;
    void Panel(QPainter& p, const QRectF& r) const;
    void Well(QPainter& p, const QRectF& r) const;
    void Separator(QPainter& p, const QRectF& r) const;
    void Stage(QPainter& p, const QRectF& r) const;
    void Logo(QPainter& p, const QRectF& r) const;

    void Button(QPainter& p, const QRectF& r, TLook look, bool accentButton = false) const;
    // A text-only button: an underline when hovered or pressed, starting under a left-aligned
    // caption (align < 0) or centred under a centred one.
    void Flat(QPainter& p, const QRectF& r, TLook look, int align = 0) const;
    void Dropdown(QPainter& p, const QRectF& r, TLook look) const;
    void Tab(QPainter& p, const QRectF& r, int slant, TLook look) const;
    void Glyph(QPainter& p, const QRectF& r, const QString& glyph, TLook look) const;
    void Radio(QPainter& p, const QRectF& r, TLook look) const;
    // A square check box; the pressed state shows the tick.
    void Check(QPainter& p, const QRectF& r, TLook look) const;
    // A small numbered tag that names a button.
    void Badge(QPainter& p, const QRectF& r, const QString& text, TLook look) const;
    void Field(QPainter& p, const QRectF& r) const;
    void Groove(QPainter& p, const QRectF& r, bool filled, bool vertical) const;
    void Swatch(QPainter& p, const QRectF& r, TLook look) const;
    void Device(QPainter& p, const QRectF& r, const QString& icon, const QString& label,
                TLook look) const;
    void Icon(QPainter& p, const QRectF& r, const QString& icon, const QColor& color) const;
    void Label(QPainter& p, const QRectF& r, const QString& text, int size, const QColor& color,
               int align = 0) const;
    // A caption's colour in a state: silver at rest, white when hovered or pressed.
    QColor LabelColor(TLook look) const;
};

} // namespace kavix::skingen
