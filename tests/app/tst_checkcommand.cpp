// Runs `marrowfane --check` (and --batch over files) the way scripts, CI jobs
// and pre-commit hooks do: no display, private HOME and XDG folders.
#include "BatchProgram.h"
#include "ReportValidation.h"
#include "TestSupport.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

using mft::BatchProgram;
using mft::CleanDoc;
using mft::ErrorDoc;
using mft::Run;
using mft::WarningDoc;

namespace {


// What an entry of a tree is: its kind, bytes (or link target), mode, inode and times.
QString stateOf(const QString &path)
{
    // lstat() looks at a link itself, not at what it points to, so a link that leads nowhere still
    // has a state. An entry that is gone reads as "missing", which differs from the state of an
    // existing entry.
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    QByteArray content;
    // Only regular files are opened. Opening a FIFO to read would block until something wrote to
    // it, so a FIFO is compared by its metadata alone. A file without the owner's read bit also
    // has empty content here, but its size and times still count. Hex keeps arbitrary bytes intact
    // in a text.
    if (S_ISREG(st.st_mode) && (st.st_mode & S_IRUSR))
        content = mft::readFile(path).toHex();
    else if (S_ISLNK(st.st_mode))
        content = QFile::encodeName(QFileInfo(path).symLinkTarget());
    // The inode shows a file that was replaced by an identical one through a rename. The change
    // time shows a rewrite or chmod even where the content and the modification time were put
    // back. The access time is left out, since merely reading a page may move it. The mode is
    // octal with the file type in it: a regular file with mode 0400 gives 100400.
    return QStringLiteral("%1 %2 %3 %4.%5 %6.%7 %8")
        .arg(st.st_mode, 0, 8)
        .arg(quint64(st.st_ino))
        .arg(qint64(st.st_size))
        .arg(qint64(st.st_mtim.tv_sec))
        .arg(qint64(st.st_mtim.tv_nsec))
        .arg(qint64(st.st_ctim.tv_sec))
        .arg(qint64(st.st_ctim.tv_nsec))
        .arg(QString::fromLatin1(content));
}

// Every entry of a tree (the root included) with its state.
QMap<QString, QString> snapshot(const QString &root)
{
    // The root's own state matters: creating an entry in a folder and removing it again changes
    // the folder's modification time, so even a temporary file that is gone by the end makes two
    // snapshots differ.
    QMap<QString, QString> states{{root, stateOf(root)}};
    // QDir::System is needed for FIFOs and dangling links, and Hidden for dot files; without them
    // a change to such entries would go unnoticed. Links to folders are listed but not entered, as
    // FollowSymlinks isn't given. The map sorts by path, so the order of iteration doesn't affect
    // a comparison.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        states.insert(path, stateOf(path));
    }
    return states;
}

// The compiler-form lines bare tidy's report gives for a document.
QStringList tidyLines(const QString &shownPath, const QByteArray &document)
{
    // Tidy is run here directly, without marrowfane, so the expected messages follow the wording
    // of whichever tidy is installed instead of being fixed in the test.
    QTemporaryDir dir;
    mft::writeFile(dir.filePath("in.htm"), document);
    // The shipped configuration, with every message's id.
    mft::writeFile(dir.filePath("config"), mft::readFile(MF_DEFAULT_TIDY) + "\nmute-id: yes\n");
    QProcess tidy;
    tidy.start("tidy", {"-config", dir.filePath("config"), "-o", "/dev/null", "-f", dir.filePath("report.txt"),
                        dir.filePath("in.htm")});
    // No time limit, and the exit code is not looked at: tidy reports warnings and errors through
    // a nonzero one, which is normal for these documents.
    tidy.waitForFinished(-1);
    static const QRegularExpression line("^line (\\d+) column (\\d+) - (Warning|Error): (.*) \\(([A-Z][A-Z0-9_]*)\\)$");
    QStringList lines;
    for (const QString &text : QString::fromUtf8(mft::readFile(dir.filePath("report.txt"))).split('\n'))
        if (const QRegularExpressionMatch m = line.match(text); m.hasMatch())
            lines << QStringLiteral("%1:%2:%3: %4: %5 [%6]")
                         .arg(shownPath, m.captured(1), m.captured(2), m.captured(3).toLower(), m.captured(4),
                              m.captured(5));
    return lines;
}

// The paths of a JSON report's files.
QStringList reportedPaths(const QByteArray &json)
{
    // The order is the report's own, which callers compare. Text that isn't a JSON object with a
    // "files" array gives an empty list, so a broken report fails the caller's comparison.
    QStringList paths;
    for (const QJsonValue &file : QJsonDocument::fromJson(json).object()["files"].toArray())
        paths << file["path"].toString();
    return paths;
}

