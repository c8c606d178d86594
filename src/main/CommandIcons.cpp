/*
 * Paints the toolbar's pictures with QPainter when an icon is asked for, instead of loading them.
 * An icon carries an engine that knows just its glyph; QIcon hands the engine a size and a mode,
 * and painting and pixmap requests both end in the same routine. That routine returns a finished
 * pixmap from a short list, or sets up a painter scaled to a 16 by 16 grid and has the glyph drawn
 * on it. The window colour is read at each request, so outlines follow the palette.
 */
#include "main/CommandIcons.h"

#include "editor/ColourContrast.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace mf {

namespace {

// Each picture is drawn on a 16 by 16 grid, scaled to the size asked for.
class Pictures
{
public:
    // The painter is borrowed and must already be scaled to the grid. The background is only
    // compared against, never painted.
    Pictures(QPainter &p, const QColor &background) : m_p(p), m_background(background) {}

    // Pictures leave their own pen and brush behind in the painter, so each one sets both before
    // it fills a shape.
    void draw(CommandGlyph glyph)
    {
        switch (glyph) {
        case CommandGlyph::Open: openFolder(); break;
        case CommandGlyph::RunTidy: tick(); break;
        case CommandGlyph::Check: information(); break;
        case CommandGlyph::Save: disk(1.0); break;
        case CommandGlyph::SaveAs: diskAndPencil(); break;
        case CommandGlyph::Find: magnifier(); break;
        case CommandGlyph::Batch: folders(); break;
        case CommandGlyph::Browser: globe(); break;
        case CommandGlyph::Overflow: chevrons(false); break;
        case CommandGlyph::OverflowDown: chevrons(true); break;
        }
    }

private:
    // An outline that stands out from the window behind the picture (3:1, with
    // some to spare for the smoothing of a thin line).
    QPen edge(QColor dark, qreal width = 1.0) const
    {
        // The width is in grid units and grows with the picture: 1.0 is one pixel at 16 pixels and
        // two at 32. Only outlines adapt to the background; the fills keep their fixed colours.
        return QPen(readableOn(dark, m_background, 3.5), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    }

    // `at` is the top left corner of a shape 12 wide and 9 high. Callers pass halves, so that a
    // line one unit wide covers whole pixels at 16 by 16 instead of smearing over two.
    void folderShape(const QPointF &at, const QColor &fill, const QColor &dark)
    {
        QPainterPath back;
        back.moveTo(at + QPointF(0, 1));
        back.lineTo(at + QPointF(0, 9));
        back.lineTo(at + QPointF(12, 9));
        back.lineTo(at + QPointF(12, 2));
        back.lineTo(at + QPointF(6, 2));
        back.lineTo(at + QPointF(5, 0));
        back.lineTo(at + QPointF(1, 0));
        back.closeSubpath();
        m_p.setPen(edge(dark));
        m_p.setBrush(fill);
        m_p.drawPath(back);
        m_p.setPen(QPen(fill.lighter(125), 1));
        m_p.drawLine(at + QPointF(1, 3), at + QPointF(11, 3));
    }

    // The flap goes over the back and shares its lower edge: the back starts at 3.5 and is 9 high,
    // which gives the flap's 12.5.
    void openFolder()
    {
        const QColor dark(0x8a, 0x5a, 0x00);
        folderShape(QPointF(1.5, 3.5), QColor(0xc8, 0x90, 0x1e), dark);
        QPainterPath flap;
        flap.moveTo(4, 7.5);
        flap.lineTo(15.5, 7.5);
        flap.lineTo(13.5, 12.5);
        flap.lineTo(1.5, 12.5);
        flap.closeSubpath();
        m_p.setPen(edge(dark));
        m_p.setBrush(QColor(0xf3, 0xc4, 0x5a));
        m_p.drawPath(flap);
    }

    // The paler folder is drawn first, because the front one has to cover its lower left part.
    void folders()
    {
        const QColor dark(0x1f, 0x4a, 0x86);
        folderShape(QPointF(3.5, 1.5), QColor(0x9d, 0xbf, 0xea), dark);
        folderShape(QPointF(0.5, 5.5), QColor(0x4f, 0x8a, 0xd6), dark);
    }

    // The same line is drawn twice: 4.2 wide in the dark colour, then 2.2 wide in green, which
    // leaves a rim of (4.2 - 2.2) / 2 = 1 unit on each side.
    void tick()
    {
        const QPolygonF mark({QPointF(2.5, 8.5), QPointF(6.2, 12.5), QPointF(13.5, 3.5)});
        m_p.setBrush(Qt::NoBrush);
        m_p.setPen(edge(QColor(0x1d, 0x5e, 0x1d), 4.2));
        m_p.drawPolyline(mark);
        m_p.setPen(QPen(QColor(0x3c, 0xb0, 0x3c), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_p.drawPolyline(mark);
    }

    void information()
    {
        m_p.setPen(edge(QColor(0x10, 0x40, 0x90)));
        m_p.setBrush(QColor(0x30, 0x70, 0xd0));
        m_p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(Qt::white);
        m_p.drawEllipse(QRectF(7, 3.6, 2, 2));
        m_p.drawRoundedRect(QRectF(7.05, 6.6, 1.9, 6), 0.5, 0.5);
    }

    // Scaling is about the top left corner, so at 0.8 the right and lower edges move from 14.5 to
    // 11.6 and leave room there. The save and restore keep the scale from whatever is drawn next.
    void disk(qreal scale)
    {
        m_p.save();
        m_p.scale(scale, scale);
        m_p.setPen(edge(QColor(0x1e, 0x34, 0x5c)));
        m_p.setBrush(QColor(0x46, 0x6c, 0xa6));
        QPainterPath body;
        body.moveTo(1.5, 1.5);
        body.lineTo(12.5, 1.5);
        body.lineTo(14.5, 3.5);
        body.lineTo(14.5, 14.5);
        body.lineTo(1.5, 14.5);
        body.closeSubpath();
        m_p.drawPath(body);
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(QColor(0xdd, 0xe2, 0xea));
        m_p.drawRect(QRectF(4, 2, 7.5, 4.5));
        m_p.setBrush(QColor(0x1e, 0x34, 0x5c));
        m_p.drawRect(QRectF(8.8, 2.8, 1.7, 3));
        m_p.setBrush(Qt::white);
        m_p.drawRect(QRectF(3.5, 8.5, 9, 6));
        m_p.setPen(QPen(QColor(0x9a, 0xa6, 0xb8), 0.8));
        m_p.drawLine(QPointF(5, 10.5), QPointF(11, 10.5));
        m_p.drawLine(QPointF(5, 12.5), QPointF(11, 12.5));
        m_p.restore();
    }

    void diskAndPencil()
    {
        disk(0.8);
        const QLineF pencil(QPointF(14.5, 7.5), QPointF(8.5, 13.5));
        m_p.setPen(edge(QColor(0x7a, 0x45, 0x00), 4.2));
        m_p.drawLine(pencil);
        // The flat cap ends the wood exactly at the line's end; a round one would bulge out around
        // the tip. The tip's point (7.3, 14.7) lies on the pencil's axis, where x + y is 22
        // throughout.
        m_p.setPen(QPen(QColor(0xf0, 0xa8, 0x3c), 2.4, Qt::SolidLine, Qt::FlatCap));
        m_p.drawLine(pencil);
        QPainterPath tip;
        tip.moveTo(8.9, 11.7);
        tip.lineTo(10.3, 13.1);
        tip.lineTo(7.3, 14.7);
        tip.closeSubpath();
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(QColor(0x3a, 0x2a, 0x1a));
        m_p.drawPath(tip);
    }

    void magnifier()
    {
        const QColor dark(0x30, 0x30, 0x30);
        // The handle comes before the lens, which then hides the handle's round inner end.
        m_p.setPen(edge(dark, 3.0));
        m_p.drawLine(QPointF(10.2, 10.2), QPointF(14.3, 14.3));
        m_p.setPen(edge(dark, 1.6));
        m_p.setBrush(QColor(0xcf, 0xe6, 0xff));
        m_p.drawEllipse(QPointF(6.5, 6.5), 4.7, 4.7);
        m_p.setPen(QPen(Qt::white, 1.1, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this
        // runs from 100 to 170 degrees, a glint at the upper left.
        m_p.drawArc(QRectF(3.6, 3.6, 5.8, 5.8), 100 * 16, 70 * 16);
    }

    void globe()
    {
        const QRectF round(1.5, 1.5, 13, 13);
        m_p.setPen(edge(QColor(0x14, 0x44, 0x80)));
        m_p.setBrush(QColor(0x3d, 0x82, 0xd6));
        m_p.drawEllipse(round);
        QPainterPath inside;
        inside.addEllipse(round);
        m_p.save();
        // The default square caps would carry the middle lines past the rim; the clip cuts them
        // off at the circle.
        m_p.setClipPath(inside);
        m_p.setPen(QPen(QColor(0xd6, 0xe8, 0xff), 0.9));
        m_p.setBrush(Qt::NoBrush);
        m_p.drawEllipse(QRectF(5, 1.5, 6, 13));
        m_p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
        m_p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        m_p.drawLine(QPointF(2.5, 4.8), QPointF(13.5, 4.8));
        m_p.drawLine(QPointF(2.5, 11.2), QPointF(13.5, 11.2));
        m_p.restore();
    }

    void chevrons(bool down)
    {
        m_p.save();
        // Turning the picture takes a point (x, y) to (16 - y, x): the first chevron's tip at
        // (7.5, 8) lands on (8, 7.5), below its two ends. Without the shift the result would lie
        // left of the grid.
        if (down) {
            m_p.translate(16, 0);
            m_p.rotate(90);
        }
        m_p.setPen(edge(QColor(0x30, 0x30, 0x30), 1.3));
        m_p.setBrush(Qt::NoBrush);
        for (qreal x : {4.5, 8.5})
            m_p.drawPolyline(QPolygonF({QPointF(x, 5), QPointF(x + 3, 8), QPointF(x, 11)}));
        m_p.restore();
    }

    QPainter &m_p;
    QColor m_background;
};

class DrawnIconEngine : public QIconEngine
{
public:
    explicit DrawnIconEngine(CommandGlyph glyph) : m_glyph(glyph) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // `rect` is in the painter's units while the pixmap is made in device pixels: 16 by 16 at
        // a ratio of 1.5 asks for 24 by 24, so nothing is stretched when it is drawn.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `pixels`: the size in the screen's pixels, as QIcon asks for it.
    QPixmap scaledPixmap(const QSize &pixels, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // An empty size would give a null pixmap, on which no painter can begin.
        if (pixels.isEmpty())
            return {};
        const QColor background = QApplication::palette().color(QPalette::Window);
        // A new window colour makes a new key, so pictures drawn for the old one stop matching and
        // need no clearing. The on/off state is left out because it doesn't change the drawing.
        const Key key{pixels, mode, background.rgb()};
        for (const auto &[drawnKey, drawn] : m_drawn)
            if (drawnKey == key)
                return drawn;
        QPixmap pm(pixels);
        // A new pixmap's contents are undefined until filled.
        pm.fill(Qt::transparent);
        {
            // The block ends the painter before the pixmap is passed on or changed below.
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(pixels.width() / 16.0, pixels.height() / 16.0);
            Pictures(p, background).draw(m_glyph);
        }
        // Active and Selected look like Normal, though each mode is kept as an entry of its own.
        if (mode == QIcon::Disabled) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pm = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pm, &option);
        }
        // Set only after drawing: a painter opened on a pixmap with a ratio scales by it as well,
        // and the grid would be enlarged twice.
        pm.setDevicePixelRatio(scale);
        // A toolbar asks for one or two sizes and modes; a palette change for a few more.
        if (m_drawn.size() >= 8)
            m_drawn.removeFirst();
        // At most eight are kept, and the one drawn longest ago goes first, however recently it
        // was used.
        m_drawn.append({key, pm});
        return pm;
    }

    // The copy starts with an empty list and draws its pictures again when asked.
    QIconEngine *clone() const override { return new DrawnIconEngine(m_glyph); }
    QString key() const override { return QStringLiteral("marrowfane-drawn"); }

private:
    struct Key {
        QSize pixels;
        QIcon::Mode mode;
        QRgb background;
        bool operator==(const Key &) const = default;
    };
    CommandGlyph m_glyph;
    QList<std::pair<Key, QPixmap>> m_drawn;
};

} // namespace

// Nothing is drawn yet. The QIcon takes ownership of the engine.
QIcon drawnCommandIcon(CommandGlyph glyph)
{
    return QIcon(new DrawnIconEngine(glyph));
}

} // namespace mf
