/*
 * Turns one window's JSON source into the files of a skin and then loads those files again to
 * render a preview. ReadWindowSource fills a TWindowSource; GenerateWindow paints the background
 * once, lays the elements over a copy for each state, and writes the pictures before the
 * description that names them. RenderPreview reads that description from disk, so it must run
 * after GenerateWindow has succeeded for the same source and folder. The element list ties the
 * steps together: its order sets both the painting order and the button numbers, and its names are
 * the keys used to style the loaded skin.
 */
#include "WindowGen.h"

#include "KeyboardPicture.h"
#include "MousePictures.h"
#include "skin/BmpCodec.h"
#include "skin/SkinInspect.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QRadialGradient>
#include <QSaveFile>

namespace kavix::skingen {
namespace {

// Anything but a four-number array, including a missing key, gives a null rectangle, which the
// element check in ReadWindowSource then rejects as empty.
QRect ReadRect(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    return a.size() == 4 ? QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()) : QRect();
}

// Only red, green and blue are passed on; the alpha of the colour is dropped.
TSkinColor ToSkin(const QColor& c) {
    return SkinRgb(c.red(), c.green(), c.blue());
}

// Both the saved files and the entries in the description get their names here, so the two cannot
// drift apart. The prefix "main" with the state "over" gives "main_over.bmp".
QString PictureName(const TWindowSource& s, const char* state) {
    return s.pictures + "_" + state + ".bmp";
}

} // namespace

// Creates the parent folders first, so names with a subfolder work too.
bool SaveFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The result of write needs no check here: QSaveFile remembers a failed write and commit then
    // returns false, leaving an existing file at that path untouched.
    file.write(bytes);
    return file.commit();
}

// Returns nothing and fills `error` on the first problem, so `error` must not be null. Optional
// keys fall back to defaults.
std::optional<TWindowSource> ReadWindowSource(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": cannot be read";
        return std::nullopt;
    }
    QJsonParseError parse{};
    // A document that is valid JSON but not an object becomes an empty object here and is turned
    // down by the check for required keys below.
    const QJsonObject j = QJsonDocument::fromJson(file.readAll(), &parse).object();
    if (parse.error != QJsonParseError::NoError) {
        *error = path + ": " + parse.errorString() + " at " + QString::number(parse.offset);
        return std::nullopt;
    }
    TWindowSource s;
    s.file = j.value("file").toString();
    s.pictures = j.value("pictures").toString();
    // A missing or short array reads as zeros, and a size with a zero side counts as empty, so it
    // is rejected below.
    const QJsonArray size = j.value("size").toArray();
    s.size = QSize(size.at(0).toInt(), size.at(1).toInt());
    s.corner = j.value("corner").toInt();
    s.background = j.value("background").toString("window");
    s.decor = j.value("decor").toArray();
    if (s.file.isEmpty() || s.pictures.isEmpty() || s.size.isEmpty()) {
        *error = path + ": needs file, pictures and size";
        return std::nullopt;
    }
    for (const QJsonValue& v : j.value("elements").toArray()) {
        const QJsonObject o = v.toObject();
        TElementSource e;
        e.name = o.value("name").toString();
        e.rect = ReadRect(o.value("rect"));
        // The optional stays unset without the key, because painting and the description both
        // treat "no caption rectangle" differently from having one.
        if (o.contains("text")) {
            e.text = ReadRect(o.value("text"));
        }
        const QJsonArray slant = o.value("slant").toArray();
        e.slant = QPoint(slant.at(0).toInt(), slant.at(1).toInt());
        e.look = o.value("look").toString("button");
        e.role = o.value("role").toString();
        e.glyph = o.value("glyph").toString();
        e.icon = o.value("icon").toString();
        e.label = o.value("label").toString();
        e.caption = o.value("caption").toString();
        e.size = o.value("size").toInt(8);
        e.align = o.value("align").toInt(-1);
        e.wrap = o.value("wrap").toBool();
        e.accent = o.value("accent").toBool();
        const QJsonValue color = o.value("color");
        // The key has two forms: an array of red, green and blue sets the swatch, while a string
        // names the caption colour. With an array, `color` stays empty and the preview uses its
        // white fallback.
        if (color.isArray()) {
            const QJsonArray c = color.toArray();
            e.swatch = QColor(c.at(0).toInt(), c.at(1).toInt(), c.at(2).toInt());
        } else {
            e.color = color.toString("white");
        }
        // Hover and pressed default to the normal caption colour, so `color` has to be read before
        // them.
        e.hover = o.value("hover").toString(e.color);
        e.pressed = o.value("pressed").toString(e.color);
        e.min = o.value("min").toInt();
        e.max = o.value("max").toInt();
        e.reverse = o.value("reverse").toBool();
        e.preview = o.value("preview").toObject();
        // One bad element rejects the whole window, so no skin is written with a gap in its button
        // list.
        if (e.name.isEmpty() || e.rect.isEmpty()) {
            *error = path + ": element without name or rectangle";
            return std::nullopt;
        }
        s.elements.push_back(e);
    }
    return s;
}