// A site of three pages: clean, with warnings, with errors.
void writeSite(const QTemporaryDir &site)
{
    // Only the clean page lies directly in the folder. A run without --subfolders therefore finds
    // no errors, while one with it meets the error in sub/err.htm.
    mft::writeFile(site.filePath("a.htm"), CleanDoc);
    mft::writeFile(site.filePath("sub/warn.html"), WarningDoc);
    mft::writeFile(site.filePath("sub/err.htm"), ErrorDoc);
}

} // namespace

// Each test builds its own BatchProgram and temporary folders, so tests share no state and can run
// alone or in any order. Where a test claims that pages stay untouched, it takes a snapshot once
// the fixture is complete and compares it after the run.
class TestCheckCommand : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so without tidy they are all
    // skipped, including those that put a script in tidy's place.
    void init()
    {
        if (!mft::haveTidy())
            QSKIP("the tidy program is not installed");
    }

    void checkChangesNothing()
    {
        BatchProgram program;
        QTemporaryDir site, reports;
        writeSite(site);
        mft::writeFile(site.filePath("~a.htm"), CleanDoc); // a backup: a check asks nothing about it
        mft::writeFile(site.filePath("ro.htm"), WarningDoc);
        // The permissions, the link and the FIFO must be in place before the snapshot, as each of
        // these steps changes a state that it records.
        QVERIFY(QFile::setPermissions(site.filePath("ro.htm"), QFile::ReadOwner));
        mft::writeFile(site.filePath("notes.txt"), "not a page");
        mft::writeFile(site.filePath("deep/er/page.html"), ErrorDoc);
        QVERIFY(QFile::link("a.htm", site.filePath("link.htm")));
        // A program that opened this to read its content would hang, since nothing writes to it.
        // It has to be recognized by its type.
        QVERIFY(::mkfifo(QFile::encodeName(site.filePath("pipe.htm")).constData(), 0644) == 0);
        const QMap<QString, QString> before = snapshot(site.path());

        // The report goes to a folder outside the site; written inside, it would itself change the
        // snapshot.
        const Run run = program.run({"--check", site.path(), "--subfolders", "--jobs", "3", "--report",
                                     "json:" + reports.filePath("r.json")});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(snapshot(site.path()), before);
        QVERIFY(program.cacheIsClean());
        // Nothing else was written: no settings folder, nothing beside the report.
        QCOMPARE(QDir(program.home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"cache"});
        QCOMPARE(QDir(reports.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"r.json"});
        // Every page was checked, the read-only one and the backup too.
        QStringList expected{site.filePath("a.htm"), site.filePath("link.htm"), site.filePath("ro.htm"),
                             site.filePath("~a.htm"), site.filePath("deep/er/page.html"),
                             site.filePath("sub/err.htm"), site.filePath("sub/warn.html")};
        QStringList checked = reportedPaths(mft::readFile(reports.filePath("r.json")));
        // The FIFO must be reported exactly once. Removing it here leaves the pages that were
        // really checked for the comparison below.
        QVERIFY2(checked.removeAll(site.filePath("pipe.htm")) == 1, qPrintable(checked.join(' ')));
        // link.htm is a.htm's second name: one check.
        expected.removeAll(site.filePath("link.htm"));
        // The order is compared too: a folder's own files come before those in its subfolders, and
        // "~a.htm" sorts after "ro.htm". The text file notes.txt must not appear.
        QCOMPARE(checked, expected);
        QVERIFY(run.out.contains(site.filePath("pipe.htm") + ": error: it is a FIFO, not a regular file"));
    }

    // The rows fix the meaning of the exit codes: 0 when no error was found, 1 when there are
    // errors, when something found can't be checked or when the report can't be written, 2 when
    // the check can't begin. Warnings count as errors only with --warnings-as-errors.
    void exitStatus_data()
    {
        QTest::addColumn<QStringList>("arguments"); // SITE stands for the fixture folder
        QTest::addColumn<bool>("withTidy");
        QTest::addColumn<int>("status");
        // The expected standard error, SITE included. A text that ends in ": " is only the start
        // of the message, and the rest is left open; other texts must match in full.
        QTest::addColumn<QString>("error");
        QTest::newRow("clean") << QStringList{"--check", "SITE/a.htm"} << true << 0 << QString();
        QTest::newRow("warnings only") << QStringList{"--check", "SITE/sub/warn.html"} << true << 0 << QString();
        QTest::newRow("warnings as errors") << QStringList{"--check", "SITE/sub/warn.html", "--warnings-as-errors"}
                                            << true << 1 << QString();
        QTest::newRow("clean, warnings as errors") << QStringList{"--check", "SITE/a.htm", "--warnings-as-errors"}
                                                   << true << 0 << QString();
        QTest::newRow("errors") << QStringList{"--check", "SITE", "--subfolders"} << true << 1 << QString();
        // Same folder as in the row above, but the only page with an error is in "sub", so the
        // result turns from 1 to 0.
        QTest::newRow("errors out of reach without --subfolders") << QStringList{"--check", "SITE"} << true << 0
                                                                  << QString();
        QTest::newRow("an empty folder") << QStringList{"--check", "SITE/empty"} << true << 0 << QString();
        // The clean page beside it doesn't help: a named entry that can't be checked makes the
        // status 1.
        QTest::newRow("a FIFO named") << QStringList{"--check", "SITE/a.htm", "SITE/odd/pipe.htm"} << true << 1
                                      << QString();
        // The link itself exists, so this is a path that can't be checked (1), unlike a name with
        // nothing behind it in the next row (2).
        QTest::newRow("a link named that leads nowhere") << QStringList{"--check", "SITE/odd/gone.htm"} << true << 1
                                                         << QString();
        // One missing name stops the whole run before any page is checked: a.htm exists, yet
        // nothing may appear on the standard output.
        QTest::newRow("no such path") << QStringList{"--check", "SITE/a.htm", "SITE/nowhere.htm"} << true << 2
                                      << "marrowfane: Cannot check \"SITE/nowhere.htm\": No such file or directory\n";
        QTest::newRow("no tidy") << QStringList{"--check", "SITE"} << false << 2
                                 << QStringLiteral("marrowfane: No tidy program was found (looked in %1 and on PATH).\n")
                                        .arg(QFileInfo(QStringLiteral(MF_PROGRAM)).absolutePath());
        QTest::newRow("missing configuration") << QStringList{"--check", "SITE", "--config", "SITE/none.tidy"} << true
                                               << 2
                                               << "marrowfane: Cannot read the tidy configuration \"SITE/none.tidy\": "
                                                  "No such file or directory\n";
        QTest::newRow("a list that can't be read") << QStringList{"--check", "--files-from", "SITE/nolist"} << true
                                                   << 2
                                                   << "marrowfane: Cannot read the list of files \"SITE/nolist\": No "
                                                      "such file or directory\n";
        // Here K is 3 and N is 2, which breaks K <= N.
        QTest::newRow("a bad option") << QStringList{"--check", "SITE", "--shard", "3/2"} << true << 2
                                      << "marrowfane: The value of --shard must be K/N, whole numbers with 1 <= K <= N "
                                         "<= 100000: '3/2'.\nTry 'marrowfane --help' for the options.\n";
        // The page is clean, so the 1 comes from the report alone. The folder "nofolder" doesn't
        // exist, and the reason that follows the colon is not compared.
        QTest::newRow("a report that can't be written")
            << QStringList{"--check", "SITE/a.htm", "--report", "json:SITE/nofolder/r.json"} << true << 1
            << "marrowfane: The report could not be written: ";
    }

    void exitStatus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withTidy);
        QFETCH(int, status);
        QFETCH(QString, error);
        BatchProgram program;
        // PATH is narrowed to the program's bin folder, into which this test puts no tidy.
        if (!withTidy)
            program.path = program.bin.path();
        QTemporaryDir site;
        writeSite(site);
        QVERIFY(QDir().mkpath(site.filePath("empty")));
        QVERIFY(QDir().mkpath(site.filePath("odd")));
        QVERIFY(::mkfifo(QFile::encodeName(site.filePath("odd/pipe.htm")).constData(), 0644) == 0);
        QVERIFY(QFile::link("nowhere.htm", site.filePath("odd/gone.htm")));
        // The site's path is known only now, so the rows carry a placeholder. It is replaced
        // anywhere within an argument, which also covers "json:SITE/nofolder/r.json".
        arguments.replaceInStrings("SITE", site.path());
        error.replace("SITE", site.path());
        const QMap<QString, QString> before = snapshot(site.path());
        const Run run = program.run(arguments);
        QCOMPARE(run.exitCode, status);
        if (error.endsWith(": "))
            QVERIFY2(run.err.startsWith(error), qPrintable(run.err));
        else
            QCOMPARE(run.err, error);
        // When the check can't begin, not even a summary line is printed.
        if (status == 2)
            QCOMPARE(run.out, QStringList());
        // A path that can't be checked gets an error line of its own, without a place.
        for (const char *odd : {"odd/pipe.htm", "odd/gone.htm"})
            if (arguments.contains(site.filePath(odd)))
                QCOMPARE(run.out.filter(QRegularExpression("^" + QRegularExpression::escape(site.filePath(odd))
                                                           + ": error: it is (a FIFO, not a regular file|a symbolic "
                                                             "link that leads nowhere)$"))
                             .size(),
                         1);
        // This holds for every row, the failing ones included.
        QCOMPARE(snapshot(site.path()), before);
        QVERIFY(program.cacheIsClean());
    }

    void linesAreTidysMessages()
    {
        BatchProgram program;
        QTemporaryDir site;
        writeSite(site);
        // Two jobs may finish out of order, yet the lines must come out grouped by file and in the
        // order in which the files were found.
        const Run run = program.run({"--check", site.path(), "--subfolders", "--jobs", "2"});
        QCOMPARE(run.exitCode, 1);
        // In the order found, each file's messages as tidy gave them; a clean page has none.
        const QStringList expected = QStringList()
                                     << tidyLines(site.filePath("sub/err.htm"), ErrorDoc)
                                     << tidyLines(site.filePath("sub/warn.html"), WarningDoc)
                                     << "Files checked: 3, without errors: 2, with errors: 1, not checked: 0; errors: 1, "
                                        "warnings: "
                                            + QString::number(tidyLines("", ErrorDoc).filter(": warning: ").size()
                                                              + tidyLines("", WarningDoc).size());
        // A guard on the expectation itself: if the pattern in tidyLines() stopped matching tidy's
        // report, only the summary line would be left, and the comparison would prove little.
        QVERIFY(expected.size() > 4);
        QVERIFY(expected.filter(QRegularExpression(":1:\\d+: error: <foo> is not recognized! \\[UNKNOWN_ELEMENT\\]$")).size() == 1);
        // Comparing line by line first makes a failure show the two lines that differ. The full
        // comparison afterwards catches a missing or surplus line at the end.
        for (qsizetype i = 0; i < qMin(run.out.size(), expected.size()); ++i)
            QCOMPARE(run.out[i], expected[i]);
        QCOMPARE(run.out, expected);
        QCOMPARE(run.err, QString());
    }

    void reports_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("toStandardOutput");
        for (const char *format : {"json", "junit", "sarif"}) {
            // Each format gives two rows. For a file the argument becomes "json:" and a path, for
            // the standard output just "json".
            QTest::newRow(qPrintable(QStringLiteral("%1 to a file").arg(format))) << format << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 to the standard output").arg(format))) << format << true;
        }
    }

    void reports()
    {
        QFETCH(QString, format);
        QFETCH(bool, toStandardOutput);
        BatchProgram program;
        QTemporaryDir site, out;
        writeSite(site);
        // A page no reader would like to name.
        mft::writeFile(site.filePath("sub/odd \"name\" & <more>.htm"), WarningDoc);
        const QString file = out.filePath("report");
        QProcess process;
        // The process is started directly to get at the raw bytes of both streams: the report has
        // to be validated exactly as written.
        program.start(process, {"--check", site.path(), "--subfolders", "--report",
                                toStandardOutput ? format : format + ":" + file});
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), 1);
        const QByteArray stdoutBytes = process.readAllStandardOutput();
        const QString stderrText = QString::fromUtf8(process.readAllStandardError());
        const QByteArray report = toStandardOutput ? stdoutBytes : mft::readFile(file);
        // An empty text means that the validator found no problem. The quotes, ampersand and angle
        // brackets in the page's name above make sure that the XML and JSON escaping is exercised.
        QCOMPARE(mft::validationProblems(format, report), QString());
        // The lines go where the report does not.
        const QString lines = toStandardOutput ? stderrText : QString::fromUtf8(stdoutBytes);
        QVERIFY2(lines.contains(site.filePath("sub/err.htm") + ":1:"), qPrintable(lines));
        // The three pages of writeSite() and the oddly named one.
        QVERIFY(lines.contains("Files checked: 4"));
        if (!toStandardOutput)
            QCOMPARE(stderrText, QString());
        QVERIFY(report.contains(format == "junit" ? "err.htm" : "sub/err.htm"));
        QVERIFY(report.contains("is not recognized!"));
    }

    void filesFromWithHostileNames_data()
    {
        QTest::addColumn<bool>("fromStandardInput");
        QTest::newRow("from the standard input") << true;
        QTest::newRow("from a file") << false;
    }

    void filesFromWithHostileNames()
    {
        QFETCH(bool, fromStandardInput);
        BatchProgram program;
        QTemporaryDir site, lists;
        // Names that look like options, one of them like --report with a value, and names with a
        // newline, a tab or spaces at the ends. Any trimming, line splitting or option parsing
        // would lose one of them.
        const QStringList names{"-rf.htm", "--help.htm", "--report=json.htm", "two\nlines.htm", " spaced .htm",
                                "tab\there.htm"};
        QByteArray list;
        for (const QString &name : names) {
            mft::writeFile(site.filePath(name), ErrorDoc);
            // Relative names, as `git ls-files -z` gives them.
            list += QFile::encodeName(name) + '\0';
        }
        // The list lies outside the site so that it doesn't show up in the snapshot. It is written
        // for both rows, but only the row "from a file" passes its path; the other sends the same
        // bytes through the pipe to "-".
        const QString listFile = lists.filePath("list");
        mft::writeFile(listFile, list);
        const QMap<QString, QString> before = snapshot(site.path());
        // The names are relative to the folder the program runs in.
        program.workingDirectory = site.path();
        QProcess inSite;
        program.start(inSite, {"--check", "--files-from", fromStandardInput ? "-" : listFile});
        if (fromStandardInput)
            inSite.write(list);
        // Closing the channel gives the program its end of file. Without it a program that reads
        // the list from the standard input would wait forever.
        inSite.closeWriteChannel();
        QVERIFY(inSite.waitForFinished(120000));
        // Splitting at newlines works only because the program shows a newline in a name as an
        // escape; a raw one would break a message in two.
        const QStringList out = QString::fromUtf8(inSite.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(QString::fromUtf8(inSite.readAllStandardError()), QString());
        QCOMPARE(inSite.exitCode(), 1);
        // Each name was checked as a file, none taken for an option: an error line each, in the list's order.
        QStringList errorLines = out.filter(": error: <foo> is not recognized! [UNKNOWN_ELEMENT]");
        QCOMPARE(errorLines.size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            // A newline is shown as a backslash and "n", a tab as \x09, so "two\nlines.htm" stays
            // on one line. The outer QString makes a copy that replace() may change.
            const QString shown = QString(site.filePath(names[i])).replace('\n', "\\n").replace('\t', "\\x09");
            QVERIFY2(errorLines[i].startsWith(shown + ":1:"), qPrintable(errorLines[i]));
        }
        // The sixes are the number of names in the list above and must change with it.
        QVERIFY(out.last().startsWith("Files checked: 6, without errors: 0, with errors: 6"));
        QCOMPARE(snapshot(site.path()), before);
    }

    void missingNameInAListIsShownOnOneLine()
    {
        BatchProgram program;
        const QString list = program.home.filePath("list");
        // The length is given because the text would otherwise end before its NUL: 4 + 1 + 8
        // characters and the NUL make 14. That NUL is what makes the newline part of the name; a
        // list without one is split at newlines, as the next test shows.
        mft::writeFile(list, QByteArray("gone\nname.htm\0", 14));
        const Run run = program.run({"--check", "--files-from", list});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, QStringLiteral("marrowfane: Cannot check \"gone\\nname.htm\": No such file or directory\n"));
    }

    void newlineSeparatedList()
    {
        BatchProgram program;
        QTemporaryDir site;
        writeSite(site);
        const QString list = program.home.filePath("list");
        // The empty line at the end must not be taken for a path. Neither page has an error, so
        // the status below is 0.
        mft::writeFile(list, (site.filePath("a.htm") + "\n" + site.filePath("sub/warn.html") + "\n\n").toUtf8());
        const Run run = program.run({"--check", "--files-from", list, "--report", "json:" + program.home.filePath("r")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(reportedPaths(mft::readFile(program.home.filePath("r"))),
                 (QStringList{site.filePath("a.htm"), site.filePath("sub/warn.html")}));
    }

    void shardsPartitionTheTree_data()
    {
        QTest::addColumn<int>("count");
        for (int n : {1, 2, 3, 5})
            QTest::newRow(qPrintable(QStringLiteral("%1 shards").arg(n))) << n;
    }

    void shardsPartitionTheTree()
    {
        QFETCH(int, count);
        BatchProgram program;
        // The script finds its files by position: $4 is the output and $7 the page, the same
        // places as in tidyLines(). If the order of the arguments given to tidy changes, the
        // scripts in this class must follow. This one copies the page and reports nothing, so each
        // page counts as clean.
        program.useFakeTidy("cat \"$7\" > \"$4\"\n");
        QTemporaryDir site;
        // Six pages in each of d0 to d3, for example d1/p13.htm for i = 13. With top.html that
        // makes the 25 checked below.
        for (int i = 0; i < 24; ++i)
            mft::writeFile(site.filePath(QStringLiteral("d%1/p%2.htm").arg(i % 4).arg(i)), CleanDoc);
        mft::writeFile(site.filePath("top.html"), CleanDoc);
        const QString whole = program.home.filePath("whole.json");
        QCOMPARE(program.run({"--check", site.path(), "--subfolders", "--report", "json:" + whole}).exitCode, 0);
        const QStringList all = reportedPaths(mft::readFile(whole));
        QCOMPARE(all.size(), 25);

        QStringList together;
        for (int k = 1; k <= count; ++k) {
            const QString part = program.home.filePath(QStringLiteral("shard%1.json").arg(k));
            const Run run = program.run({"--check", site.path(), "--subfolders", "--shard",
                                         QStringLiteral("%1/%2").arg(k).arg(count), "--report", "json:" + part});
            QCOMPARE(run.exitCode, 0);
            const QStringList share = reportedPaths(mft::readFile(part));
            // With more than one shard, none may hold the whole tree; otherwise a --shard that
            // puts every page in one share would pass.
            if (count > 1)
                QVERIFY2(share.size() < all.size(), qPrintable(QString::number(share.size())));
            together << share;
        }
        // The shards' reports merged as the README shows are the whole run's, files and counts.
        QProcess jq;
        QStringList parts;
        for (int k = 1; k <= count; ++k)
            parts << program.home.filePath(QStringLiteral("shard%1.json").arg(k));
        // With -s, jq reads all the shards' reports into one array for the script. If jq can't be
        // started, the wait below fails and so does the test.
        jq.start("jq", QStringList{"-s", "-f", MF_SOURCE_DIR "/scripts/merge-reports.jq"} + parts);
        QVERIFY(jq.waitForFinished(60000));
        QCOMPARE(jq.exitCode(), 0);
        const QByteArray merged = jq.readAllStandardOutput();
        QCOMPARE(mft::validationProblems("json", merged), QString());
        // Both lists are sorted because the merged report follows the shards, not the order of the
        // tree.
        QStringList mergedPaths = reportedPaths(merged);
        QStringList wholePaths = all;
        mergedPaths.sort();
        wholePaths.sort();
        QCOMPARE(mergedPaths, wholePaths);
        QCOMPARE(QJsonDocument::fromJson(merged)["summary"], QJsonDocument::fromJson(mft::readFile(whole))["summary"]);
        // Each file in exactly one shard, and the same shares from another spelling of the folder.
        QCOMPARE(QSet<QString>(together.cbegin(), together.cend()).size(), together.size());
        together.sort();
        QStringList sorted = all;
        sorted.sort();
        QCOMPARE(together, sorted);
        // A page's share must not depend on how the folder was spelled, or machines with different
        // checkout paths would skip some pages and repeat others. After the link's path is put
        // back to the real one, both lists must agree, order included. A single shard holds
        // everything, so it has nothing to show here.
        if (count > 1) {
            const QString viaLink = program.home.filePath("alias");
            QVERIFY(QFile::link(site.path(), viaLink));
            const QString a = program.home.filePath("a.json");
            const QString b = program.home.filePath("b.json");
            program.run({"--check", site.path(), "--subfolders", "--shard", "1/" + QString::number(count), "--report",
                         "json:" + a});
            program.run({"--check", viaLink, "--subfolders", "--shard", "1/" + QString::number(count), "--report",
                         "json:" + b});
            QCOMPARE(reportedPaths(mft::readFile(b)).replaceInStrings(viaLink, site.path()),
                     reportedPaths(mft::readFile(a)));
        }
    }

    void progressOnlyOnATerminal_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<bool>("linesToo"); // the standard output on the terminal as well
        QTest::newRow("a terminal") << true << false;
        QTest::newRow("a terminal for the lines too") << true << true;
        QTest::newRow("a pipe") << false << false;
    }

    void progressOnlyOnATerminal()
    {
        QFETCH(bool, terminal);
        QFETCH(bool, linesToo);
        BatchProgram program;
        // tidy, slowly: each file takes longer than the line waits between two draws.
        program.useFakeTidy("sleep 0.3\nexec /usr/bin/tidy \"$@\"\n");
        QTemporaryDir site;
        writeSite(site);
        int master = -1;
        QByteArray slaveName;
        if (terminal) {
            // O_NOCTTY keeps the new terminal from becoming the test's own controlling terminal.
            // grantpt() and unlockpt() must both succeed before the other side can be opened.
            master = ::posix_openpt(O_RDWR | O_NOCTTY);
            QVERIFY(master >= 0);
            QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
            // ptsname() returns a static buffer; the QByteArray keeps a copy for the lambda.
            slaveName = ::ptsname(master);
            program.childSetup = [slaveName, linesToo] {
                // The terminal's other side is opened here and not in the test, so it is held open
                // only by the program and what it starts. The dup2() calls replace the pipes of
                // QProcess, so what goes to the terminal has to be read from the master side.
                const int slave = ::open(slaveName.constData(), O_RDWR | O_NOCTTY);
                if (slave >= 0)
                    ::dup2(slave, STDERR_FILENO);
                if (slave >= 0 && linesToo)
                    ::dup2(slave, STDOUT_FILENO);
            };
        }
        QProcess process;
        program.start(process, {"--check", site.path(), "--subfolders", "--jobs", "1"});
        QByteArray seen;
        // Read the terminal while the program runs, so it never waits on a full one.
        while (process.state() != QProcess::NotRunning || terminal) {
            // On a terminal the loop goes on after the program has ended, until nothing is left to
            // read, so the last output isn't lost. A failed or empty read, or a poll without data,
            // ends it only once the process is gone.
            if (terminal) {
                pollfd p{master, POLLIN, 0};
                if (::poll(&p, 1, 50) > 0) {
                    char buffer[4096];
                    const ssize_t n = ::read(master, buffer, sizeof buffer);
                    if (n > 0)
                        seen.append(buffer, n);
                    else if (process.state() == QProcess::NotRunning)
                        break;
                } else if (process.state() == QProcess::NotRunning) {
                    break;
                }
            }
            // This call also lets QProcess notice the end of the program, as no event loop runs
            // here. With a terminal it is kept short to get back to reading; with a pipe it simply
            // waits for the end.
            process.waitForFinished(terminal ? 10 : 120000);
        }
        if (master >= 0)
            ::close(master);
        QCOMPARE(process.exitCode(), 1);
        const QByteArray out = process.readAllStandardOutput();
        const QByteArray err = process.readAllStandardError();
        // The lines on the standard output are the same either way, without a trace of the progress line.
        QVERIFY(!out.contains('\r') && !out.contains('\x1b'));
        QVERIFY((linesToo ? seen : out).contains("err.htm:1:"));
        if (linesToo) {
            // Each line starts on a line of its own: the progress line was taken away first.
            const QByteArray line = QFile::encodeName(site.filePath("sub/err.htm")) + ":1:1: warning: ";
            // The four bytes before the line must be a carriage return and the "erase to the end
            // of the line" sequence. The test for more than 3 also covers a line that wasn't found
            // (-1).
            const qsizetype at = seen.indexOf(line);
            QVERIFY2(at > 3 && seen.mid(at - 4, 4) == "\r\x1b[K", seen.constData());
        }
        if (terminal) {
            // The counter must reach both ends, 0/3 and 3/3, the latter drawn over an erased line.
            QVERIFY2(seen.contains("\r\x1b[K3/3 "), seen.constData());
            QVERIFY(seen.contains("0/3"));
            QVERIFY(seen.contains(QFile::encodeName(site.filePath("sub/err.htm"))));
            // The line is gone at the end, before the summary.
            QVERIFY(linesToo ? seen.contains("\r\x1b[KFiles checked: 3, ") : seen.endsWith("\r\x1b[K"));
        } else {
            QCOMPARE(err, QByteArray());
        }
    }

    void preCommitHookTakesEveryNameForAFile()
    {
        // The command the pre-commit framework runs: the hook's entry, its
        // arguments, then the staged files' names, relative to the repository.
        const QString hooks = QString::fromUtf8(mft::readFile(MF_SOURCE_DIR "/.pre-commit-hooks.yaml"));
        // The command is taken from the hook file, so the test follows what users really run. The
        // parsing needs the arguments on one line, separated by a comma and a space, and an entry
        // without spaces inside an argument.
        const QRegularExpressionMatch entry = QRegularExpression("\\n  entry: marrowfane (.*)\\n").match(hooks);
        const QRegularExpressionMatch args = QRegularExpression("\\n  args: \\[(.*)\\]\\n").match(hooks);
        QVERIFY(entry.hasMatch() && args.hasMatch());
        QStringList arguments = entry.captured(1).split(' ');
        for (const QString &arg : args.captured(1).split(", "))
            arguments << QString(arg).remove('"');
        BatchProgram program;
        QTemporaryDir repository;
        mft::writeFile(repository.filePath("-v.htm"), ErrorDoc);
        mft::writeFile(repository.filePath("--help.html"), CleanDoc);
        program.workingDirectory = repository.path();
        // The names come last and look like options. If "--help.html" or "-v.htm" were parsed as
        // one, the count of two files below would not come out.
        const Run run = program.run(arguments << "-v.htm" << "--help.html");
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.first().startsWith(repository.filePath("-v.htm") + ":1:1: warning: "), qPrintable(run.out.join('\n')));
        QVERIFY(run.out.last().startsWith("Files checked: 2, without errors: 1, with errors: 1"));
    }

    void interruptStopsTheCheck()
    {
        BatchProgram program;
        const QString pids = program.home.filePath("pids");
        // Checks the first page at once; on the slow one it notes its process and hangs.
        program.useFakeTidy("case \"$7\" in *slow*) echo $$ >> '" + pids.toUtf8()
                            + "'; exec sleep 600;; esac\ncat \"$7\" > \"$4\"\n");
        QTemporaryDir site;
        // With one job the pages go in this order: the first is finished, the second hangs and the
        // third is never begun. Hence "without errors: 1" and "not checked: 2" in the summary.
        for (const char *name : {"a.htm", "b-slow.htm", "c.htm"})
            mft::writeFile(site.filePath(name), CleanDoc);
        const QMap<QString, QString> before = snapshot(site.path());
        QProcess process;
        program.start(process, {"--check", site.path(), "--jobs", "1", "--report", "json:" + program.home.filePath("r")});
        // The signal may be sent only once the slow page is being worked on, which the noted
        // process number shows. Sent earlier, it could arrive before the first page was done.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pids).size() > 0, 60000);
        ::kill(pid_t(process.processId()), SIGINT);
        const Run run = BatchProgram::finish(process);
        // 130 is 128 plus SIGINT's number 2, the way shells report a program ended by that signal.
        QCOMPARE(run.exitCode, 130);
        QCOMPARE(run.err, QStringLiteral("marrowfane: Stopped; the files not reached were not checked.\n"));
        QCOMPARE(run.out.last(), QStringLiteral("Files checked: 3, without errors: 1, with errors: 0, not checked: 2; "
                                                "errors: 0, warnings: 0"));
        // The report says so too.
        const QJsonObject report = QJsonDocument::fromJson(mft::readFile(program.home.filePath("r"))).object();
        QCOMPARE(report["exitStatus"].toInt(), 130);
        QCOMPARE(report["files"].toArray()[1].toObject()["outcome"].toString(), "stopped");
        // Signal 0 only asks whether the process exists. The script used exec, so the sleep kept
        // the noted number, and the call fails only if it was ended and reaped. If a second number
        // had been noted, the text would convert to 0, the test's own process group, and the check
        // would fail.
        QVERIFY(::kill(mft::readFile(pids).trimmed().toInt(), 0) != 0);
        QCOMPARE(snapshot(site.path()), before);
        QVERIFY(program.cacheIsClean());
    }

    void batchTakesFilesAndFolders()
    {
        BatchProgram program;
        // The script adds a marker line to its output on each pass, so a page's content shows how
        // often it was tidied.
        program.useFakeTidy("{ cat \"$7\"; echo '<!-- tidied -->'; } > \"$4\"\n");
        QTemporaryDir site, other;
        mft::writeFile(site.filePath("a.htm"), CleanDoc);
        mft::writeFile(site.filePath("sub/b.htm"), CleanDoc);
        mft::writeFile(site.filePath("sub/c.htm"), CleanDoc);
        mft::writeFile(other.filePath("page.php"), CleanDoc);
        // A file inside the folder named, named again: tidied once.
        const Run run = program.run({"--batch", site.path(), site.filePath("sub/b.htm"), other.filePath("page.php"),
                                     site.filePath("a.htm")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, (QStringList{site.filePath("a.htm") + ": tidied, 0 warnings",
                                       site.filePath("sub/b.htm") + ": tidied, 0 warnings",
                                       other.filePath("page.php") + ": tidied, 0 warnings",
                                       "3 files: 3 tidied; 0 warnings"}));
        // Exactly one marker line: a second pass over a.htm would have added another.
        for (const QString &file : {site.filePath("a.htm"), site.filePath("sub/b.htm"), other.filePath("page.php")})
            QCOMPARE(mft::readFile(file), CleanDoc + "<!-- tidied -->\n");
        QCOMPARE(mft::readFile(site.filePath("sub/c.htm")), CleanDoc);
        QVERIFY(program.cacheIsClean());
    }
};

// This main() creates a QCoreApplication, so the test itself needs no display either, while
// QProcess and the waiting macros still have the application object they rely on.
QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_checkcommand.moc"
