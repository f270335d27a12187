/*
 * Paints the pictures of a skin from a theme's colours and writes them to disk: scroll bar thumbs,
 * the states of the profile buttons, device pictures and icons. The writers paint into a QImage,
 * encode it as a 24-bit bitmap, a PNG or an icon file, and return false at the first file that
 * cannot be saved, leaving earlier ones in place. Pictures that belong to a window start from that
 * window's painted background, cut to the element's rectangle, so they match what surrounds them.
 * Where a window lacks the elements a picture needs, its writer succeeds without writing.
 */
#include "Assets.h"

#include "skin/BmpCodec.h"

#include <QBuffer>
#include <QDir>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace kavix::skingen {
namespace {

const QColor kKey(255, 0, 255); // transparent colour of the thumbs

// The pointer leads into the window's own element list, so it holds as long as that list is
// neither changed nor destroyed. With duplicate names the first one wins; null means there is
// none.
const TElementSource* Find(const TWindowSource& s, const QString& name) {
    for (const TElementSource& e : s.elements) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

// A thumb: painted smoothly over the panel colour, then every pixel outside the shape set to
// the transparent colour, so no pink fringe appears.
QImage Thumb(const TTheme& t, QSize size, bool enabled) {
    // One pixel stays free on each side: a 22 x 12 picture gets a body of 20 x 10.
    const QRectF body = QRectF(QPointF(1, 1), QSizeF(size) - QSizeF(2, 2));
    QImage image(size, QImage::Format_RGB32);
    image.fill(t.panelBottom);
    // A second picture, white shape on black, records which pixels the body covers; the painted
    // one cannot tell, as its edges are blended with the panel colour.
    QImage shape(size, QImage::Format_RGB32);
    shape.fill(Qt::black);
    // True for the wide picture, the thumb of a vertical bar. It is shaded from top to bottom and
    // gets a horizontal grip line; the tall one gets the opposite.
    const bool vertical = size.width() > size.height();
    {
        // The inner block ends this painter before the loop below changes the image's pixels
        // directly.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g = vertical ? QLinearGradient(body.topLeft(), body.bottomLeft())
                                     : QLinearGradient(body.topLeft(), body.topRight());
        g.setColorAt(0, enabled ? QColor(236, 236, 240) : QColor(90, 90, 96));
        g.setColorAt(1, enabled ? QColor(150, 150, 158) : QColor(60, 60, 66));
        p.setPen(QPen(enabled ? QColor(40, 40, 44) : QColor(30, 30, 34), 1));
        p.setBrush(g);
        // The outline is centred on its path, so moving the path in by half a pixel keeps the
        // one-pixel pen inside the body.
        p.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        const QPointF c = body.center();
        p.setPen(QPen(enabled ? t.accent : QColor(70, 70, 76), 2));
        if (vertical) {
            p.drawLine(QPointF(c.x() - body.width() * 0.25, c.y()),
                       QPointF(c.x() + body.width() * 0.25, c.y()));
        } else {
            p.drawLine(QPointF(c.x(), c.y() - body.height() * 0.25),
                       QPointF(c.x(), c.y() + body.height() * 0.25));
        }
    }
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(body, 3, 3);
    }
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Smoothed edges are grey in the mask. Below 60 of 255, about a quarter covered, a
            // pixel becomes transparent; above that it keeps its blend with the panel colour.
            if (qRed(shape.pixel(x, y)) < 60) {
                image.setPixelColor(x, y, kKey);
            }
        }
    }
    return image;
}

QImage Crop(const QImage& image, const QRect& r) {
    return image.copy(r);
}

