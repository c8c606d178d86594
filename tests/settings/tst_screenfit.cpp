// A restored window rectangle is moved onto a screen only when it is off all of them.
#include "settings/ScreenFit.h"

#include <QTest>

using namespace mf;

class TstScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void fit_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("expected");
        const QRect r(0, 0, 400, 300);
        QTest::newRow("inside the first screen") << r.translated(100, 100) << r.translated(100, 100);
        QTest::newRow("partly on the second screen") << r.translated(1800, 50) << r.translated(1800, 50);
        QTest::newRow("only a sliver shows: onto the screen it shows most on") << r.translated(1900, -290) << r.translated(1920, 0);
        QTest::newRow("far right: onto the second screen") << r.translated(9000, 500) << r.translated(2800, 500);
        QTest::newRow("far left above: onto the first screen") << r.translated(-5000, -5000) << r;
        QTest::newRow("below the gap: nearest is the first") << r.translated(200, 2000) << r.translated(200, 780);
        QTest::newRow("larger than the screen: cut to it") << QRect(5000, 0, 3000, 3000) << QRect(1920, 0, 1280, 1024);
    }

    void fit()
    {
        QFETCH(QRect, rect);
        QFETCH(QRect, expected);
        // A 1920x1080 screen and a 1280x1024 one to its right.
        const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        QCOMPARE(fitOntoScreens(rect, screens), expected);
    }

    // The first-run rectangle must be wholly visible, not just partly.
    void keepInside_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("expected");
        const QRect firstRun(369, 55, 676, 651);
        QTest::newRow("large screen: unchanged") << QRect(0, 0, 1920, 1080) << firstRun;
        QTest::newRow("1024x768: moved left") << QRect(0, 0, 1024, 768) << QRect(348, 55, 676, 651);
        QTest::newRow("800x600: moved and cut") << QRect(0, 0, 800, 600) << QRect(124, 0, 676, 600);
        QTest::newRow("panel on top: below it") << QRect(0, 60, 1280, 964) << QRect(369, 60, 676, 651);
    }

    void keepInside()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, expected);
        QCOMPARE(keepInsideScreen(QRect(369, 55, 676, 651), screen), expected);
    }

    void noScreensLeavesItAlone()
    {
        QCOMPARE(fitOntoScreens(QRect(9000, 9000, 10, 10), {}), QRect(9000, 9000, 10, 10));
    }
};

QTEST_MAIN(TstScreenFit)
#include "tst_screenfit.moc"
