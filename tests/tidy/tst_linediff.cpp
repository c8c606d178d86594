// The line diff shown before Run tidy replaces the text: rows and counts of
// small cases, and on random edits (small and past the edit-script limit)
// rows that give back both texts exactly.
#include "tidy/LineDiff.h"

#include <QRandomGenerator>
#include <QTest>

using namespace mf;
using Kind = LineDiff::Kind;

namespace {

// "=o/n" unchanged, "-o" removed, "+n" added, "<o" and ">n" a changed line's
// old and new form, "gap k" k unchanged lines left out.
QString describe(const LineDiff &diff)
{
    QStringList parts;
    for (const LineDiff::Row &row : diff.rows()) {
        switch (row.kind) {
        case Kind::Gap: parts << QStringLiteral("gap %1").arg(row.skipped); break;
        case Kind::Same: parts << QStringLiteral("=%1/%2").arg(row.oldLine).arg(row.newLine); break;
        case Kind::Removed: parts << QStringLiteral("-%1").arg(row.oldLine); break;
        case Kind::Added: parts << QStringLiteral("+%1").arg(row.newLine); break;
        case Kind::ChangedOld: parts << QStringLiteral("<%1").arg(row.oldLine); break;
        case Kind::ChangedNew: parts << QStringLiteral(">%1").arg(row.newLine); break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

QByteArray numbered(int from, int to, const QByteArray &prefix = "line ")
{
    QByteArray text;
    for (int i = from; i <= to; ++i)
        text += prefix + QByteArray::number(i) + '\n';
    return text;
}

// Walks the rows and rebuilds one side: a gap takes its lines from that side's text.
QByteArrayList rebuild(const LineDiff &diff, bool newSide)
{
    const TextLines &lines = newSide ? diff.newLines() : diff.oldLines();
    QByteArrayList out;
    qsizetype next = 0;
    for (const LineDiff::Row &row : diff.rows()) {
        const int line = newSide ? row.newLine : row.oldLine;
        if (row.kind == Kind::Gap) {
            for (int k = 0; k < row.skipped; ++k)
                out << lines.line(next++).toByteArray();
        } else if (line > 0) {
            if (line != next + 1)
                return {"out of order at line " + QByteArray::number(line)};
            out << diff.text(row).toByteArray();
            ++next;
        }
    }
    return out;
}

QByteArrayList linesOf(const QByteArray &text)
{
    QByteArrayList out = text.split('\n');
    if (!out.isEmpty() && out.constLast().isEmpty())
        out.removeLast();
    return out;
}

} // namespace

class TstLineDiff : public QObject
{
    Q_OBJECT

private slots:
    void smallCases_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("changed");
        QTest::newRow("same") << numbered(1, 5) << numbered(1, 5) << "" << 0 << 0 << 0;
        QTest::newRow("only the line breaks differ")
            << QByteArray("a\r\nb\r\nc") << QByteArray("a\nb\rc\n") << "" << 0 << 0 << 0;
        QTest::newRow("one line changed in the middle")
            << numbered(1, 10) << numbered(1, 4) + "five\n" + numbered(6, 10)
            << "gap 1 =2/2 =3/3 =4/4 <5 >5 =6/6 =7/7 =8/8 gap 2" << 0 << 0 << 1;
        QTest::newRow("added at the end") << numbered(1, 2) << numbered(1, 3) << "=1/1 =2/2 +3" << 1 << 0 << 0;
        QTest::newRow("removed at the start") << numbered(1, 6) << numbered(3, 6) << "-1 -2 =3/1 =4/2 =5/3 gap 1" << 0
                                              << 2 << 0;
        QTest::newRow("from nothing") << QByteArray() << numbered(1, 2) << "+1 +2" << 2 << 0 << 0;
        QTest::newRow("to nothing") << numbered(1, 2) << QByteArray() << "-1 -2" << 0 << 2 << 0;
        QTest::newRow("two removed, one added: one changed, one removed")
            << QByteArray("a\nb\nc\nd\n") << QByteArray("a\nx\nd\n") << "=1/1 <2 <3 >2 =4/3" << 0 << 1 << 1;
        QTest::newRow("two changes far apart, two gaps")
            << numbered(1, 20) << numbered(1, 2) + "3!\n" + numbered(4, 17) + "18!\n" + numbered(19, 20)
            << "=1/1 =2/2 <3 >3 =4/4 =5/5 =6/6 gap 8 =15/15 =16/16 =17/17 <18 >18 =19/19 =20/20" << 0 << 0 << 2;
        QTest::newRow("context of two changes that meet")
            << numbered(1, 9) << numbered(1, 2) + "3!\n" + numbered(4, 7) + "8!\n9\n"
            << "=1/1 =2/2 <3 >3 =4/4 =5/5 =6/6 =7/7 <8 <9 >8 >9" << 0 << 0 << 3;
        // Past the edit-script limit: lines the texts hold once split them.
        QTest::newRow("long text, every 500th line changed")
            << numbered(1, 3000) << [] {
                   QByteArray t;
                   for (int i = 1; i <= 3000; ++i)
                       t += (i % 500 == 0 ? "changed " : "line ") + QByteArray::number(i) + '\n';
                   return t;
               }()
            << QString() << 0 << 0 << 6;
        QTest::newRow("long text with no line in common")
            << QByteArray(5000 * 2, 'x').replace("xx", "x\n") << QByteArray(5000 * 2, 'y').replace("yy", "y\n")
            << QString() << 0 << 0 << 5000;
    }

    void smallCases()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QString, rows);
        QFETCH(int, added);
        QFETCH(int, removed);
        QFETCH(int, changed);
        const LineDiff diff(before, after);
        if (!rows.isNull())
            QCOMPARE(describe(diff), rows);
        QCOMPARE(diff.isEmpty(), added + removed + changed == 0);
        QCOMPARE(diff.counts(), (LineDiff::Counts{added, removed, changed}));
    }

