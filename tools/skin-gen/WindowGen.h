#pragma once

#include "Theme.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <QStringList>
#include <optional>
#include <vector>

namespace kavix::skingen {

// One element of a window source: where it is, how it looks, and how the preview styles it
// (the program sets the same captions and styles at run time).
struct TElementSource {
    QString name;
    QRect rect;
    std::optional<QRect> text; // explicit caption rectangle
    QPoint slant;
    QString look; // button, flat, dropdown, tab, glyph, radio, check, badge, field, track,
                  // swatch, cell, device, text, marker
    QString role; // text, tab, radio<group>, check, swatch, track, hidden
    QString glyph, icon, label;
    QString caption;
    int size = 8;
    int align = -1;
    bool wrap = false;
    bool accent = false;
    QString color, hover, pressed;
    QColor swatch;
    int min = 0;
    int max = 0;
    bool reverse = false;
    QJsonObject preview;
};

// A window's editable source: its size, its decoration and its elements.
struct TWindowSource {
    QString file;     // the description file written, e.g. "skin_main.ini"
    QString pictures; // prefix of its pictures
    QSize size;
    int corner = 0; // radius of the rounded window shape; 0 = no Mask
    QString background;
    QJsonArray decor;
    std::vector<TElementSource> elements;
};

std::optional<TWindowSource> ReadWindowSource(const QString& path, QString* error);

// The window's pictures without elements: background and decoration.
QImage PaintBackground(const TWindowSource& source, const TTheme& theme);

// Paints one element in a state onto a picture.
void PaintElement(QPainter& p, const TElementSource& e, const TTheme& theme, TLook look);

// Writes the description file, the state pictures and the Mask into the folder.
bool GenerateWindow(const TWindowSource& source, const TTheme& theme, const QString& outDir,
                    QString* error);

// Loads the generated skin, styles it as the program does, and returns the composed window.
// Captions that do not fit their rectangles are added to `problems`.
QImage RenderPreview(const TWindowSource& source, const TTheme& theme, const QString& skinDir,
                     QStringList* problems);

// Writes bytes atomically.
bool SaveFile(const QString& path, const QByteArray& bytes);

} // namespace kavix::skingen