// The size comes from the height alone: a rectangle 100 high gives a body 86 high and about 50
// wide, centred. Most positions are fractions of that body, while pen widths, corner radii, the
// shadow's offset and the logo mark are fixed in pixels. The painter's pen and brush are left
// changed.
void PaintMouse(QPainter& p, const QRectF& r, const TTheme& t) {
    const qreal h = r.height() * 0.86;
    const qreal w = h * 0.58;
    const QPointF c = r.center();
    const QRectF b(c.x() - w / 2, c.y() - h / 2, w, h);
    QPainterPath body;
    body.moveTo(b.center().x(), b.top());
    // Three curves run clockwise from the top centre: down the right side, round the bottom and up
    // the left. The left offsets mirror the right ones, so a change on one side needs the same
    // change on the other.
    body.cubicTo(b.right() + w * 0.02, b.top(), b.right() + w * 0.06, b.top() + h * 0.45,
                 b.right() - w * 0.02, b.top() + h * 0.7);
    body.cubicTo(b.right() - w * 0.08, b.bottom(), b.left() + w * 0.08, b.bottom(),
                 b.left() + w * 0.02, b.top() + h * 0.7);
    body.cubicTo(b.left() - w * 0.06, b.top() + h * 0.45, b.left() - w * 0.02, b.top(),
                 b.center().x(), b.top());
    // Shadow.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    // The shadow has to be painted before the shell, which then covers all but its shifted edge.
    p.drawPath(body.translated(3, 4));
    QLinearGradient shell(b.topLeft(), b.topRight());
    shell.setColorAt(0, QColor(38, 39, 45));
    shell.setColorAt(0.45, QColor(74, 76, 86));
    shell.setColorAt(1, QColor(22, 22, 26));
    p.setBrush(shell);
    p.drawPath(body);
    // Button split, wheel and side accents.
    p.setPen(QPen(QColor(12, 12, 14), 1.5));
    p.drawLine(QPointF(b.center().x(), b.top() + 2), QPointF(b.center().x(), b.top() + h * 0.36));
    p.drawLine(QPointF(b.left() + w * 0.04, b.top() + h * 0.36),
               QPointF(b.right() - w * 0.04, b.top() + h * 0.36));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 22));
    p.drawRoundedRect(QRectF(b.center().x() - w * 0.07, b.top() + h * 0.1, w * 0.14, h * 0.17), 3,
                      3);
    QLinearGradient wheel(b.topLeft(), b.bottomLeft());
    wheel.setColorAt(0, t.accent);
    wheel.setColorAt(1, t.accentDark);
    p.setBrush(wheel);
    p.drawRoundedRect(QRectF(b.center().x() - w * 0.04, b.top() + h * 0.12, w * 0.08, h * 0.13), 2,
                      2);
    QPainterPath stripe;
    stripe.moveTo(b.left() + w * 0.06, b.top() + h * 0.45);
    stripe.quadTo(b.left() + w * 0.02, b.top() + h * 0.62, b.left() + w * 0.12, b.top() + h * 0.8);
    QPainterPath stripe2;
    stripe2.moveTo(b.right() - w * 0.06, b.top() + h * 0.45);
    stripe2.quadTo(b.right() - w * 0.02, b.top() + h * 0.62, b.right() - w * 0.12,
                   b.top() + h * 0.8);
    // Without this the wheel's brush would fill the area between each open curve and its chord.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(t.accent, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stripe);
    p.drawPath(stripe2);
    // Glowing logo mark on the palm.
    const QPointF logo(b.center().x(), b.top() + h * 0.66);
    QRadialGradient glow(logo, w * 0.3);
    glow.setColorAt(0, QColor(t.accent.red(), t.accent.green(), t.accent.blue(), 170));
    // The glow fades to nothing at the same radius as the ellipse, so no rim is seen.
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(logo, w * 0.3, w * 0.3);
    QPainterPath mark;
    // Two chevrons pointing right, the second six pixels further on; moveTo starts the second
    // without joining it to the first.
    mark.moveTo(logo + QPointF(-6, -6));
    mark.lineTo(logo + QPointF(0, 0));
    mark.lineTo(logo + QPointF(-6, 6));
    mark.moveTo(logo + QPointF(0, -6));
    mark.lineTo(logo + QPointF(6, 0));
    mark.lineTo(logo + QPointF(0, 6));
    p.setPen(QPen(QColor(255, 90, 90), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mark);
    // Highlight along the shell.
    p.setPen(QPen(QColor(255, 255, 255, 40), 1.2));
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock: the arc
    // runs from 40 to 140 degrees, centred on the top.
    p.drawArc(QRectF(b.left() + w * 0.12, b.top() + 3, w * 0.76, h * 0.5), 40 * 16, 100 * 16);
}

