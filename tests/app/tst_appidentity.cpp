/*
 * Checks that the application icon can be drawn at seven sizes from 16 to 256 pixels, and that one
 * call on the running QApplication gives its windows that icon and sets the desktop file name.
 */
#include "app/ApplicationIdentity.h"
#include "app/Version.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

class TestAppIdentity : public QObject
{
    Q_OBJECT
private slots:
    void iconHasEverySize()
    {
        const QIcon icon = mf::applicationIcon();
        QVERIFY(!icon.isNull());
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            const QPixmap pixmap = icon.pixmap(size, size);
            QCOMPARE(pixmap.size(), QSize(size, size));
            // Drawn, not blank: the page's outline is dark, its middle light.
            const QImage image = pixmap.toImage();
            // Only the centre pixel's alpha is compared, at (8, 8) for size 16; the message names
            // the size that failed.
            QVERIFY2(qAlpha(image.pixel(size / 2, size / 2)) == 255, qPrintable(QString::number(size)));
        }
    }

    void everyWindowGetsTheIconAndTheDesktopId()
    {
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        QVERIFY(app);
        mf::applyApplicationIdentity(*app);
        QMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Given once the first window is painted; a window shown later has it at once.
        QTRY_COMPARE(window.windowIcon().pixmap(32, 32).toImage(),
                     mf::applicationIcon().pixmap(32, 32).toImage());
        // Never shown, so its icon can only be the application-wide one that a window without its
        // own falls back to.
        QMainWindow later;
        QCOMPARE(later.windowIcon().pixmap(32, 32).toImage(), mf::applicationIcon().pixmap(32, 32).toImage());
        QCOMPARE(QGuiApplication::desktopFileName(), QLatin1String(mf::DesktopId));
    }
};

QTEST_MAIN(TestAppIdentity)
#include "tst_appidentity.moc"