// Decorations are painted in the order of the source, later ones over earlier ones, and an unknown
// type paints nothing. The result is also the complete "hide" picture.
QImage PaintBackground(const TWindowSource& s, const TTheme& t) {
    QImage image(s.size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF all(QPointF(0, 0), QSizeF(s.size));
    if (s.background == "page") {
        t.Page(p, all);
    } else {
        t.Window(p, all);
    }
    for (const QJsonValue& v : s.decor) {
        const QJsonObject d = v.toObject();
        const QRectF r = ReadRect(d.value("rect"));
        const QString type = d.value("type").toString();
        if (type == "panel") {
            t.Panel(p, r);
        } else if (type == "header") {
            t.Header(p, r);
        } else if (type == "footer") {
            t.Footer(p, r);
        } else if (type == "well") {
            t.Well(p, r);
        } else if (type == "line") {
            t.Separator(p, r);
        } else if (type == "stage") {
            t.Stage(p, r);
        } else if (type == "logo") {
            t.Logo(p, r);
        } else if (type == "mouse") {
            PaintMouseDrawing(p, r, t);
        } else if (type == "keyboard") {
            PaintKeyboardDrawing(p, r, t);
        } else if (type == "lead") {
            // A thin line from a place on a "mouse" decoration to the control that sets it.
            const QJsonArray at = d.value("at").toArray();
            const QJsonArray to = d.value("to").toArray();
            // The start is given in the drawing's own u and v, so "mouse" must repeat the
            // rectangle of the mouse decoration for the line to meet it. The end is in window
            // pixels.
            const QPointF from = MouseDrawingPoint(ReadRect(d.value("mouse")), at.at(0).toDouble(),
                                                   at.at(1).toDouble());
            const QPointF end(to.at(0).toDouble(), to.at(1).toDouble());
            p.setPen(QPen(t.edgeLight, 1));
            p.drawLine(from, end);
            p.setPen(Qt::NoPen);
            p.setBrush(t.accent);
            p.drawEllipse(from, 2.5, 2.5);
            p.drawEllipse(end, 2, 2);
        } else if (type == "ticks") {
            // One tick below each position of a track bar, centred under its thumb.
            const int count = std::max(2, d.value("count").toInt(2));
            // The count is at least 2 because the spacing below divides by count - 1.
            const qreal thumb = d.value("thumb").toDouble(12);
            p.setPen(QPen(t.edgeLight, 1));
            // The thumb's centre travels the width less one thumb. With left 100, width 132, thumb
            // 12 and 7 ticks, the first is at 106.5, the last at 226.5, and the step is 20. The
            // added half puts a one-pixel line on a pixel's centre, so antialiasing does not smear
            // it over two columns.
            for (int i = 0; i < count; ++i) {
                const qreal x =
                    std::floor(r.left() + thumb / 2 + i * (r.width() - thumb) / (count - 1)) + 0.5;
                // Full-height ticks mark both ends and, for an odd count, the middle: 5 ticks give
                // 0, 2 and 4, while 4 ticks give only 0 and 3.
                const bool major = i == 0 || i == count - 1 || (count % 2 == 1 && i == count / 2);
                p.drawLine(QPointF(x, r.top()),
                           QPointF(x, r.top() + (major ? r.height() : r.height() * 0.6)));
            }
        } else if (type == "glow") {
            // The radius is half the shorter side, so the glow has faded to fully transparent
            // where it reaches the nearest edges and the filled rectangle shows no border.
            QRadialGradient glow(r.center(), std::min(r.width(), r.height()) / 2);
            glow.setColorAt(0, QColor(t.accent.red(), t.accent.green(), t.accent.blue(), 60));
            glow.setColorAt(0.6, QColor(t.accent.red(), t.accent.green(), t.accent.blue(), 14));
            glow.setColorAt(1, QColor(0, 0, 0, 0));
            p.fillRect(r, glow);
        } else if (type == "icon") {
            t.Icon(p, r, d.value("icon").toString(),
                   t.Named(d.value("color").toString("silver"), t.silver));
        } else if (type == "label") {
            t.Label(p, r, d.value("text").toString(), d.value("size").toInt(9),
                    t.Named(d.value("color").toString("silver"), t.silver),
                    d.value("align").toInt(0));
        }
    }
    if (s.corner > 0) {
        // A thin rim along the rounded outline, inside the shape the Mask cuts.
        p.setPen(QPen(t.edge, 1));
        // A decoration may leave its brush set, as "lead" does with the accent colour; without
        // this reset the rounded rectangle would be filled and cover the picture.
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the one-pixel pen wholly inside the image.
        p.drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), s.corner, s.corner);
    }
    return image;
}

