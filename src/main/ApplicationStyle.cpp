#include "main/ApplicationStyle.h"

#include "main/CommandIcons.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace mf {

namespace {

class ApplicationStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        if (icon == SP_ToolBarHorizontalExtensionButton)
            return drawnCommandIcon(CommandGlyph::Overflow);
        if (icon == SP_ToolBarVerticalExtensionButton)
            return drawnCommandIcon(CommandGlyph::OverflowDown);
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
