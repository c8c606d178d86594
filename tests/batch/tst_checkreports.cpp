// The pieces of the check mode that need no program run: tidy's messages
// taken apart, shards, file lists, the progress line and the three report
// formats, each validated against its schema.
#include "ReportValidation.h"
#include "TestSupport.h"

#include "batch/BatchInputs.h"
#include "batch/BatchShard.h"
#include "batch/JUnitReportWriter.h"
#include "batch/JsonReportWriter.h"
#include "batch/ProgressLine.h"
#include "batch/SarifReportWriter.h"
#include "tidy/LocatedMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using mf::BatchFileReport;
using mf::BatchOutcome;
using mf::BatchReport;

namespace {

// The reports' base folder and the prefix of four of the five test files. The relative paths
// expected further down depend on it, so a change here has to be followed there, in the SARIF base
// URI and in the text edits of the validator test.
const QString Base = QStringLiteral("/srv/site");

// Every outcome, names no reader would like, messages with and without a place.
BatchReport mixedReport()
{
    // The order of files and messages is part of the fixture: tests reach for files[2], files[3],
    // messages[1] and results[2] by position. The totals follow from it too: four messages, of
    // which three are warnings (one in the second file, two in the third) and one is an error.
    BatchReport report;
    BatchFileReport clean(Base + "/a.htm", BatchOutcome::Checked, {}, 0);
    BatchFileReport warned(Base + "/sub dir/ünï code.htm", BatchOutcome::Checked, {}, 1);
    warned.messages = {{"line 3 column 7 - Warning: <img> lacks \"alt\" attribute", mf::mkWarning}};
    // The name holds a line break, which the formats can escape, and U+0001, which XML 1.0 forbids
    // even as a character reference. The dot after \x01 ends the hex escape; a hex digit in its
    // place would be read into it.
    BatchFileReport failed(Base + "/odd\nname\x01.htm", BatchOutcome::UnchangedErrors, "line 1 column 48 - Error: x", 2);
    failed.messages = {{"line 1 column 1 - Warning: missing <!DOCTYPE> declaration", mf::mkWarning},
                       {"line 1 column 48 - Error: <foo> is not recognized!", mf::mkError, "UNKNOWN_ELEMENT"},
                       {"Warning: no place & \"quotes\" <here>", mf::mkWarning}};
    BatchFileReport skipped(Base + "/fifo.htm", BatchOutcome::Skipped, "it is a FIFO, not a regular file", 0);
    // This path lies outside Base, so it can't be made relative and is expected back as the
    // absolute path.
    BatchFileReport stopped("/elsewhere/late.htm", BatchOutcome::Stopped, "the run was stopped before this file", 0);
    report.files = {clean, warned, failed, skipped, stopped};
    return report;
}

mf::ReportContext context(bool warningsAsErrors = false)
{
    // All values are fixed, so the reports don't vary with the machine, the installed tidy or the
    // clock. The exit status is set here and not worked out from the files, so it stays 1 even
    // with the empty report.
    mf::ReportContext c;
    c.check = true;
    c.warningsAsErrors = warningsAsErrors;
    c.exitStatus = 1;
    c.programVersion = QStringLiteral("1.2.3");
    c.tidyVersion = QStringLiteral("HTML Tidy for Linux version 5.6.0");
    c.baseFolder = Base;
    c.seconds = 0.25;
    return c;
}

QByteArray written(const QString &format, const BatchReport &report, const mf::ReportContext &c)
{
    if (format == QLatin1String("json"))
        return mf::JsonReportWriter::write(report, c);
    if (format == QLatin1String("junit"))
        return mf::JUnitReportWriter::write(report, c);
    // Every name other than json and junit ends up here, so a misspelt format in a data row would
    // be written as SARIF.
    return mf::SarifReportWriter::write(report, c);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name without the ending then runs once for each row, reading its columns with QFETCH by
// name and exact type.
class TestCheckReports : public QObject
{
    Q_OBJECT
private slots:
    void messagesTakenApart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("line"); // in the compiler form, for the file "f.htm"
        QTest::newRow("a warning") << "line 12 column 3 - Warning: <img> lacks \"alt\" attribute" << int(mf::mkWarning)
                                   << "MISSING_ATTRIBUTE"
                                   << "f.htm:12:3: warning: <img> lacks \"alt\" attribute [MISSING_ATTRIBUTE]";
        QTest::newRow("an error") << "line 1 column 48 - Error: <foo> is not recognized!" << int(mf::mkError)
                                  << "UNKNOWN_ELEMENT" << "f.htm:1:48: error: <foo> is not recognized! [UNKNOWN_ELEMENT]";
        // The same text as the row above, but with an empty id: the bracketed suffix has to
        // disappear completely, not stay behind as empty brackets.
        QTest::newRow("no id") << "line 1 column 48 - Error: <foo> is not recognized!" << int(mf::mkError) << ""
                               << "f.htm:1:48: error: <foo> is not recognized!";
        QTest::newRow("no place") << "Warning: something about the document" << int(mf::mkWarning) << ""
                                  << "f.htm: warning: something about the document";
        QTest::newRow("a line of no known form") << "Tidy found 0 warnings and 1 error!" << int(mf::mkError) << ""
                                                 << "f.htm: error: Tidy found 0 warnings and 1 error!";
        // Only the severity word after the place counts. The text itself contains both "Error" and
        // a colon followed by a space, so a search for either across the whole line would split it
        // wrongly or change its severity.
        QTest::newRow("the word Error inside a warning keeps its text")
            << "line 2 column 1 - Warning: <Error> is odd: yes" << int(mf::mkWarning) << ""
            << "f.htm:2:1: warning: <Error> is odd: yes";
    }

    void messagesTakenApart()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, id);
        QFETCH(QString, line);
        QCOMPARE(mf::LocatedMessage::of({text, kind, id}).compilerStyle("f.htm"), line);
    }

    void shardValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // The form is index/count with the index starting at 1, so 1/1 is the whole set, 3/3 the
        // last share, and 0/3 and 4/3 fall just outside at either end.
        QTest::newRow("1/1") << "1/1" << true;
        QTest::newRow("3/3") << "3/3" << true;
        QTest::newRow("0/3") << "0/3" << false;
        QTest::newRow("4/3") << "4/3" << false;
        QTest::newRow("no count") << "2" << false;
        QTest::newRow("a sign") << "-1/3" << false;
        QTest::newRow("too many shards") << "1/100001" << false;
        QTest::newRow("spaces") << " 1/2" << false;
    }

    void shardValues()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QString error;
        QCOMPARE(mf::BatchShard::parse(text, &error).has_value(), valid);
        // The error text is set exactly when no value comes back: a valid shard must leave it
        // empty and a refused one must explain itself.
        QCOMPARE(error.isEmpty(), valid);
    }

    void shardsSplitWithoutOverlap_data()
    {
        QTest::addColumn<int>("count");
        for (int n : {1, 2, 3, 7, 16})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }

    void shardsSplitWithoutOverlap()
    {
        QFETCH(int, count);
        QStringList keys;
        // The running number keeps all 500 keys distinct while the folder repeats every nine; i =
        // 10 gives dir1/page-10.htm.
        for (int i = 0; i < 500; ++i)
            keys << QStringLiteral("dir%1/page-%2.htm").arg(i % 9).arg(i);
        QList<int> sizes;
        for (const QString &key : std::as_const(keys)) {
            int owners = 0;
            // Each true adds 1, so the sum is the number of shards that claim the key. With 0 a
            // file would be checked by no run, with 2 or more it would be checked repeatedly.
            for (int k = 1; k <= count; ++k)
                owners += mf::BatchShard(k, count).contains(key);
            QCOMPARE(owners, 1);
        }
        // The sizes are held against a third of an even share, in whole numbers: for 16 shards 500
        // / 16 is 31 and 31 / 3 is 10, so each must hold at least 11 keys. For one shard the bound
        // is 166 and the size 500.
        for (int k = 1; k <= count; ++k)
            sizes << int(std::count_if(keys.cbegin(), keys.cend(),
                                       [&](const QString &key) { return mf::BatchShard(k, count).contains(key); }));
        // No share is empty or holds nearly all: the hash spreads the names.
        for (int size : std::as_const(sizes))
            QVERIFY2(size > 500 / count / 3, qPrintable(QString::number(size)));
        // The share of a key is fixed by its bytes: the published FNV-1a values.
        QCOMPARE(mf::BatchShard::hash(""), Q_UINT64_C(0xcbf29ce484222325));
        // A different hash would still pass the split checks above but would move names between
        // shards, so runs made by differing builds could miss or repeat files. The fixed values
        // catch that.
        QCOMPARE(mf::BatchShard::hash("a"), Q_UINT64_C(0xaf63dc4c8601ec8c));
        QCOMPARE(mf::BatchShard::hash("foobar"), Q_UINT64_C(0x85944171f73967e8));
    }

    void fileLists_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<int>("undecodable");
        // The length is given because a QByteArray made from a plain literal ends at the first
        // NUL. It counts 6 + 8 + 14 + 16 = 44 bytes, each name with its NUL, and must be changed
        // along with the names. As the list contains NULs, the line break belongs to a name here.
        QTest::newRow("NUL-separated, names with line breaks and dashes")
            << QByteArray("a.htm\0-rf.htm\0two\nlines.htm\0 lead space.htm\0", 44)
            << QStringList{"a.htm", "-rf.htm", "two\nlines.htm", " lead space.htm"} << 0;
        // Without a NUL in the list, line breaks separate the names. The empty line yields no
        // entry, and a name starting with dashes is kept as a name.
        QTest::newRow("newline-separated") << QByteArray("a.htm\nsub/b.html\n\n--help.htm\n")
                                           << QStringList{"a.htm", "sub/b.html", "--help.htm"} << 0;
        QTest::newRow("no separator at the end") << QByteArray("a.htm\nb.htm") << QStringList{"a.htm", "b.htm"} << 0;
        QTest::newRow("empty") << QByteArray() << QStringList{} << 0;
        // The byte 0xff never occurs in UTF-8. That name goes to the second list instead of being
        // altered, and the readable name before it is still returned.
        QTest::newRow("a name that is not UTF-8") << QByteArray("a.htm\0b\xff.htm\0", 13) << QStringList{"a.htm"} << 1;
    }

    void fileLists()
    {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, paths);
        QFETCH(int, undecodable);
        QStringList bad;
        QCOMPARE(mf::BatchInputs::splitList(list, &bad), paths);
        QCOMPARE(int(bad.size()), undecodable);
    }

    void progressText_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("fits") << 80 << "/srv/site/a.htm" << "3/10 /srv/site/a.htm";
        // The count takes 5 characters and the dots 3, so 11 of the 19 usable ones are left for
        // the end of the path, "ub/page.htm". The end is kept because it holds the file name.
        QTest::newRow("cut at the start") << 20 << "/srv/site/sub/page.htm" << "3/10 ...ub/page.htm";
        // Each control character becomes one question mark. Written raw, the line break would
        // leave the progress line and the escape could begin a terminal sequence.
        QTest::newRow("control characters") << 80 << "a\nb\x1b.htm" << "3/10 a?b?.htm";
        QTest::newRow("no file yet") << 80 << "" << "3/10";
    }

    void progressText()
    {
        QFETCH(int, width);
        QFETCH(QString, file);
        QFETCH(QString, text);
        QCOMPARE(mf::ProgressLine::text(3, 10, file, width), text);
        // Strictly less, so the last column stays free: a line that wrapped would span two rows,
        // and the erase sequence clears only the one with the cursor.
        QVERIFY(text.size() < width);
    }

    void progressLineGivesWayToOtherLines()
    {
        QByteArray terminal;
        qint64 now = 1000;
        // Output, width and clock are passed in, so the test needs neither a terminal nor waiting.
        // The lambdas hold references: moving now forward moves the line's clock, and both
        // variables are declared first so that they outlive the line.
        mf::ProgressLine line([&](const QByteArray &bytes) { terminal += bytes; }, 80, [&] { return now; });
        line.setTotal(2);
        now += 200;
        line.fileStarted("a.htm");
        // A caller that prints its own line must put it between hide() and show(); otherwise it
        // would be appended to the progress text on the same row.
        line.hide();
        terminal += "a.htm:1:1: warning: x\n";
        now += 200;
        line.show();
        now += 200;
        line.fileDone();
        line.finish();
        line.fileStarted("late.htm"); // nothing is drawn after the end
        // Each draw starts with a carriage return and ESC [K, which clears to the end of the row.
        // That sequence alone is the line being removed, once by hide() and once by finish().
        QCOMPARE(terminal, QByteArray("\r\x1b[K0/2\r\x1b[K0/2 a.htm\r\x1b[K"
                                      "a.htm:1:1: warning: x\n"
                                      "\r\x1b[K0/2 a.htm\r\x1b[K1/2 a.htm\r\x1b[K"));
    }

    void progressLineIsDrawnAtMostEveryInterval()
    {
        QByteArray terminal;
        qint64 now = 0;
        mf::ProgressLine line([&](const QByteArray &bytes) { terminal += bytes; }, 80, [&] { return now; });
        line.setTotal(1000);
        // The clock stands still between fileStarted and fileDone and moves by 1 per file, so 2000
        // changes fall within 1000 units. Most of them must be remembered without being drawn.
        for (int i = 0; i < 1000; ++i) {
            line.fileStarted(QStringLiteral("p%1.htm").arg(i));
            line.fileDone();
            now += 1; // a thousand files in a second
        }
        // The total, then one draw per interval: about ten, not two thousand.
        const int draws = int(terminal.count("\r\x1b[K"));
        QVERIFY2(draws >= 10 && draws <= 12, qPrintable(QString::number(draws)));
        // What had to wait is drawn by the next tick once it is due, and only then.
        terminal.clear();
        line.tick();
        QCOMPARE(terminal, QByteArray("\r\x1b[K1000/1000 p999.htm"));
        // Three calls that must draw nothing: the first tick has no change to show, and the new
        // file comes at the same clock time as the last draw, so neither its start nor the tick
        // after it is due. The terminal isn't cleared, so the unchanged text proves it.
        line.tick();
        line.fileStarted("late.htm");
        line.tick();
        QCOMPARE(terminal, QByteArray("\r\x1b[K1000/1000 p999.htm"));
        now += mf::ProgressLine::MinimumInterval;
        line.tick();
        QCOMPARE(terminal, QByteArray("\r\x1b[K1000/1000 p999.htm\r\x1b[K1000/1000 late.htm"));
        // A line taken away for a printed line comes back at once.
        terminal.clear();
        // The clock hasn't moved since the last draw, so this shows that show() doesn't wait for
        // the interval.
        line.hide();
        line.show();
        QCOMPARE(terminal, QByteArray("\r\x1b[K\r\x1b[K1000/1000 late.htm"));
    }

    void reportsMatchTheirSchemas_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("warningsAsErrors");
        for (const char *format : {"json", "junit", "sarif"}) {
            QTest::newRow(format) << format << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, warnings as errors").arg(format))) << format << true;
        }
    }

    void reportsMatchTheirSchemas()
    {
        QFETCH(QString, format);
        QFETCH(bool, warningsAsErrors);
        const QByteArray bytes = written(format, mixedReport(), context(warningsAsErrors));
        // Comparing with an empty string, rather than only testing for emptiness, puts the
        // validator's complaints into the failure output.
        QCOMPARE(mft::validationProblems(format, bytes), QString());
        // An empty run is a valid report too.
        QCOMPARE(mft::validationProblems(format, written(format, BatchReport(), context())), QString());
    }

    void validatorRefusesBrokenReports_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The search texts must match the writers' output to the character, including the space
        // after the colon. Each replacement keeps the document well-formed, so it is the schema
        // that has to refuse it.
        QTest::newRow("json: an unknown outcome") << "json" << "\"outcome\": \"skipped\"" << "\"outcome\": \"lost\"";
        QTest::newRow("json: a negative line") << "json" << "\"line\": 3" << "\"line\": -3";
        QTest::newRow("json: an id that is no id") << "json" << "\"id\": \"UNKNOWN_ELEMENT\"" << "\"id\": \"unknown element\"";
        QTest::newRow("junit: a test case without a name") << "junit" << "<testcase name=\"a.htm\"" << "<testcase";
        QTest::newRow("junit: two outcomes") << "junit" << "<skipped " << "<error/><skipped ";
        QTest::newRow("sarif: another version") << "sarif" << "\"version\": \"2.1.0\"" << "\"version\": \"2.0.0\"";
        QTest::newRow("sarif: an unknown level") << "sarif" << "\"level\": \"warning\"" << "\"level\": \"notice\"";
    }

    void validatorRefusesBrokenReports()
    {
        QFETCH(QString, format);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QString text = QString::fromUtf8(written(format, mixedReport(), context()));
        // If a writer's layout changes and the text is no longer found, the edit would have no
        // place to go. Stopping here prints the whole report, which shows what the row should look
        // for.
        QVERIFY2(text.contains(from), qPrintable(text));
        // Only the first match is replaced, so the report carries a single defect and a refusal
        // can be put down to it.
        text.replace(text.indexOf(from), from.size(), to);
        QVERIFY(!mft::validationProblems(format, text.toUtf8()).isEmpty());
    }

    void jsonHoldsEveryFileAndMessage()
    {
        const QJsonObject root = QJsonDocument::fromJson(mf::JsonReportWriter::write(mixedReport(), context())).object();
        QCOMPARE(root["mode"].toString(), "check");
        QCOMPARE(root["exitStatus"].toInt(), 1);
        const QJsonArray files = root["files"].toArray();
        QCOMPARE(files.size(), 5);
        QStringList outcomes, relative;
        for (const QJsonValue &f : files) {
            outcomes << f["outcome"].toString();
            relative << f["relativePath"].toString();
        }
        // The names in the report differ from the enumerators: UnchangedErrors is written as
        // "errors". A clean file and one with only warnings are both "checked".
        QCOMPARE(outcomes, (QStringList{"checked", "checked", "errors", "skipped", "stopped"}));
        QCOMPARE(relative, (QStringList{"a.htm", "sub dir/ünï code.htm", "odd\nname\x01.htm", "fifo.htm",
                                        "/elsewhere/late.htm"}));
        const QJsonObject failed = files[2].toObject();
        QCOMPARE(failed["errors"].toInt(), 1);
        // The message without a place is counted as well, which makes two warnings beside the one
        // error.
        QCOMPARE(failed["warnings"].toInt(), 2);
        QCOMPARE(failed["passed"].toBool(), false);
        const QJsonObject error = failed["messages"].toArray()[1].toObject();
        QCOMPARE(error["line"].toInt(), 1);
        QCOMPARE(error["column"].toInt(), 48);
        QCOMPARE(error["severity"].toString(), "error");
        QCOMPARE(error["text"].toString(), "<foo> is not recognized!");
        QCOMPARE(error["id"].toString(), "UNKNOWN_ELEMENT");
        // A message without an id leaves the key out instead of writing an empty string.
        QVERIFY(!failed["messages"].toArray()[0].toObject().contains("id"));
        QCOMPARE(files[3]["detail"].toString(), "it is a FIFO, not a regular file");
        const QJsonObject summary = root["summary"].toObject();
        // The three groups add up to the five files: the clean and the warned file pass, the one
        // with an error fails, and the skipped and the stopped one weren't checked.
        QCOMPARE(summary["passed"].toInt(), 2);
        QCOMPARE(summary["failed"].toInt(), 1);
        QCOMPARE(summary["notChecked"].toInt(), 2);
        QCOMPARE(summary["errors"].toInt(), 1);
        QCOMPARE(summary["warnings"].toInt(), 3);
    }

    void junitCountsAndOutcomes_data()
    {
        QTest::addColumn<bool>("warningsAsErrors");
        QTest::addColumn<QString>("counts");
        // The outcomes map to JUnit in a way the names don't suggest: the skipped FIFO counts as
        // an error, and the stopped file is the one under skipped. With warnings as errors the
        // warned file joins the failures, giving 2; the file with three messages still counts
        // once.
        QTest::newRow("warnings pass") << false << "tests=\"5\" failures=\"1\" errors=\"1\" skipped=\"1\"";
        QTest::newRow("warnings fail") << true << "tests=\"5\" failures=\"2\" errors=\"1\" skipped=\"1\"";
    }

    void junitCountsAndOutcomes()
    {
        QFETCH(bool, warningsAsErrors);
        QFETCH(QString, counts);
        const QString xml = QString::fromUtf8(mf::JUnitReportWriter::write(mixedReport(), context(warningsAsErrors)));
        QVERIFY2(xml.contains("<testsuite name=\"marrowfane --check\" " + counts), qPrintable(xml));
        // A name XML can't hold is written with its control character escaped.
        QVERIFY2(xml.contains("name=\"odd&#10;name\\x01.htm\""), qPrintable(xml));
        // In element text the line break of the name stays as it is, while in the attribute above
        // it must be written as &#10;, since XML parsers turn a raw line break in an attribute
        // into a space.
        QVERIFY(xml.contains("odd\nname\\x01.htm:1:48: error: &lt;foo&gt; is not recognized!"));
        QVERIFY(xml.contains("<error message=\"it is a FIFO, not a regular file\" type=\"not-checked\""));
    }

    void sarifResultsAndLocations()
    {
        const QJsonObject run = QJsonDocument::fromJson(mf::SarifReportWriter::write(mixedReport(), context()))
                                    .object()["runs"].toArray()[0].toObject();
        // The closing slash matters: without it, resolving a relative URI would replace "site"
        // instead of going below it.
        QCOMPARE(run["originalUriBaseIds"]["SRCROOT"]["uri"].toString(), "file:///srv/site/");
        const QJsonArray results = run["results"].toArray();
        // One result per message, in the order of the files: index 0 is the warned file, 1 to 3
        // the file with the odd name. Files that weren't checked add none.
        QCOMPARE(results.size(), 4);
        const QJsonObject located = results[0].toObject();
        const QJsonObject physical = located["locations"][0]["physicalLocation"].toObject();
        // The path is encoded as UTF-8 and then escaped byte by byte, so ü becomes %C3%BC and ï
        // becomes %C3%AF, while the slash stays a separator.
        QCOMPARE(physical["artifactLocation"]["uri"].toString(), "sub%20dir/%C3%BCn%C3%AF%20code.htm");
        QCOMPARE(physical["artifactLocation"]["uriBaseId"].toString(), "SRCROOT");
        QCOMPARE(physical["region"]["startLine"].toInt(), 3);
        QCOMPARE(physical["region"]["startColumn"].toInt(), 7);
        QCOMPARE(located["level"].toString(), "warning");
        QCOMPARE(results[2]["level"].toString(), "error");
        QCOMPARE(results[2]["ruleId"].toString(), "UNKNOWN_ELEMENT");
        // Without an id of its own, a message falls under a general rule named after its severity.
        QCOMPARE(results[1]["ruleId"].toString(), "tidy-warning");
        QCOMPARE(results[2]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"].toString(),
                 "odd%0Aname%01.htm");
        // A message without a place has no region.
        QVERIFY(!results[3]["locations"][0]["physicalLocation"].toObject().contains("region"));
        const QJsonArray notes = run["invocations"][0]["toolExecutionNotifications"].toArray();
        // Only the skipped file is notified. The stopped one, though not checked either, gets no
        // notification.
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes[0]["message"]["text"].toString(), "it is a FIFO, not a regular file");
        // Rules are indexed as the results name them.
        const QJsonArray rules = run["tool"]["driver"]["rules"].toArray();
        for (const QJsonValue &result : results)
            QCOMPARE(rules[result["ruleIndex"].toInt()]["id"].toString(), result["ruleId"].toString());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file included below is
// required because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestCheckReports)
#include "tst_checkreports.moc"
