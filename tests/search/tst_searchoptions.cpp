#include "search/ConfirmPlacement.h"
#include "search/SearchHistory.h"
#include "search/SearchReplace.h"
#include "search/SearchOptions.h"

#include <QTest>

using namespace mf;

class TestSearchOptions : public QObject
{
    Q_OBJECT

private slots:
    void initialValues()
    {
        const SearchOptions s;
        QVERIFY(!s.Backwards && !s.CaseSensitive && !s.FromCaret && !s.SelectedOnly && !s.WholeWords &&
                !s.RegularExpression);
        QVERIFY(s.SearchText.isEmpty() && s.SearchHistory.isEmpty() && s.ReplaceText.isEmpty() &&
                s.ReplaceHistory.isEmpty());
    }

    void optionByte_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("fromCaret");
        QTest::addColumn<bool>("selectedOnly");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain find over the whole text") << false << false << false << false << false << false << 8;
        QTest::newRow("find from the caret") << false << false << false << true << false << false << 0;
        QTest::newRow("backwards") << false << true << false << true << false << false << 4;
        QTest::newRow("letter case") << false << false << true << true << false << false << 1;
        QTest::newRow("selected only") << false << false << false << true << true << false << 16;
        QTest::newRow("whole words") << false << false << false << true << false << true << 2;
        QTest::newRow("replace pass") << true << false << false << true << false << false << 224;
        QTest::newRow("everything") << true << true << true << false << true << true << 255;
    }

    void optionByte()
    {
        QFETCH(bool, replace);
        QFETCH(bool, backwards);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, fromCaret);
        QFETCH(bool, selectedOnly);
        QFETCH(bool, wholeWords);
        QFETCH(int, expected);
        SearchOptions s;
        s.CaseSensitive = caseSensitive;
        s.SelectedOnly = selectedOnly;
        s.WholeWords = wholeWords;
        s.Backwards = !backwards; // the remembered direction plays no part
        QCOMPARE(int(searchOptionsFor(s, replace, backwards, fromCaret)), expected);
    }

    void enterText_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("new text goes on top") << QStringList{"alpha"} << "beta" << QStringList{"beta", "alpha"};
        QTest::newRow("equal ignoring case moves up with the new case")
            << QStringList{"alpha", "Beta", "gamma"} << "beta" << QStringList{"beta", "alpha", "gamma"};
        QTest::newRow("empty text changes nothing") << QStringList{"alpha"} << "" << QStringList{"alpha"};
        QTest::newRow("eleventh entry is kept in the list")
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"} << "new"
            << QStringList{"new", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    }

    void enterText()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        SearchHistory::enter(items, text);
        QCOMPARE(items, expected);
    }

    void historyString_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("history");
        QTest::newRow("empty") << QStringList{} << "";
        QTest::newRow("one") << QStringList{"alpha"} << "alpha";
        QTest::newRow("joined by CR LF") << QStringList{"a", "b", "c"} << "a\r\nb\r\nc";
        QTest::newRow("ten at most")
            << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"} << "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9";
    }

    void historyString()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, history);
        QCOMPARE(SearchHistory::fromItems(items), history);
    }

    void historyItems_data()
    {
        QTest::addColumn<QString>("history");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("CR LF") << "a\r\nb" << QStringList{"a", "b"};
        QTest::newRow("lone CR and lone LF") << "a\rb\nc" << QStringList{"a", "b", "c"};
        QTest::newRow("trailing break adds nothing") << "a\r\n" << QStringList{"a"};
    }

    void historyItems()
    {
        QFETCH(QString, history);
        QFETCH(QStringList, items);
        QCOMPARE(SearchHistory::toItems(history), items);
    }

    void mulDivRounds_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact") << 300 << 200;
        QTest::newRow("rounds down") << 301 << 201; // 200.67
        QTest::newRow("rounds up") << 302 << 201;   // 201.33 -> 201
        QTest::newRow("two thirds of 100") << 100 << 67; // 66.67
        QTest::newRow("negative") << -302 << -201;
    }

    void mulDivRounds()
    {
        QFETCH(int, a);
        QFETCH(int, expected);
        QCOMPARE(mulDiv(a, 2, 3), expected);
    }

    void placement_data()
    {
        QTest::addColumn<int>("areaWidth");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("lineTop");
        QTest::addColumn<QPoint>("expected");
        // Area 100,50 - (100 + width),350: two thirds of 300 are 200, so the
        // line ends at 250 or above for the dialog to go below it.
        // Dialog 330 x 130, line 16 pixels high.
        QTest::newRow("narrow area: centred, remainder dropped") << 301 << 150 << 100 << QPoint(100 - 14, 120);
        QTest::newRow("area as wide as the dialog") << 330 << 150 << 100 << QPoint(100, 120);
        QTest::newRow("wide area: at the match") << 800 << 150 << 100 << QPoint(150, 120);
        QTest::newRow("right-edge clamp") << 800 << 700 << 100 << QPoint(900 - 330, 120);
        QTest::newRow("line ending at two thirds: below") << 800 << 150 << 234 << QPoint(150, 254);
        QTest::newRow("line ending lower: above") << 800 << 150 << 235 << QPoint(150, 235 - 130 - 4);
    }

    void placement()
    {
        QFETCH(int, areaWidth);
        QFETCH(int, x);
        QFETCH(int, lineTop);
        QFETCH(QPoint, expected);
        const ScreenArea area{100, 50, 100 + areaWidth, 350};
        QCOMPARE(confirmDialogPosition(area, x, lineTop, lineTop + 16, 330, 130), expected);
    }

    void placementRoundsTwoThirds()
    {
        // height 100: two thirds 66.67 round to 67
        const ScreenArea area{0, 0, 1000, 100};
        QCOMPARE(confirmDialogPosition(area, 0, 50, 67, 100, 20).y(), 71);
        QCOMPARE(confirmDialogPosition(area, 0, 51, 68, 100, 20).y(), 51 - 24);
    }
};

QTEST_APPLESS_MAIN(TestSearchOptions)
#include "tst_searchoptions.moc"
