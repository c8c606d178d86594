/*
 * Checks how a batch report orders, counts and words its results, using results built in memory.
 * Two helpers build single results and reduce a list of them to names, so that an expected order
 * can be written as plain strings. Each test slot fetches its rows from its _data partner: one
 * merges files the search skipped into a run's list, one compares totals and attention order, and
 * one the sentence for a single file.
 */
#include "batch/BatchReport.h"

#include <QTest>

using mf::BatchFileReport;
using mf::BatchOutcome;
using mf::BatchReport;

Q_DECLARE_METATYPE(BatchFileReport)

namespace {

// The parameters put the warnings before the detail, but the braces fill the struct by position
// with the detail first. They name no field, so they have to follow the struct's field order.
BatchFileReport file(const QString &name, BatchOutcome outcome, int warnings = 0, const QString &detail = {})
{
    return {name, outcome, detail, warnings};
}

QStringList names(const QList<BatchFileReport> &files)
{
    QStringList list;
    for (const BatchFileReport &f : files)
        list << f.file;
    return list;
}

} // namespace

class TestBatchReport : public QObject
{
    Q_OBJECT
private slots:
    void searchSkipsGoWhereTheyWereFound_data()
    {
        QTest::addColumn<QList<int>>("foundBefore");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("none") << QList<int>{} << QStringList{"a", "b", "c"};
        QTest::newRow("before the first") << QList<int>{0} << QStringList{"x0", "a", "b", "c"};
        // Two skips with the same count keep their own order: after one file, "a", come x0 and
        // then x1.
        QTest::newRow("between") << QList<int>{1, 1} << QStringList{"a", "x0", "x1", "b", "c"};
        QTest::newRow("after the last") << QList<int>{3} << QStringList{"a", "b", "c", "x0"};
        // The counts refer to the run's own files, not to the growing merged list: x1 with count 2
        // goes after a and b, which makes it fourth because x0 already stands in front.
        QTest::newRow("everywhere") << QList<int>{0, 2, 3} << QStringList{"x0", "a", "b", "x1", "c", "x2"};
    }

    void searchSkipsGoWhereTheyWereFound()
    {
        QFETCH(QList<int>, foundBefore);
        QFETCH(QStringList, order);
        BatchReport run;
        run.files = {file("a", BatchOutcome::Tidied), file("b", BatchOutcome::Tidied), file("c", BatchOutcome::Tidied)};
        QList<mf::BatchSearchSkip> skips;
        for (int i = 0; i < foundBefore.size(); ++i)
            skips.append({foundBefore[i], QStringLiteral("x%1").arg(i), "its name is not valid UTF-8"});
        const BatchReport merged = run.withSearchSkips(skips);
        QCOMPARE(names(merged.files), order);
        QCOMPARE(merged.skipped(), int(foundBefore.size()));
        QCOMPARE(merged.processed(), 3);
    }

    void summaryAndAttention_data()
    {
        QTest::addColumn<QList<BatchFileReport>>("files");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("attention");
        QTest::addColumn<bool>("allTidied");
        // With no files nothing is left untidied, so allTidied is true. Zero takes the plural
        // forms.
        QTest::newRow("nothing") << QList<BatchFileReport>{} << "0 files: 0 tidied; 0 warnings" << QStringList{} << true;
        QTest::newRow("one clean")
            << QList<BatchFileReport>{file("a", BatchOutcome::TidiedWithBackup)} << "1 file: 1 tidied; 0 warnings"
            << QStringList{"a"} << true;
        // Skipped files come first, then refused ones, stopped ones, tidied with warnings and
        // tidied without. Inside a group the found order stays, so skip precedes skip2. The 5
        // warnings are 3 + 1 + 1 and include the refused file's one.
        QTest::newRow("every kind")
            << QList<BatchFileReport>{file("clean", BatchOutcome::Tidied), file("warn", BatchOutcome::Tidied, 3),
                                      file("stop", BatchOutcome::Stopped), file("err", BatchOutcome::UnchangedErrors, 1),
                                      file("skip", BatchOutcome::Skipped), file("warn2", BatchOutcome::Tidied, 1),
                                      file("skip2", BatchOutcome::Skipped)}
            << "7 files: 3 tidied, 1 left unchanged because of errors, 2 skipped, 1 not done (stopped); 5 warnings"
            << QStringList{"skip", "skip2", "err", "stop", "warn", "warn2", "clean"} << false;
    }

    void summaryAndAttention()
    {
        QFETCH(QList<BatchFileReport>, files);
        QFETCH(QString, summary);
        QFETCH(QStringList, attention);
        QFETCH(bool, allTidied);
        BatchReport report;
        report.files = files;
        QCOMPARE(report.summary(), summary);
        QCOMPARE(names(report.attentionFirst()), attention);
        QCOMPARE(report.allTidied(), allTidied);
        // The report itself keeps the found order.
        QCOMPARE(names(report.files), names(files));
    }

    void describe_data()
    {
        QTest::addColumn<BatchFileReport>("report");
        QTest::addColumn<QString>("text");
        QTest::newRow("clean") << file("a", BatchOutcome::Tidied) << "tidied, 0 warnings";
        QTest::newRow("one warning") << file("a", BatchOutcome::TidiedWithBackup, 1) << "tidied with a backup, 1 warning";
        QTest::newRow("errors") << file("a", BatchOutcome::UnchangedErrors, 0, "line 1 column 2 - Error: x")
                                << "left unchanged, tidy found errors: line 1 column 2 - Error: x";
        // The warning count joins the error text when it is above zero; the row before has 0 and
        // leaves it out.
        QTest::newRow("errors and warnings") << file("a", BatchOutcome::UnchangedErrors, 2, "line 1 column 2 - Error: x")
                                             << "left unchanged, tidy found errors and 2 warnings: line 1 column 2 - Error: x";
        QTest::newRow("skipped") << file("a", BatchOutcome::Skipped, 0, "it is read-only") << "skipped: it is read-only";
    }

    void describe()
    {
        QFETCH(BatchFileReport, report);
        QFETCH(QString, text);
        QCOMPARE(report.describe(), text);
    }
};

QTEST_GUILESS_MAIN(TestBatchReport) // the English plural forms come with the application object
#include "tst_batchreport.moc"
