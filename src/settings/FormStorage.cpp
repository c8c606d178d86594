#include "settings/FormStorage.h"

#include <QCoreApplication>

#include "editor/CodeEditor.h"
#include "settings/EditorPropertyApplier.h"
#include "settings/EditorPropertyStorage.h"
#include "settings/ScreenFit.h"
#include "settings/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWidget>

namespace mf {

namespace {

const QScreen *screenOf(const QWidget &window)
{
    const QScreen *screen = window.screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

QSize screenSize(const QScreen *screen)
{
    return screen ? screen->size() : QSize();
}

int pixelsPerInch(const QScreen *screen)
{
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

// A window cut to its screen is cut again once it is shown, so that its frame
// (title bar, borders) fits too: the window manager tells the frame's size
// only when the window is on the screen. Asks for a while, then gives up (a
// window without a frame never has one to fit).
class FrameFit : public QObject
{
public:
    FrameFit(QWidget &window, const QRect &screen) : QObject(&window), m_window(window), m_screen(screen)
    {
        m_poll.setInterval(50);
        connect(&m_poll, &QTimer::timeout, this, &FrameFit::fitOnceFramed);
        m_poll.start();
        QTimer::singleShot(5000, this, [this] { deleteLater(); });
    }

private:
    void fitOnceFramed()
    {
        const QWindow *handle = m_window.windowHandle();
        if (!m_window.isVisible() || !handle || handle->frameMargins().isNull())
            return;
        m_poll.stop();
        const QMargins frame = handle->frameMargins();
        const QRect framed = m_window.geometry().marginsAdded(frame);
        const QRect fitted = keepInsideScreen(framed, m_screen);
        if (fitted != framed && !(m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            m_window.setGeometry(fitted.marginsRemoved(frame));
        deleteLater();
    }

    QWidget &m_window;
    QRect m_screen;
    QTimer m_poll;
};

} // namespace

FormStorage::FormStorage(const QString &filePath, const QString &formPath, const QString &workFolder)
    : m_storage(filePath, workFolder), m_formPath(formPath)
{
}

void FormStorage::load()
{
    m_storage.load();
}

QString FormStorage::restore(QWidget &window, CodeEditor &editor)
{
    const RestoredPlacement placement = restorePlacement(window);
    // A placement value that is not an integer stops the restore there: the
    // editor keeps the properties the window gave it.
    if (!placement.error.isEmpty() || !placement.versionAccepted) {
        m_notRestored = EditorPropertyApplier::read(editor);
        return placement.error;
    }
    m_notRestored.reset();
    QStringList told;
    EditorProperties properties = EditorPropertyApplier::read(editor);
    const QStringList changed = EditorPropertyStorage(m_formPath, editor.objectName())
                                    .restore(m_storage, properties, EditorPropertyApplier::pixelsPerInch());
    EditorPropertyApplier::apply(editor, properties);
    if (!changed.isEmpty())
        told << QCoreApplication::translate("mf::FormStorage", "These settings in %1 are outside the values the editor can show and were changed:")
                    .arg(m_storage.filePath())
             << changed;
    return told.join(QLatin1Char('\n'));
}

RestoredPlacement FormStorage::restorePlacement(QWidget &window) const
{
    const QScreen *screen = screenOf(window);
    const RestoredPlacement placement = WindowPlacementStorage(m_formPath).restore(
        m_storage, screenSize(screen), pixelsPerInch(screen), 0, PlacementRect::fromRect(window.geometry()));
    if (placement.normalRect) {
        const QRect rect = placement.normalRect->toRect();
        if (rect.width() > 0 && rect.height() > 0) {
            QList<QRect> screens;
            for (const QScreen *s : QGuiApplication::screens())
                screens << s->availableGeometry();
            // Where the platform does not let windows place themselves
            // (Wayland), the move does nothing and the size still applies.
            const QRect fitted = fitOntoScreens(rect, screens);
            window.setGeometry(fitted);
            if (fitted.size() != rect.size())
                if (const QScreen *on = QGuiApplication::screenAt(fitted.center()))
                    new FrameFit(window, on->availableGeometry());
        }
    } else if (screen) {
        // Nothing stored: the built-in size and place, kept wholly on a small screen.
        window.setGeometry(keepInsideScreen(window.geometry(), screen->availableGeometry()));
    }
    if (placement.state) {
        Qt::WindowStates states = window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
        if (*placement.state == WindowShowState::Maximized)
            states |= Qt::WindowMaximized;
        else if (*placement.state == WindowShowState::Minimized)
            states |= Qt::WindowMinimized;
        window.setWindowState(states);
    }
    return placement;
}

void FormStorage::store(const QWidget &window, const CodeEditor &editor)
{
    storePlacement(window);
    const EditorProperties properties = EditorPropertyApplier::read(editor);
    if (m_notRestored && *m_notRestored == properties)
        return;
    EditorPropertyStorage(m_formPath, editor.objectName())
        .save(m_storage, properties, EditorPropertyApplier::pixelsPerInch());
}

void FormStorage::storePlacement(const QWidget &window)
{
    const QScreen *screen = screenOf(window);
    WindowPlacement placement;
    const Qt::WindowStates states = window.windowState();
    placement.showCmd = WindowPlacementStorage::showCmdOf(
        states & Qt::WindowMinimized                                ? WindowShowState::Minimized
        : states & (Qt::WindowMaximized | Qt::WindowFullScreen) ? WindowShowState::Maximized
                                                                    : WindowShowState::Normal);
    placement.flags = 0; // the platform keeps no placement flags
    placement.pixelsPerInch = pixelsPerInch(screen);
    // No icon position on this platform; the maximized position is known
    // only while the window is maximized.
    placement.minPosition = QPoint(-1, -1);
    placement.maxPosition = placement.showCmd == 3 ? window.geometry().topLeft() : QPoint(-1, -1);
    const bool normal = placement.showCmd == 1 || !window.normalGeometry().isValid();
    placement.normalRect = PlacementRect::fromRect(normal ? window.geometry() : window.normalGeometry());
    WindowPlacementStorage(m_formPath).save(m_storage, placement, screenSize(screen));
}

void FormStorage::write() const
{
    m_storage.save();
}

} // namespace mf
