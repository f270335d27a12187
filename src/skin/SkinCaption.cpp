/*
 * Draws and measures captions with Qt's painter and font metrics. DrawCaption, DrawHaloCaption and
 * MeasureCaption build their font through MakeSkinFont, so measured and painted sizes agree. Each
 * of them does nothing, or answers an empty box, when there is no GUI application. The drawing
 * calls report text that does not fit to one sink shared by the whole process.
 */
#include "skin/SkinCaption.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <utility>

namespace kavix {
namespace {

// Built from width and height because TSkinRect's right and bottom are exclusive, while QRect's
// own are the last pixel inside.
QRect ToQRect(const TSkinRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

QColor ToQColor(TSkinColor c) {
    return QColor(SkinRed(c), SkinGreen(c), SkinBlue(c));
}

void Prepare(QPainter& painter, const QFont& font) {
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font);
    painter.setBackgroundMode(Qt::TransparentMode);
}

// Created at first use, so it can be set from any static initialiser.
TCaptionOverflowSink& OverflowSink() {
    static TCaptionOverflowSink sink;
    return sink;
}

void CheckFits(const QString& text, const QRect& needed, const QRect& room) {
    if (OverflowSink() && (needed.width() > room.width() || needed.height() > room.height())) {
        OverflowSink()({text, needed.size(), room.size()});
    }
}

} // namespace

TCaptionOverflowSink SetCaptionOverflowSink(TCaptionOverflowSink sink) {
    // After the swap the parameter holds the former sink, which is what the caller gets back to
    // restore later.
    std::swap(OverflowSink(), sink);
    return sink;
}

bool CanDrawText() {
    // The cast gives null both without an application object and with a plain QCoreApplication.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

QFont MakeSkinFont(const QString& family, const TSkinFont& font) {
    QFont f(family);
    // Adding 36, half of 72, rounds to the nearest pixel: 9 points give 12, 11 give 15. The cap at
    // 1000 bounds large sizes before the multiplication, and the floor of 1 is there because Qt
    // refuses a pixel size of 0 or less.
    f.setPixelSize(std::max(1, (std::min(font.size, 1000) * 96 + 36) / 72));
    f.setBold(font.style & fsBold);
    f.setItalic(font.style & fsItalic);
    f.setUnderline(font.style & fsUnderline);
    f.setStrikeOut(font.style & fsStrikeOut);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void DrawCaption(QImage& work, const QString& family, const TSkinFont& font, const TSkinRect& rect,
                 const QString& text, TCaptionFormat format, const TSkinRect& clip) {
    if (text.isEmpty() || rect.IsEmpty() || clip.IsEmpty() || !CanDrawText() || work.isNull()) {
        return;
    }
    TSkinRect r = rect;
    int horizontal = Qt::AlignHCenter;
    if (format.alignment < 0) {
        r.left += 4;
        horizontal = Qt::AlignLeft;
    } else if (format.alignment > 0) {
        r.right -= 4;
        horizontal = Qt::AlignRight;
    }
    const QFont qfont = MakeSkinFont(family, font);
    QPainter painter(&work);
    Prepare(painter, qfont);
    painter.setClipRect(ToQRect(clip));
    painter.setPen(ToQColor(font.color));
    QRect box = ToQRect(r);
    if (!format.wordWrap) {
        const QFontMetrics metrics(qfont);
        const QString shown = metrics.elidedText(text, Qt::ElideRight, std::max(0, box.width()));
        if (shown != text) {
            // The height is passed as 0, so a single line is reported for its width only.
            CheckFits(text, QRect(0, 0, metrics.horizontalAdvance(text), 0), box);
        }
        painter.drawText(box, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        return;
    }
    const int flags = horizontal | Qt::AlignTop | Qt::TextWordWrap;
    const QRect needed = painter.boundingRect(box, flags, text);
    CheckFits(text, needed, box);
    // The flags align to the top, so the block is centred by moving the top edge. In a box 40
    // high, text of 20 starts 10 down; text of 50 in a box of 20 starts 15 above it, and the clip
    // trims both ends.
    box.setTop(box.top() + (box.height() - needed.height()) / 2);
    painter.drawText(box, flags, text);
}

void DrawHaloCaption(QImage& work, const QString& family, const TSkinFont& font, TSkinColor color,
                     const TSkinRect& rect, const QString& text) {
    if (text.isEmpty() || rect.IsEmpty() || !CanDrawText() || work.isNull()) {
        return;
    }
    const QFont qfont = MakeSkinFont(family, font);
    QPainter painter(&work);
    Prepare(painter, qfont);
    const QRect base = ToQRect(rect);
    painter.setClipRect(base);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    CheckFits(text, painter.boundingRect(base, flags, text), base);
    painter.setPen(ToQColor(SkinInvert(color)));
    // Four diagonal copies form the halo. They must come before the real text, which would
    // otherwise be covered, and the clip cuts them at the rectangle's edge.
    for (const QPoint offset : {QPoint(-1, -1), QPoint(-1, 1), QPoint(1, 1), QPoint(1, -1)}) {
        painter.drawText(base.translated(offset), flags, text);
    }
    painter.setPen(ToQColor(color));
    painter.drawText(base, flags, text);
}

TSkinRect MeasureCaption(const QString& family, const TSkinFont& font, const TSkinRect& rect,
                         const QString& text, bool wordWrap) {
    if (text.isEmpty() || !CanDrawText()) {
        return {};
    }
    const QFontMetrics metrics(MakeSkinFont(family, font));
    const QRect box(rect.left, rect.top, std::max(0, rect.Width()), std::max(0, rect.Height()));
    const QRect needed =
        wordWrap
            ? metrics.boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
            : metrics.boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    // Only the size is meaningful: the box sits at the rectangle's corner, not where the text is
    // drawn. A single line is measured uncut and may be wider than the rectangle, which
    // LayoutCaption checks for.
    return {rect.left, rect.top, rect.left + needed.width(), rect.top + needed.height()};
}

} // namespace kavix