// Paints the look first and then, for looks that have not drawn it themselves, the label. Captions
// are not painted here; RenderPreview hands them to the loaded skin. The looks "text" and "marker"
// have no shape of their own.
void PaintElement(QPainter& p, const TElementSource& e, const TTheme& t, TLook look) {
    const QRectF r = e.rect;
    if (e.look == "button") {
        t.Button(p, r, look, e.accent);
        // The glyph keeps its normal look when the button is hovered or pressed, so there only the
        // button beneath it changes.
        if (!e.glyph.isEmpty()) {
            // A button that shows a mark instead of a text.
            t.Glyph(p, r, e.glyph, look == TLook::Disable ? look : TLook::Normal);
        }
    } else if (e.look == "flat") {
        t.Flat(p, r, look, e.align);
    } else if (e.look == "dropdown") {
        t.Dropdown(p, r, look);
    } else if (e.look == "tab") {
        // Only the horizontal slant matters for painting; the description receives both values.
        t.Tab(p, r, e.slant.x(), look);
    } else if (e.look == "glyph") {
        t.Glyph(p, r, e.glyph, look);
    } else if (e.look == "radio" || e.look == "check") {
        // With a label, or a caption rectangle for the program's text, the mark sits in a
        // square at the left and the text follows it.
        const QRectF mark =
            e.label.isEmpty() && !e.text ? r : QRectF(r.topLeft(), QSizeF(r.height(), r.height()));
        if (e.look == "radio") {
            t.Radio(p, mark, look);
        } else {
            t.Check(p, mark, look);
        }
        // The text starts 4 pixels after the mark. In a 100x16 element the mark is 16x16 and the
        // label gets the 80 pixels from x offset 20.
        if (!e.label.isEmpty()) {
            t.Label(p, r.adjusted(mark.width() + 4, 0, 0, 0), e.label, e.size, t.LabelColor(look),
                    -1);
        }
        // Leaving here keeps the shared label code at the end from drawing the text a second time
        // across the mark.
        return;
    } else if (e.look == "badge") {
        t.Badge(p, r, e.label, look);
        return;
    } else if (e.look == "field") {
        t.Field(p, r);
    } else if (e.look == "track") {
        // The groove is filled only in the Down picture, and an element taller than it is wide is
        // drawn as vertical.
        t.Groove(p, r, look == TLook::Down, r.width() < r.height());
    } else if (e.look == "progress") {
        // A progress bar takes its fill from the Over picture above its threshold and from the
        // Down picture below it.
        t.Groove(p, r, look == TLook::Down || look == TLook::Over, r.width() < r.height());
    } else if (e.look == "swatch") {
        t.Swatch(p, r, look);
    } else if (e.look == "cell") {
        // A standard colour painted into every state picture: the window reads it back from
        // the Normal picture, so the Normal one carries the colour exactly.
        t.Swatch(p, r, look);
        QColor fill = e.swatch;
        // Dividing the sum by three rather than two darkens the colour as well as mixing it with
        // the groove: with the default groove red of 8, a red of 255 becomes (255 + 8) / 3 = 87.
        if (look == TLook::Disable) {
            fill = QColor((fill.red() + t.groove.red()) / 3, (fill.green() + t.groove.green()) / 3,
                          (fill.blue() + t.groove.blue()) / 3);
        }
        // The 4-pixel margin leaves the swatch's frame visible. Whole-pixel edges keep
        // antialiasing from blending the colour at the border.
        p.fillRect(e.rect.adjusted(4, 4, -4, -4), fill);
    } else if (e.look == "device") {
        t.Device(p, r, e.icon, e.label, look);
    }
    if (!e.label.isEmpty() && e.look != "device") {
        const QColor color = look == TLook::Disable  ? t.disabled
                             : look == TLook::Normal ? t.silver
                                                     : t.white;
        // Beside a caption rectangle the label keeps to the part of the element left of it.
        const QRectF place =
            e.text && e.look == "button"
                ? QRectF(r.left(), r.top(), std::max(0.0, e.text->left() - r.left()), r.height())
                : r;
        // The source's size counts only for buttons, and only below 8: size 7 is drawn at 7, while
        // 8, the default, or 12 is drawn at 10. For a button at x 100 with its caption rectangle
        // at 180, the label is confined to the first 80 pixels.
        t.Label(p, place, e.label, e.look == "button" && e.size < 8 ? e.size : 10, color);
    }
}

