// The indent a new line takes with "Auto indent", without a window.
#include "editor/AutoIndent.h"

#include <QTest>

using namespace mf;

// Checks which leading white space a new line copies from the text before the caret. Each data row
// gives that text, the tabs-to-spaces switch, the tab width and the expected indent, and one test
// function runs them all. The indent is either copied byte for byte or widened to spaces up to the
// tab stops.
class TstAutoIndent : public QObject
{
    Q_OBJECT

private slots:
    void indentOfTheLineAbove_data()
    {
        QTest::addColumn<QByteArray>("before"); // the line up to the caret
        QTest::addColumn<bool>("tabsToSpaces");
        QTest::addColumn<int>("tabWidth");
        QTest::addColumn<QByteArray>("indent");
        QTest::newRow("four spaces, tabs kept") << QByteArray("    foo") << false << 4 << QByteArray("    ");
        QTest::newRow("four spaces, tabs to spaces") << QByteArray("    foo") << true << 4 << QByteArray("    ");
        QTest::newRow("a tab, kept") << QByteArray("\tfoo") << false << 4 << QByteArray("\t");
        QTest::newRow("a tab to spaces, width 4") << QByteArray("\tfoo") << true << 4 << QByteArray("    ");
        QTest::newRow("a tab to spaces, width 8") << QByteArray("\tfoo") << true << 8 << QByteArray(8, ' ');
        // The two spaces reach column 2, the tab moves on to the stop at column 4, and the space
        // after it makes 5. A tab counted as a fixed four spaces would give 7.
        QTest::newRow("spaces then a tab: to the stop") << QByteArray("  \t x") << true << 4 << QByteArray(5, ' ');
        QTest::newRow("mixed, kept as it is") << QByteArray("  \t x") << false << 4 << QByteArray("  \t ");
        QTest::newRow("only blanks") << QByteArray("   ") << false << 4 << QByteArray("   ");
        QTest::newRow("no indent") << QByteArray("foo  bar") << false << 4 << QByteArray();
        QTest::newRow("empty line") << QByteArray() << true << 4 << QByteArray();
        // With width 0 taken as 1, each of the two tabs becomes one space.
        QTest::newRow("a tab width below 1 counts as 1") << QByteArray("\t\tx") << true << 0 << QByteArray(2, ' ');
        // The vertical tab ends the indent at once, so the space behind it isn't counted.
        QTest::newRow("other white space is no indent") << QByteArray("\v x") << false << 4 << QByteArray();
        QTest::newRow("bytes past ASCII end it") << QByteArray("  \xc3\xa9") << false << 4 << QByteArray("  ");
    }

    void indentOfTheLineAbove()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, tabsToSpaces);
        QFETCH(int, tabWidth);
        QTEST(autoIndentOf(before, tabsToSpaces, tabWidth), "indent");
    }
};

QTEST_MAIN(TstAutoIndent)
#include "tst_autoindent.moc"
