// A restored window rectangle is moved onto a screen only when it is off all
// of them, and cut to the screen it is on when it is larger.
#include "settings/ScreenFit.h"
#include "settings/WindowPlacement.h"

#include <QTest>

#include <climits>

using namespace mf;

// Lets PlacementRect be the type of a test data column and be read back with QFETCH.
Q_DECLARE_METATYPE(mf::PlacementRect)

class TstScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void fit_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("expected");
        // It starts at the origin, so the arguments of translated() are the resulting top left
        // corner.
        const QRect r(0, 0, 400, 300);
        QTest::newRow("inside the first screen") << r.translated(100, 100) << r.translated(100, 100);
        QTest::newRow("partly on the second screen") << r.translated(1800, 50) << r.translated(1800, 50);
        // Only 10 rows show (-290 + 300), 20 columns wide on the first screen and 380 on the
        // second. That is too little to leave it there, so it goes to the second screen's corner.
        QTest::newRow("only a sliver shows: onto the screen it shows most on") << r.translated(1900, -290) << r.translated(1920, 0);
        // The second screen ends at 3200, so the left edge becomes 3200 - 400 = 2800, and the top
        // stays because 500 + 300 fits in 1024.
        QTest::newRow("far right: onto the second screen") << r.translated(9000, 500) << r.translated(2800, 500);
        QTest::newRow("far left above: onto the first screen") << r.translated(-5000, -5000) << r;
        QTest::newRow("below the gap: nearest is the first") << r.translated(200, 2000) << r.translated(200, 780);
        QTest::newRow("larger than the screen: cut to it") << QRect(5000, 0, 3000, 3000) << QRect(1920, 0, 1280, 1024);
        // It covers both screens completely, so the larger area decides: 1920 x 1080 against 1280
        // x 1024.
        QTest::newRow("over both screens: cut to the one it covers most")
            << QRect(-100, -100, 4000, 3000) << QRect(0, 0, 1920, 1080);
        QTest::newRow("taller than the second screen it is on: cut to it")
            << QRect(2000, 10, 400, 1100) << QRect(2000, 0, 400, 1024);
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
        // The right edge would be 369 + 676 = 1045, so the left edge moves back to 1024 - 676 =
        // 348. The bottom, 55 + 651 = 706, already fits.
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

    // A stored rectangle larger than the screen's free area is cut to it, on
    // any screen size; one that fits is left where it is.
    void cutToTheScreen_data()
    {
        QTest::addColumn<QRect>("screen"); // the part windows may use
        // Holds edges, not a size: left, top, right, bottom, with right and bottom just outside,
        // so {100, 100, 3100, 2100} is 3000x2000.
        QTest::addColumn<PlacementRect>("stored");
        QTest::addColumn<QRect>("expected");
        const QList<std::pair<const char *, QRect>> screens = {
            {"1280x1024", QRect(0, 0, 1280, 1024)},
            {"1920x1080 with a panel on top", QRect(0, 32, 1920, 1048)},
            {"1024x768", QRect(0, 0, 1024, 768)},
            {"800x600 with a panel on the left", QRect(48, 0, 752, 600)},
        };
        for (const auto &[name, screen] : screens) {
            QTest::addRow("%s: two thousand million pixels", name)
                << screen << PlacementRect{-50000, -50000, 2000000000, 2000000000} << screen;
            // The width here is 4294967295, more than an int holds, so a plain int subtraction of
            // the edges would overflow. The result must still be the whole screen.
            QTest::addRow("%s: the whole range of the integers", name)
                << screen << PlacementRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX} << screen;
            QTest::addRow("%s: 3000x2000 from 100,100", name)
                << screen << PlacementRect{100, 100, 3100, 2100} << screen;
            QTest::addRow("%s: wider only", name)
                << screen << PlacementRect{screen.left() + 10, screen.top() + 20, screen.left() + 5000, screen.top() + 420}
                << QRect(screen.left(), screen.top() + 20, screen.width(), 400);
            // QRect::right() is the last column inside, but the terms cancel here: (right - 50) -
            // (right - 300) = 250. Only the height is cut, so the horizontal position must
            // survive.
            QTest::addRow("%s: taller only, right of the middle", name)
                << screen << PlacementRect{screen.right() - 300, screen.top() - 5, screen.right() - 50, screen.bottom() + 900}
                << QRect(screen.right() - 300, screen.top(), 250, screen.height());
            // Half of its 400 columns lie past the edge, yet enough shows for it to stay, unlike
            // the sliver in fit_data().
            QTest::addRow("%s: fits, partly off the edge: left alone", name)
                << screen << PlacementRect{screen.right() - 200, screen.top() + 10, screen.right() + 200, screen.top() + 310}
                << QRect(screen.right() - 200, screen.top() + 10, 400, 300);
            // Since right() and bottom() are inside the screen, 399 and 299 are subtracted for a
            // 400x300 window; on 1024x768 it lands at 624,468.
            QTest::addRow("%s: small and far off: moved back", name)
                << screen << PlacementRect{30000, 30000, 30400, 30300}
                << QRect(screen.right() - 399, screen.bottom() - 299, 400, 300);
        }
    }

    void cutToTheScreen()
    {
        QFETCH(QRect, screen);
        QFETCH(PlacementRect, stored);
        QFETCH(QRect, expected);
        QCOMPARE(fitOntoScreens(stored.toRect(), {screen}), expected);
    }

    void noScreensLeavesItAlone()
    {
        // With no screen to measure against, even a far-off position is returned unchanged.
        QCOMPARE(fitOntoScreens(QRect(9000, 9000, 10, 10), {}), QRect(9000, 9000, 10, 10));
    }
};

QTEST_MAIN(TstScreenFit)
#include "tst_screenfit.moc"