// Stops at the first file that cannot be written and names it in `error`, which must not be null.
// Files already written stay in place.
bool GenerateWindow(const TWindowSource& s, const TTheme& t, const QString& outDir,
                    QString* error) {
    const QImage background = PaintBackground(s, t);
    // "hide" has no look, so it is saved as the bare background, with no elements painted.
    const std::pair<const char*, std::optional<TLook>> states[] = {{"normal", TLook::Normal},
                                                                   {"over", TLook::Over},
                                                                   {"down", TLook::Down},
                                                                   {"disable", TLook::Disable},
                                                                   {"hide", std::nullopt}};
    for (const auto& [name, look] : states) {
        QImage picture = background;
        if (look) {
            // The painter lives only in this block, so it has finished with the picture before the
            // picture is encoded.
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            for (const TElementSource& e : s.elements) {
                // Elements that start hidden and share their place with another one are
                // painted by the pictures the window loads for that place.
                if (e.role != "hidden") {
                    PaintElement(p, e, t, *look);
                }
            }
        }
        if (!SaveFile(outDir + "/" + PictureName(s, name), EncodeBmp24(picture))) {
            *error = "cannot write " + PictureName(s, name);
            return false;
        }
    }
    // The keys up to "Mask" belong to [SCREEN], so they must all be added before the [BUTTONPOS]
    // heading.
    QByteArray ini = "; Generated from skins-src/" + s.pictures.toUtf8() +
                     " sources by kavix-skin-gen; edit the sources, not this file.\n[SCREEN]\n";
    ini += "Normal=" + PictureName(s, "normal").toUtf8() + "\n";
    ini += "Over=" + PictureName(s, "over").toUtf8() + "\n";
    ini += "Down=" + PictureName(s, "down").toUtf8() + "\n";
    ini += "Disable=" + PictureName(s, "disable").toUtf8() + "\n";
    ini += "Hide=" + PictureName(s, "hide").toUtf8() + "\n";
    // Black marks the window's shape and white the cut corners. Antialiasing stays off because
    // grey edge pixels would not match the exact white that the preview's mask loader is given.
    if (s.corner > 0) {
        QImage mask(s.size, QImage::Format_RGB32);
        mask.fill(Qt::white);
        QPainter p(&mask);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(s.size)), s.corner, s.corner);
        // Unlike the state pictures, the mask is encoded in the painter's own scope, so painting
        // has to be ended explicitly first.
        p.end();
        if (!SaveFile(outDir + "/" + PictureName(s, "mask"), EncodeBmp24(mask))) {
            *error = "cannot write the mask";
            return false;
        }
        ini += "Mask=" + PictureName(s, "mask").toUtf8() + "\n";
    }
    ini += "[BUTTONPOS]\n";
    // Numbers start at 1 and follow the source order. Elements with the role "hidden" are listed
    // too, although the state pictures leave them out.
    int n = 0;
    for (const TElementSource& e : s.elements) {
        QString line = QStringLiteral("%1,%2,%3,%4,%5")
                           .arg(e.name)
                           .arg(e.rect.x())
                           .arg(e.rect.y())
                           .arg(e.rect.width())
                           .arg(e.rect.height());
        // A line has five fields, nine with a caption rectangle or seven with a slant. The caption
        // rectangle wins, so an element that has both is written without its slant.
        if (e.text) {
            line += QStringLiteral(",%1,%2,%3,%4")
                        .arg(e.text->x())
                        .arg(e.text->y())
                        .arg(e.text->width())
                        .arg(e.text->height());
        } else if (!e.slant.isNull()) {
            line += QStringLiteral(",%1,%2").arg(e.slant.x()).arg(e.slant.y());
        }
        ini += "Button" + QByteArray::number(++n) + "=" + line.toUtf8() + "\n";
    }
    if (!SaveFile(outDir + "/" + s.file, ini)) {
        *error = "cannot write " + s.file;
        return false;
    }
    return true;
}

