/*
 * Draws a set of 16-pixel symbols and one edit-field background, then saves them as 24-bit
 * bitmaps. Each symbol has its own drawing function working in fixed pixel coordinates, and a
 * table in the public function pairs file names with these functions. The loop over that table
 * gives every entry a new image and painter, so a drawing function starts with an empty brush and
 * may leave its pen and brush changed.
 */
#include "MacroPictures.h"

#include "WindowGen.h"
#include "skin/BmpCodec.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace kavix::skingen {
namespace {

constexpr int SIDE = 16;
constexpr int DELAY_EDIT_WIDTH = 80, DELAY_EDIT_HEIGHT = 24;

void Keyboard(QPainter& p, const TTheme& t) {
    p.setPen(QPen(t.silver, 1));
    // Stroked before a brush is set; with the white brush already in place the case would be
    // filled and hide the keys.
    p.drawRoundedRect(QRectF(1.5, 4.5, 13, 8), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(t.white);
    for (int x = 0; x < 4; ++x) {
        // The keys start at x 3, 5.6, 8.2 and 10.8, so the last one ends at 12.4, inside the
        // outline's right side at 14.5.
        p.drawRect(QRectF(3 + 2.6 * x, 6.5, 1.6, 1.4));
    }
    p.drawRect(QRectF(4.5, 9.5, 7, 1.4));
}

void Mouse(QPainter& p, const TTheme& t) {
    p.setPen(QPen(t.silver, 1));
    p.drawRoundedRect(QRectF(4.5, 1.5, 7, 13), 3.5, 3.5);
    p.drawLine(QPointF(8, 1.5), QPointF(8, 6));
    p.drawLine(QPointF(4.5, 6), QPointF(11.5, 6));
}

void Clock(QPainter& p, const TTheme& t) {
    p.setPen(QPen(t.silver, 1));
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    p.setPen(QPen(t.white, 1.2));
    p.drawLine(QPointF(8, 8), QPointF(8, 4.5));
    p.drawLine(QPointF(8, 8), QPointF(10.5, 9.5));
}

void Arrow(QPainter& p, const TTheme& t, bool down) {
    QPainterPath path;
    // The head's base is at y 8 either way: down has its tip at 13 and its shaft from 3 to 8, up
    // has its tip at 3 and its shaft from 8 to 13.
    const qreal tip = down ? 13 : 3, base = down ? 8 : 8;
    path.moveTo(8, tip);
    path.lineTo(3, base);
    path.lineTo(13, base);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(down ? t.accent : t.white);
    p.drawPath(path);
    p.fillRect(QRectF(6.5, down ? 3 : 8, 3, 5), down ? t.accent : t.white);
}

void Wait(QPainter& p, const TTheme& t) {
    p.setPen(Qt::NoPen);
    p.setBrush(t.silver);
    for (int i = 0; i < 3; ++i) {
        p.drawEllipse(QRectF(2.5 + 4 * i, 6.5, 3, 3));
    }
}

} // namespace

bool WriteMacroPictures(const TTheme& t, const QString& outDir) {
    const std::pair<const char*, std::function<void(QPainter&)>> pictures[] = {
        {"Macro_Device_Keyboard.bmp",
         [&](QPainter& p) {
             Keyboard(p, t);
         }},
        {"Macro_Device_Mouse.bmp",
         [&](QPainter& p) {
             Mouse(p, t);
         }},
        {"Macro_Device_Delay.bmp",
         [&](QPainter& p) {
             Clock(p, t);
         }},
        {"Macro_Action_Down.bmp",
         [&](QPainter& p) {
             Arrow(p, t, true);
         }},
        {"Macro_Action_Up.bmp",
         [&](QPainter& p) {
             Arrow(p, t, false);
         }},
        {"Macro_Action_Delay.bmp",
         [&](QPainter& p) {
             Wait(p, t);
         }},
    };
    for (const auto& [file, paint] : pictures) {
        QImage picture(SIDE, SIDE, QImage::Format_RGB32);
        picture.fill(t.groove);
        {
            // The inner scope ends the painter before the image is encoded.
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            paint(p);
        }
        // The first failed save ends the run; pictures written before it stay on disk.
        if (!SaveFile(outDir + "/" + file, EncodeBmp24(picture))) {
            return false;
        }
    }
    // The field under the in-place number edits of the insert panel.
    QImage field(DELAY_EDIT_WIDTH, DELAY_EDIT_HEIGHT, QImage::Format_RGB32);
    field.fill(t.groove);
    {
        QPainter p(&field);
        t.Field(p, QRectF(0, 0, DELAY_EDIT_WIDTH, DELAY_EDIT_HEIGHT));
    }
    return SaveFile(outDir + "/Macro_DelayEdit.bmp", EncodeBmp24(field));
}

} // namespace kavix::skingen