    // Random edits of a text with repeated lines: walking the rows gives
    // back both texts line for line, and the counts add up to the lines
    // only one side holds.
    void randomEditsGiveBackBothTexts_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("seed");
        for (int seed = 1; seed <= 4; ++seed) {
            QTest::addRow("100 lines, seed %d", seed) << 100 << seed;
            QTest::addRow("6000 lines, seed %d", seed) << 6000 << seed;
        }
    }

    void randomEditsGiveBackBothTexts()
    {
        QFETCH(int, lines);
        QFETCH(int, seed);
        QRandomGenerator random{quint32(seed)};
        QByteArray before;
        QByteArray after;
        for (int i = 0; i < lines; ++i) {
            // Some lines repeat (blank lines, closing tags), most are unique.
            const QByteArray line = random.bounded(4) == 0 ? QByteArray("</div>") : "p" + QByteArray::number(i);
            before += line + '\n';
            switch (random.bounded(12)) {
            case 0: break;                                  // removed
            case 1: after += "new " + line + '\n'; break;   // changed
            case 2: after += line + "\nextra\n"; break;     // one added
            default: after += line + '\n'; break;
            }
        }
        const LineDiff diff(before, after);
        QCOMPARE(rebuild(diff, false), linesOf(before));
        QCOMPARE(rebuild(diff, true), linesOf(after));
        qsizetype onlyOld = 0;
        qsizetype onlyNew = 0;
        bool newSeen = false; // in the block of changes going on
        for (const LineDiff::Row &row : diff.rows()) {
            const bool oldOnly = row.kind == Kind::Removed || row.kind == Kind::ChangedOld;
            const bool newOnly = row.kind == Kind::Added || row.kind == Kind::ChangedNew;
            // A block shows its old lines first, then its new ones.
            QVERIFY2(!(oldOnly && newSeen), qPrintable(QStringLiteral("old line %1 after new ones").arg(row.oldLine)));
            newSeen = newOnly || (newSeen && oldOnly);
            onlyOld += row.kind == Kind::Removed || row.kind == Kind::ChangedOld;
            onlyNew += row.kind == Kind::Added || row.kind == Kind::ChangedNew;
        }
        const LineDiff::Counts counts = diff.counts();
        QCOMPARE(counts.removed + counts.changed, onlyOld);
        QCOMPARE(counts.added + counts.changed, onlyNew);
    }

    void aStopLeavesNoRows()
    {
        const std::atomic<bool> stop{true};
        const LineDiff diff(numbered(1, 10), numbered(2, 11), &stop);
        QVERIFY(diff.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TstLineDiff)
#include "tst_linediff.moc"