// Here the width decides: a rectangle 200 wide gives a board 188 wide and about 68 high, centred
// in the rectangle.
void PaintKeyboard(QPainter& p, const QRectF& r, const TTheme& t) {
    const qreal w = r.width() * 0.94;
    const qreal h = w * 0.36;
    const QRectF b(r.center().x() - w / 2, r.center().y() - h / 2, w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawRoundedRect(b.translated(3, 4), 6, 6);
    // Red under-glow around the frame.
    p.setPen(QPen(QColor(t.accent.red(), t.accent.green(), t.accent.blue(), 60), 5));
    p.setBrush(Qt::NoBrush);
    // The five-pixel pen reaches from 1.5 pixels inside the frame to 3.5 outside. The frame is
    // painted afterwards and hides the inner part.
    p.drawRoundedRect(b.adjusted(-1, -1, 1, 1), 7, 7);
    QLinearGradient frame(b.topLeft(), b.bottomLeft());
    frame.setColorAt(0, QColor(58, 60, 68));
    frame.setColorAt(1, QColor(20, 20, 24));
    p.setPen(QPen(QColor(90, 92, 100), 1));
    p.setBrush(frame);
    p.drawRoundedRect(b, 6, 6);
    const QRectF plate = b.adjusted(5, 5, -5, -5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 6, 8));
    p.drawRect(plate);
    // Keys: 6 rows, with wider keys where a real board has them.
    const int rows = 6;
    // Key widths in the table are in units of 1/22 of the plate; the gaps count as entries too.
    const qreal unit = plate.width() / 22.0;
    const qreal keyH = plate.height() / rows;
    const std::vector<std::vector<qreal>> layout = {
        {1, 0.5, 1, 1, 1, 1, 0.5, 1, 1, 1, 1, 0.5, 1, 1, 1, 1, 0.5, 1, 1, 1, 0.5, 1, 1},
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0.5, 1, 1, 1, 0.5, 1, 1, 1, 1},
        {1.5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1.5, 0.5, 1, 1, 1, 0.5, 1, 1, 1, 1},
        {1.75, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2.25, 4, 1, 1, 1, 1},
        {2.25, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2.75, 1.5, 1, 1.5, 1, 1, 1, 1},
        {1.25, 1.25, 1.25, 6.25, 1.25, 1.25, 1.25, 1.25, 0.5, 1, 1, 1, 0.5, 2, 1, 1}};
    for (int row = 0; row < rows; ++row) {
        qreal x = plate.left();
        for (qreal size : layout[row]) {
            // The inset of 0.6 on each side leaves 1.2 pixels between neighbouring keys.
            const QRectF key(x + 0.6, plate.top() + row * keyH + 0.6, size * unit - 1.2,
                             keyH - 1.2);
            // The position moves on before the test below, so a skipped entry still takes up its
            // width.
            x += size * unit;
            // A width of 0.5 marks a gap, and so does the 4 in the fourth row. Entries that end
            // past the plate are left out as well: the second row adds up to 23 units, so its last
            // entry is not drawn.
            if (size == 0.5 || (row == 3 && size == 4) || key.right() > plate.right()) {
                continue; // gaps between key blocks
            }
            QLinearGradient cap(key.topLeft(), key.bottomLeft());
            cap.setColorAt(0, QColor(52, 53, 60));
            cap.setColorAt(1, QColor(26, 26, 30));
            p.setBrush(cap);
            p.setPen(QPen(QColor(t.accent.red(), t.accent.green(), t.accent.blue(), 120), 0.8));
            p.drawRoundedRect(key, 1.2, 1.2);
        }
    }
}

QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An icon file whose images are PNG streams, one per size.
QByteArray Ico(const std::vector<QImage>& images) {
    QByteArray out;
    auto put16 = [&](uint16_t v) {
        out.append(char(v & 0xFF)).append(char(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.append(char((v >> (8 * i)) & 0xFF));
        }
    };
    // The pictures are encoded first because the directory, which comes before them in the file,
    // needs their sizes.
    std::vector<QByteArray> pngs;
    for (const QImage& image : images) {
        pngs.push_back(Png(image));
    }
    // The header holds a reserved zero, type 1 for icons and the number of images.
    put16(0);
    put16(1);
    put16(static_cast<uint16_t>(images.size()));
    // The first picture follows the 6-byte header and 16 bytes per directory entry: with five
    // images it starts at 86. The pictures must be appended in directory order, or the offsets
    // would point at the wrong ones.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const int side = images[i].width();
        // A side of 256 does not fit into one byte, and the format writes it as 0. The width
        // serves for both fields, so the images must be square.
        out.append(char(side >= 256 ? 0 : side)).append(char(side >= 256 ? 0 : side));
        out.append('\0').append('\0');
        // One colour plane and 32 bits per pixel.
        put16(1);
        put16(32);
        put32(static_cast<uint32_t>(pngs[i].size()));
        put32(offset);
        offset += static_cast<uint32_t>(pngs[i].size());
    }
    for (const QByteArray& png : pngs) {
        out += png;
    }
    return out;
}

// Measures are fractions of the side, so one drawing serves all icon sizes. The unplugged look
// swaps the accent colours for greys and adds a diagonal stroke.
QImage IconImage(const TTheme& t, int side, bool plugged) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = side;
    const QRectF tile(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
    QLinearGradient bg(tile.topLeft(), tile.bottomLeft());
    bg.setColorAt(0, QColor(44, 45, 52));
    bg.setColorAt(1, QColor(10, 10, 12));
    // The lower limit keeps the border visible on small icons: side 16 would give half a pixel and
    // gets 1, side 256 gets 8.
    p.setPen(QPen(plugged ? t.accent : QColor(90, 90, 96), std::max(1.0, s / 32)));
    p.setBrush(bg);
    p.drawRoundedRect(tile, s * 0.2, s * 0.2);
    const QColor top = plugged ? t.accent.lighter(115) : QColor(150, 150, 156);
    const QColor bottom = plugged ? t.accentDark : QColor(80, 80, 86);
    QPainterPath chevron;
    const qreal h = s * 0.56;
    const qreal y0 = s * 0.22;
    const qreal x0 = s * 0.2;
    chevron.moveTo(x0, y0);
    chevron.lineTo(x0 + h * 0.38, y0);
    chevron.lineTo(x0 + h * 0.72, y0 + h * 0.5);
    chevron.lineTo(x0 + h * 0.38, y0 + h);
    chevron.lineTo(x0, y0 + h);
    // This point is the notch on the left, which turns the shape into a chevron.
    chevron.lineTo(x0 + h * 0.34, y0 + h * 0.5);
    chevron.closeSubpath();
    // The gradient is vertical and fixed to the image, so both chevrons get the same shading at
    // the same height.
    QLinearGradient fill(QPointF(0, y0), QPointF(0, y0 + h));
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(chevron);
    // Shifted by 0.36 h, the notch of the second chevron lies at 0.70 h and the tip of the first
    // at 0.72 h, so the two just touch.
    p.drawPath(chevron.translated(h * 0.36, 0));
    if (!plugged) {
        p.setPen(QPen(QColor(230, 230, 235), std::max(1.5, s / 14), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.24, s * 0.8), QPointF(s * 0.8, s * 0.24));
    }
    return image;
}

} // namespace

bool WriteArrows(const TTheme& t, const QString& outDir) {
    const QSize horizontal(12, 22); // thumbs of horizontal bars: the up and down pictures
    const QSize vertical(22, 12);   // thumbs of vertical bars: the left and right pictures
    // The thumb depends on the size and not on the name, so up and down hold the same picture, and
    // so do left and right.
    const std::pair<const char*, QSize> arrows[] = {
        {"up", horizontal}, {"down", horizontal}, {"left", vertical}, {"right", vertical}};
    for (const auto& [name, size] : arrows) {
        for (const bool enabled : {true, false}) {
            // The disabled picture has the suffix "_dis", as in "scroll_arrow_up_dis.bmp", and the
            // enabled one has none.
            const QString file =
                QStringLiteral("%1/scroll_arrow_%2%3.bmp").arg(outDir, name, enabled ? "" : "_dis");
            if (!SaveFile(file, EncodeBmp24(Thumb(t, size, enabled)))) {
                return false;
            }
        }
    }
    return true;
}

