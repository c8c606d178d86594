#include "main/ApplicationStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>

namespace mf {

namespace {

// "»" (or its upward turn for a vertical bar) in the palette's text colour.
class ChevronEngine : public QIconEngine
{
public:
    explicit ChevronEngine(bool vertical) : m_vertical(vertical) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const QPalette palette = QApplication::palette();
        QColor colour = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                      QPalette::ButtonText);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 16.0, rect.height() / 16.0);
        if (m_vertical) {
            painter->translate(16, 0);
            painter->rotate(90);
        }
        painter->setPen(QPen(colour, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        for (qreal x : {4.5, 8.5}) {
            QPainterPath arrow;
            arrow.moveTo(x, 5);
            arrow.lineTo(x + 3, 8);
            arrow.lineTo(x, 11);
            painter->drawPath(arrow);
        }
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    QIconEngine *clone() const override { return new ChevronEngine(m_vertical); }

private:
    bool m_vertical;
};

class ApplicationStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        if (icon == SP_ToolBarHorizontalExtensionButton)
            return QIcon(new ChevronEngine(false));
        if (icon == SP_ToolBarVerticalExtensionButton)
            return QIcon(new ChevronEngine(true));
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

} // namespace

void applyApplicationStyle()
{
    // The same style again, by name, under the proxy; a style that can't be
    // made by name is left alone.
    QStyle *base = QStyleFactory::create(QApplication::style()->name());
    if (base)
        QApplication::setStyle(new ApplicationStyle(base));
}

} // namespace mf
