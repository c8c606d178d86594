#include "app/ApplicationIdentity.h"

#include "app/Version.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace mf {

namespace {

// Gives the application its icon once the first window has been shown and
// painted: reading the icon's seven sizes cost a sixth of the start, and the
// window system only asks for it to show the window in the task bar.
class IconAfterFirstPaint : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window is painted as it is exposed: what is queued now comes after.
        if (event->type() == QEvent::Expose && !m_queued && watched->isWindowType()
            && static_cast<QWindow *>(watched)->isExposed()) {
            m_queued = true;
            QMetaObject::invokeMethod(this, [this] {
                QGuiApplication::setWindowIcon(applicationIcon());
                deleteLater();
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_queued = false;
};

} // namespace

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
    app.installEventFilter(new IconAfterFirstPaint(&app));
    QGuiApplication::setDesktopFileName(QLatin1String(DesktopId));
}

} // namespace mf
