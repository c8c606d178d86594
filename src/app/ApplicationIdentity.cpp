#include "app/ApplicationIdentity.h"

#include "app/Version.h"

#include <QGuiApplication>

namespace mf {

QIcon applicationIcon()
{
    // PNG renderings of data/icons/<id>.svg: Qt reads PNG without plugins.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/marrowfane-%1.png").arg(size), QSize(size, size));
    return icon;
}

void applyApplicationIdentity(QGuiApplication &app)
{
    app.setWindowIcon(applicationIcon());
    QGuiApplication::setDesktopFileName(QLatin1String(DesktopId));
}

} // namespace mf
