/*
 * Paints the message pictures with QPainter and keeps each finished pixmap in a cache shared by
 * all callers. icon() asks pixmap() for a picture on the palette's base colour, and pixmap() calls
 * draw() only when the cache has no entry for that kind and background. Both entry points first
 * turn an information message into the error summary kind, because the range check after it would
 * otherwise decide on the unmapped number.
 */
#include "tidy/MessageIcons.h"

#include "tidy/TidyMessage.h"

#include "editor/ColourContrast.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QPainterPath>

namespace mf {

namespace {

// The outlines are dark; on a dark background they are lightened until the
// shape stands out from it as a picture should (3:1, with some to spare for
// the smoothing of a one-pixel line).
QColor outline(const QColor &colour, const QColor &background)
{
    return readableOn(colour, background, 3.5);
}

QPixmap draw(int kind, const QColor &background)
{
    QPixmap pm(16, 16);
    // A new QPixmap has undefined pixels, so without this fill the area around the shape would
    // show whatever was in memory.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setBold(true);
    // The size is in pixels, not points, so the sign fits the 16-pixel picture whatever the
    // screen's resolution.
    font.setPixelSize(11);
    p.setFont(font);
    switch (kind) {
    case mkWarning: {
        QPainterPath tri;
        tri.moveTo(8, 1);
        tri.lineTo(15, 14.5);
        tri.lineTo(1, 14.5);
        tri.closeSubpath();
        p.setPen(QPen(outline(QColor(0x9a, 0x6a, 0x00), background), 1));
        p.setBrush(QColor(0xff, 0xcc, 0x00));
        p.drawPath(tri);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 3, 16, 12), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    case mkOk: {
        p.setPen(QPen(outline(QColor(0x60, 0x60, 0x60), background), 1));
        p.setBrush(Qt::white);
        // Half coordinates centre the one-pixel pen on a pixel: the left edge at 2.5 covers
        // exactly 2 to 3 and is not smeared over two columns by the antialiasing.
        p.drawRect(QRectF(2.5, 0.5, 10, 14));
        p.setPen(QPen(QColor(0x00, 0x99, 0x00), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 11), QPointF(13.5, 3.5)}));
        break;
    }
    case mkError: {
        p.setPen(QPen(outline(QColor(0x99, 0x00, 0x00), background), 1));
        p.setBrush(QColor(0xdd, 0x11, 0x11));
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    }
    case mkErrorSummary: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(0.5, 0.5, 15, 11.5), 4, 4);
        bubble.moveTo(4, 11);
        bubble.lineTo(3, 15.5);
        bubble.lineTo(8, 11);
        p.setPen(QPen(outline(QColor(0x10, 0x40, 0x90), background), 1));
        p.setBrush(QColor(0x30, 0x70, 0xd0));
        // The tail overlaps the rounded box between y = 11 and 12. simplified() merges the two
        // into one outline; otherwise the pen would draw a line across the joint and the overlap
        // would stay unfilled.
        p.drawPath(bubble.simplified());
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("i"));
        break;
    }
    default:
        break;
    }
    return pm;
}

} // namespace

QPixmap MessageIcons::pixmap(int kind, const QColor &background)
{
    if (kind == mkInfo)
        kind = mkErrorSummary; // the same information bubble
    if (kind < 0 || kind > 3)
        return {};
    // Drawn once per kind and background.
    static QHash<QPair<int, QRgb>, QPixmap> drawn;
    // rgb() leaves the alpha out, so backgrounds that differ in transparency alone share a
    // picture.
    const QPair<int, QRgb> key(kind, background.rgb());
    auto found = drawn.constFind(key);
    if (found == drawn.constEnd())
        found = drawn.insert(key, draw(kind, background));
    return *found;
}

QIcon MessageIcons::icon(int kind)
{
    if (kind == mkInfo)
        kind = mkErrorSummary;
    if (kind < 0 || kind > 3)
        return {};
    // The palette is read at each call, so after a change of colours the key differs and a
    // matching picture is drawn.
    return QIcon(pixmap(kind, QGuiApplication::palette().color(QPalette::Base)));
}

} // namespace mf