// Returns a null image if the skin cannot be loaded. Problems are appended, so one list can
// collect them across several windows.
QImage RenderPreview(const TWindowSource& s, const TTheme& t, const QString& skinDir,
                     QStringList* problems) {
    auto skin = LoadSkinFile(skinDir + "/" + s.file);
    if (!skin) {
        problems->append(s.file + ": the generated skin does not load");
        return {};
    }
    skin->SetFont(t.fontFamily, 1, false);
    for (const TElementSource& e : s.elements) {
        if (!e.caption.isEmpty()) {
            const bool textOnly = e.role == "text";
            skin->SetCaptionStyle(e.name, e.caption, e.align, e.size, fsBold,
                                  ToSkin(t.Named(e.color, t.white)),
                                  ToSkin(t.Named(e.hover, t.white)),
                                  ToSkin(t.Named(e.pressed, t.white)), e.wrap, textOnly);
            // Does the caption fit as the program draws it?
            const TSkinButton* b = skin->FindButton(e.name);
            // The measured rectangle comes from the loaded skin, not from `e.text`, which may be
            // unset.
            const TSkinRect& tr = b->textRect;
            const QFontMetrics m(t.Font(e.size));
            // A caption that is not centred loses 4 pixels of room: a rectangle 100 wide leaves 96
            // for the text.
            const int inset = e.align == 0 ? 0 : 4;
            const int width = tr.Width() - inset;
            if (e.wrap) {
                // The height of 10000 is practically unlimited, so the result tells how tall the
                // wrapped text becomes. The width is compared as well because word wrapping cannot
                // break a single word that is too long.
                const QRect need =
                    m.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, e.caption);
                if (need.height() > tr.Height() || need.width() > width) {
                    problems->append(QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
                                         .arg(e.name, e.caption)
                                         .arg(need.width())
                                         .arg(need.height())
                                         .arg(width)
                                         .arg(tr.Height()));
                }
            } else if (m.horizontalAdvance(e.caption) > width || m.height() > tr.Height()) {
                problems->append(QStringLiteral("%1: \"%2\" needs %3 pixels, has %4")
                                     .arg(e.name, e.caption)
                                     .arg(m.horizontalAdvance(e.caption))
                                     .arg(width));
            }
        }
        if (e.role == "tab") {
            skin->SetCheckGroup(e.name, 0);
            skin->SetDrawHidden(e.name, true);
        } else if (e.role.startsWith("radio")) {
            // The group number follows the word "radio": "radio3" joins group 3, and plain "radio"
            // reads as 0, the number the tabs use.
            skin->SetCheckGroup(e.name, e.role.mid(5).toInt());
        } else if (e.role == "check") {
            skin->SetCheckGroup(e.name, -1);
        } else if (e.role == "swatch") {
            // As the page does: a radio group first, then the swatch kind on top of it.
            skin->SetCheckGroup(e.name, 1);
            skin->SetColorSwatch(e.name, false);
            skin->SetColor(e.name, ToSkin(e.swatch), 255, false);
        } else if (e.role == "track") {
            // The track bar starts at its minimum unless the preview object gives a value.
            skin->MakeTrackBar(e.name, e.min, e.max, e.preview.value("value").toInt(e.min),
                               e.reverse);
        } else if (e.role == "hidden") {
            // Hidden here just as it is left out of the state pictures, so the element sharing its
            // place stays visible.
            skin->FindButton(e.name)->visible = false;
        }
        if (e.look == "marker") {
            skin->FindButton(e.name)->visible = false;
        }
        // The preview's own states are applied after the role's set-up and change only this image,
        // not the written skin.
        if (e.preview.value("down").toBool()) {
            skin->FindButton(e.name)->down = true;
        }
        if (e.preview.value("disabled").toBool()) {
            skin->FindButton(e.name)->enabled = false;
        }
    }
    // Several button fields were set directly above, so everything is drawn again once all
    // elements are styled.
    skin->RedrawAll();
    // The skin is destroyed on return, so the caller gets a copy of its own instead of a view of
    // the skin's surface.
    return skin->Surface().work.copy();
}

} // namespace kavix::skingen