bool WriteProfileManagementPictures(const TWindowSource& main, const TTheme& t,
                                    const QString& outDir) {
    const TElementSource* full = Find(main, "Profile Management-1");
    const TElementSource* button = Find(main, "Profile Management");
    if (!full || !button) {
        return true; // a layout without them needs no pictures
    }
    // The whole window is painted because the elements are placed in window coordinates. The
    // copies made from it below share its pixels until a painter changes them, so the background
    // stays clean for the next state.
    const QImage background = PaintBackground(main, t);
    const std::pair<const char*, TLook> states[] = {
        {"normal", TLook::Normal}, {"over", TLook::Over}, {"down", TLook::Down}};
    for (const auto& [state, look] : states) {
        // Without macro groups: one tall button.
        QImage single = background;
        {
            // Painters end with their blocks, before the pictures are cropped and encoded.
            QPainter p(&single);
            p.setRenderHint(QPainter::Antialiasing);
            PaintElement(p, *full, t, look);
        }
        // With macro groups: the shorter button and the three group buttons below it, every
        // one in the same state, as the state pictures hold them.
        QImage grouped = background;
        {
            QPainter p(&grouped);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            PaintElement(p, *button, t, look);
            for (const char* name : {"Macro Group1", "Macro Group2", "Macro Group3"}) {
                // A group button missing from the layout is left out, and the picture is still
                // written.
                if (const TElementSource* e = Find(main, name)) {
                    PaintElement(p, *e, t, look);
                }
            }
        }
        const QString n1 = QStringLiteral("%1/Main_Profile_Management-1_%2.bmp").arg(outDir, state);
        const QString n2 = QStringLiteral("%1/Main_Profile_Management_%2.bmp").arg(outDir, state);
        // Both pictures are cut to the tall button's rectangle, the grouped one too, so they have
        // the same size and can take the same place.
        if (!SaveFile(n1, EncodeBmp24(Crop(single, full->rect))) ||
            !SaveFile(n2, EncodeBmp24(Crop(grouped, full->rect)))) {
            return false;
        }
    }
    return true;
}

bool WriteDevicePictures(const TWindowSource& main, const TTheme& t, const QString& outDir) {
    const TElementSource* place = Find(main, "Device Image");
    if (!place) {
        return true;
    }
    const QImage background = PaintBackground(main, t);
    // The painting functions share one signature, so another device needs a file name and a
    // function in this table.
    const std::pair<const char*, void (*)(QPainter&, const QRectF&, const TTheme&)> devices[] = {
        {"PV21HK5_Image.bmp", PaintMouse}, {"QK408RB_Image.bmp", PaintKeyboard}};
    for (const auto& [file, paint] : devices) {
        QImage picture = background.copy(place->rect);
        {
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            // The copy has its own origin, so the device is painted from (0, 0) and not at the
            // element's place in the window.
            paint(p, QRectF(QPointF(0, 0), QSizeF(picture.size())), t);
        }
        if (!SaveFile(outDir + "/image/" + file, EncodeBmp24(picture))) {
            return false;
        }
    }
    return true;
}

bool WriteIcons(const TTheme& t, const QString& programDir) {
    for (const bool plugged : {true, false}) {
        std::vector<QImage> images;
        // The icon files hold these five sizes, from small to large.
        for (int side : {16, 24, 32, 48, 256}) {
            images.push_back(IconImage(t, side, plugged));
        }
        if (!SaveFile(programDir + (plugged ? "/Icon.ico" : "/IconUnplug.ico"), Ico(images))) {
            return false;
        }
    }
    return true;
}

bool WriteDesktopIcons(const TTheme& t, const QString& dir) {
    for (int side : {48, 128, 256}) {
        // Both %2 markers are filled by the one side value, which gives folders such as
        // "hicolor/48x48/apps".
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(dir).arg(side);
        // The image is saved straight to its path, which does not create folders, so the folder is
        // made first; mkpath also succeeds when it already exists.
        if (!QDir().mkpath(folder) ||
            !IconImage(t, side, true).save(folder + "/kavix-gaming-driver.png", "PNG")) {
            return false;
        }
    }
    return true;
}

} // namespace kavix::skingen
