/*
 * Runs whole batches over throwaway folders and compares the bytes left on disk, the returned
 * report and the recorded callbacks with what is expected. A typical test writes pages into a
 * temporary site, hands their paths to ProcessFileList, then reads back the pages, their "~"
 * backups and whatever stayed in the program and working folders. Expected output comes from
 * calling the installed tidy directly with the default configuration. Where a test needs a crash,
 * a hang or a log, a shell script takes tidy's place and relies on the order of its arguments.
 */
#include "batch/BatchRun.h"
#include "batch/BatchRunFolder.h"
#include "batch/FileSearch.h"
#include "batch/SafeCopy.h"
#include "common/Error.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <atomic>
#include <cstring>
#include <future>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using mf::BatchCallbacks;
using mf::BatchOutputOption;
using mf::BatchRun;

Q_DECLARE_METATYPE(BatchOutputOption)

namespace {

// tidy has no warning for this page, yet its output differs from it, so a tidied page can be told
// from an untouched one. The tests depend on both properties.
const QByteArray CleanDoc =
    "<!DOCTYPE html>\n<html><head><title>clean</title></head><body><p>clean text</p></body></html>\n";
// Lacks a doctype, which tidy warns about while still writing its output.
const QByteArray WarningDoc = "<html><head><title>warn</title></head><body><p>warn<center>x</center></body></html>";
// tidy does not know the element foo and treats it as an error, so it writes no output and the
// page has to stay as it was.
const QByteArray ErrorDoc = "<html><head><title>err</title></head><body><p>x<foo>y</foo></body></html>";

// What tidy on its own makes of a document with the same configuration; empty when it writes nothing.
QByteArray bareTidy(const QByteArray &input)
{
    // The page goes into a folder of its own, so an output file found there can come from this
    // call alone. A missing output file is what shows a refusal; the exit status is not looked at.
    // The wait has no time limit.
    QTemporaryDir dir;
    mft::writeFile(dir.filePath("in.htm"), input);
    QProcess tidy;
    tidy.start("tidy", {"-config", QStringLiteral(MF_DEFAULT_TIDY), "-o", dir.filePath("out.htm"), "-f",
                        dir.filePath("report.txt"), dir.filePath("in.htm")});
    tidy.waitForFinished(-1);
    return QFileInfo::exists(dir.filePath("out.htm")) ? mft::readFile(dir.filePath("out.htm")) : QByteArray();
}

// The expected content of a document after the run: tidy's output, or the document when tidy refuses it.
QByteArray tidiedOrSame(const QByteArray &input)
{
    // A null array marks the refusal, because bareTidy returns a default-built one when there is
    // no output file.
    const QByteArray out = bareTidy(input);
    return out.isNull() ? input : out;
}

// What a run left in the program folder besides the program's own files, and in the working folder.
QStringList leftovers(const mft::TempAppDir &app)
{
    const auto filter = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QStringList names = QDir(app.path()).entryList(filter);
    // "work" is taken out because its contents are listed separately below. Another file that a
    // test puts in the program folder, such as a script's log, counts as a leftover and has to be
    // in that test's expected list.
    for (const char *own : {"default.tidy", "tidy", "work"})
        names.removeAll(QLatin1String(own));
    return names + QDir(app.workingFolder()).entryList(filter);
}

// Records what a run reported through its callbacks.
struct Recorder
{
    QList<int> started;
    QList<int> done;
    QStringList skipped; // "file: reason"
    int finished = 0;
    // A negative value means no abort; 3 makes abortRequested true once three files are done.
    int abortAfter = -1;
    bool busy = false;

    // The callbacks hold this recorder's address, so it has to stay in place until the run has
    // returned. Nothing here locks, so a run with several workers has to make these calls one at a
    // time.
    BatchCallbacks callbacks()
    {
        BatchCallbacks cb;
        cb.abortRequested = [this] { return abortAfter >= 0 && done.size() >= abortAfter; };
        cb.started = [this](int n) { started << n; };
        cb.fileDone = [this](int n) { done << n; };
        cb.setBusy = [this](bool b) { busy = b; };
        cb.fileSkipped = [this](const QString &file, const QString &why) { skipped << file + ": " + why; };
        cb.finished = [this] { ++finished; };
        return cb;
    }
};

// Every entry under root (links as links) with its bytes, for comparing two trees.
QStringList treeOf(const QString &root)
{
    QStringList entries;
    // Without FollowSymlinks the iterator lists a link to a folder but does not walk into it, so
    // the listing stays inside root.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(root).relativeFilePath(info.filePath());
        // Links are tested first because isDir answers for the target of a link, and a link to a
        // folder would then look like a folder.
        if (info.isSymLink())
        {
            char buf[4096] = {};
            // The raw link text is compared, not a resolved path: for link.htm it is "a.htm" under
            // both roots, where an absolute target would differ. readlink adds no end mark, so the
            // length it returns is used, and -1 on failure becomes an empty text.
            const ssize_t n = ::readlink(QFile::encodeName(info.filePath()).constData(), buf, sizeof buf - 1);
            entries << name + " -> " + QFile::decodeName(QByteArray(buf, n > 0 ? int(n) : 0));
        }
        else if (info.isDir())
            entries << name + "/";
        else
            entries << name + " = " + QString::fromLatin1(mft::readFile(info.filePath()).toBase64());
    }
    // The iterator promises no order; sorting makes two equal trees give equal lists.
    entries.sort();
    return entries;
}

// A site in which the order of the files matters: page.htm's backup is
// ~page.htm, itself a file of the list; link.htm and twin.htm are other names
// of a.htm and b.htm; index.html is in two folders; one page has errors.
void writeOrderedSite(const QString &root)
{
    mft::writeFile(root + "/a.htm", CleanDoc);
    mft::writeFile(root + "/b.htm", WarningDoc);
    mft::writeFile(root + "/c.htm", ErrorDoc);
    mft::writeFile(root + "/page.htm", WarningDoc);
    mft::writeFile(root + "/~page.htm", CleanDoc + "<!-- an old backup -->\n");
    mft::writeFile(root + "/index.html", CleanDoc);
    // No step here makes sub or sub/deeper, so this helper relies on writeFile to create missing
    // folders.
    mft::writeFile(root + "/sub/index.html", WarningDoc);
    mft::writeFile(root + "/sub/deeper/index.html", ErrorDoc);
    // p0, p2 and p4 are clean; p1, p3 and p5 give warnings. They have no second name, so nothing
    // ties them to other files of the list.
    for (int i = 0; i < 6; ++i)
        mft::writeFile(root + QStringLiteral("/sub/p%1.htm").arg(i), i % 2 ? WarningDoc : CleanDoc);
    ::symlink("a.htm", QFile::encodeName(root + "/link.htm").constData());
    ::link(QFile::encodeName(root + "/b.htm").constData(), QFile::encodeName(root + "/twin.htm").constData());
}

// onFindFile is called while search() runs, so the list is complete when search() returns and
// keeps the order of finding, which is the order a batch then works in.
QStringList searchTree(const QString &root)
{
    QStringList found;
    mf::FileSearch fs;
    fs.setRootDirectory(root);
    fs.setIncludeSubfolders(true);
    fs.onFindFile = [&](const QString &p) { found << p; };
    fs.search();
    return found;
}

// The lines of bare tidy's report on a document that hold "Warning".
int bareWarnings(const QByteArray &input)
{
    // This repeats bareTidy's command but reads the report written through -f. Taking the number
    // from tidy itself avoids a fixed count in the tests, which could differ between tidy
    // releases.
    QTemporaryDir dir;
    mft::writeFile(dir.filePath("in.htm"), input);
    QProcess tidy;
    tidy.start("tidy", {"-config", QStringLiteral(MF_DEFAULT_TIDY), "-o", dir.filePath("out.htm"), "-f",
                        dir.filePath("report.txt"), dir.filePath("in.htm")});
    tidy.waitForFinished(-1);
    return int(mft::readFile(dir.filePath("report.txt")).count("Warning"));
}

} // namespace

class TestBatchRun : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void outputModes_data();
    void outputModes();
    void sameNameInTwoFolders_data();
    void sameNameInTwoFolders();
    void backupRunTwice();
    void withoutTidy_data();
    void withoutTidy();
    void abortBeforeFourthOfTen();
    void emptyList();
    void workingFolderCannotBeMade();
    void missingConfiguration();
    void linkedTempIsNeverFollowed();
    void runFolderIsPrivateAndGone();
    void tidyEndedAbnormally_data();
    void tidyEndedAbnormally();
    void backupFailureKeepsOriginal_data();
    void backupFailureKeepsOriginal();
    void backupLinkIsNeverWritten_data();
    void backupLinkIsNeverWritten();
    void oddNames_data();
    void oddNames();
    void onlyRegularFilesAreOpened_data();
    void onlyRegularFilesAreOpened();
    void checkWritesNothing_data();
    void checkWritesNothing();
    void abandonedRunFoldersAreRemoved();
    void reportOfEveryKind_data();
    void reportOfEveryKind();
    void parallelSameAsSequential_data();
    void parallelSameAsSequential();
    void stopInTheMiddle_data();
    void stopInTheMiddle();
    void clearTempFolder_data();
    void clearTempFolder();
    void safeCopy_data();
    void safeCopy();
};

// Qt Test calls this before each test function and before each data row, so a machine without tidy
// skips the tests instead of failing them.
void TestBatchRun::init()
{
    if (!mft::haveTidy())
        QSKIP("the tidy program is not installed");
}

// Two other tests call this function from their own _data, so a row added here also runs there.
void TestBatchRun::outputModes_data()
{
    QTest::addColumn<BatchOutputOption>("option");
    QTest::newRow("overwrite") << BatchOutputOption::Overwrite;
    QTest::newRow("backup") << BatchOutputOption::Backup;
}

void TestBatchRun::outputModes()
{
    QFETCH(BatchOutputOption, option);
    mft::TempAppDir app;
    QTemporaryDir site;
    const QList<QPair<QString, QByteArray>> docs = {
        {"clean.htm", CleanDoc}, {"warn.html", WarningDoc}, {"err.htm", ErrorDoc}};
    QStringList files;
    for (const auto &[name, bytes] : docs) {
        mft::writeFile(site.filePath(name), bytes);
        files << site.filePath(name);
    }
    Recorder rec;
    QCOMPARE(BatchRun(app.folders()).ProcessFileList(files, option, rec.callbacks()).processed(), 3);

    // err.htm is the case in which tidiedOrSame gives back the input. In backup mode it still
    // needs a backup, because the copy is made whether or not tidy accepts the page.
    for (const auto &[name, bytes] : docs) {
        QCOMPARE(mft::readFile(site.filePath(name)), tidiedOrSame(bytes));
        const QString backup = site.filePath("~" + name);
        if (option == BatchOutputOption::Backup)
            QCOMPARE(mft::readFile(backup), bytes);
        else
            QVERIFY(!QFileInfo::exists(backup));
    }
    // These checks keep the loop above from passing by accident: if tidy gave clean.htm back
    // unchanged, a run that did nothing to it would look right.
    QVERIFY(mft::readFile(site.filePath("clean.htm")) != CleanDoc);
    QCOMPARE(mft::readFile(site.filePath("err.htm")), ErrorDoc);
    QCOMPARE(rec.started, QList<int>{3});
    // fileDone gets the running count of finished files, beginning at 1, while started got the
    // total once.
    QCOMPARE(rec.done, (QList<int>{1, 2, 3}));
    QCOMPARE(rec.finished, 1);
    QVERIFY(!rec.busy);
    QCOMPARE(leftovers(app), QStringList());
}

void TestBatchRun::sameNameInTwoFolders_data()
{
    outputModes_data();
}

void TestBatchRun::sameNameInTwoFolders()
{
    QFETCH(BatchOutputOption, option);
    mft::TempAppDir app;
    QTemporaryDir site;
    mft::writeFile(site.filePath("index.html"), CleanDoc);
    mft::writeFile(site.filePath("sub/index.html"), ErrorDoc);
    BatchRun(app.folders()).ProcessFileList({site.filePath("index.html"), site.filePath("sub/index.html")}, option);
    QCOMPARE(mft::readFile(site.filePath("index.html")), bareTidy(CleanDoc));
    // The first file's output must not be taken for the second's, which tidy refused.
    QCOMPARE(mft::readFile(site.filePath("sub/index.html")), ErrorDoc);
    if (option == BatchOutputOption::Backup)
        QCOMPARE(mft::readFile(site.filePath("sub/~index.html")), ErrorDoc);
}

// Follows a backup through two runs. After the first, page.htm is tidied once and ~page.htm holds
// WarningDoc. In the second, page.htm is tidied again and ~page.htm takes the once-tidied bytes;
// then ~page.htm is handled itself, so ~~page.htm takes those bytes and ~page.htm is tidied again.
// In the other order ~~page.htm would end up with WarningDoc.
void TestBatchRun::backupRunTwice()
{
    mft::TempAppDir app;
    QTemporaryDir site;
    mft::writeFile(site.filePath("page.htm"), WarningDoc);
    auto search = [&] {
        QStringList found;
        mf::FileSearch fs;
        fs.setRootDirectory(site.path());
        fs.onFindFile = [&](const QString &p) { found << p; };
        fs.search();
        return found;
    };
    // One object serves both runs, so state kept from the first would show in the second.
    BatchRun run(app.folders());
    run.ProcessFileList(search(), BatchOutputOption::Backup);
    const QByteArray once = bareTidy(WarningDoc);
    QCOMPARE(mft::readFile(site.filePath("page.htm")), once);
    QCOMPARE(mft::readFile(site.filePath("~page.htm")), WarningDoc);

    // The site is searched afresh, because the backup made by the first run is now a page of the
    // site like any other.
    const QStringList second = search();
    QCOMPARE(second, (QStringList{site.filePath("page.htm"), site.filePath("~page.htm")}));
    QCOMPARE(run.ProcessFileList(second, BatchOutputOption::Backup).processed(), 2);
    const QByteArray twice = tidiedOrSame(once);
    QCOMPARE(mft::readFile(site.filePath("page.htm")), twice);
    // ~page.htm first became a copy of the once-tidied page.htm, then was handled as a file itself.
    QCOMPARE(mft::readFile(site.filePath("~~page.htm")), once);
    QCOMPARE(mft::readFile(site.filePath("~page.htm")), twice);
    QCOMPARE(leftovers(app), QStringList());
}

void TestBatchRun::withoutTidy_data()
{
    outputModes_data();
}

void TestBatchRun::withoutTidy()
{
    QFETCH(BatchOutputOption, option);
    mft::TempAppDir app;
    // A tidy that cannot be started.
    app.installFakeTidy("#!/nonexistent/interpreter\n");
    QTemporaryDir site;
    mft::writeFile(site.filePath("a.htm"), CleanDoc);
    mft::writeFile(site.filePath("b.htm"), WarningDoc);
    Recorder rec;
    // Nothing was tidied: no file counts as processed, each is reported.
    QCOMPARE(BatchRun(app.folders()).ProcessFileList({site.filePath("a.htm"), site.filePath("b.htm")}, option,
                                                  rec.callbacks())
                 .processed(),
             0);
    // A failed start is reported for each file and does not end the run: both pages are in skipped
    // and both are counted by fileDone, though processed() stays 0.
    QCOMPARE(rec.skipped.size(), 2);
    QVERIFY2(rec.skipped[0].startsWith(site.filePath("a.htm") + ": the program tidy"), qPrintable(rec.skipped[0]));
    QVERIFY2(rec.skipped[0].contains("could not be started"), qPrintable(rec.skipped[0]));
    QCOMPARE(mft::readFile(site.filePath("a.htm")), CleanDoc);
    QCOMPARE(mft::readFile(site.filePath("b.htm")), WarningDoc);
    // The backup is still made.
    QCOMPARE(QFileInfo::exists(site.filePath("~a.htm")), option == BatchOutputOption::Backup);
    QCOMPARE(rec.done, (QList<int>{1, 2}));
    QCOMPARE(leftovers(app), QStringList());
}

void TestBatchRun::abortBeforeFourthOfTen()
{
    mft::TempAppDir app;
    QTemporaryDir site;
    QStringList files;
    for (int i = 1; i <= 10; ++i) {
        files << site.filePath(QStringLiteral("f%1.htm").arg(i, 2, 10, QLatin1Char('0')));
        mft::writeFile(files.last(), CleanDoc);
    }
    Recorder rec;
    rec.abortAfter = 3; // pressed while the third file is tidied
    // abortRequested turns true when done holds three numbers, so f01 to f03 are tidied and the
    // other seven keep their bytes. started still got the full 10, and finished is still called
    // after an abort.
    QCOMPARE(BatchRun(app.folders()).ProcessFileList(files, BatchOutputOption::Overwrite, rec.callbacks()).processed(), 3);
    const QByteArray tidied = bareTidy(CleanDoc);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(mft::readFile(files[i]), i < 3 ? tidied : CleanDoc);
    QCOMPARE(rec.started, QList<int>{10});
    QCOMPARE(rec.done, (QList<int>{1, 2, 3}));
    QCOMPARE(rec.finished, 1);
    QCOMPARE(leftovers(app), QStringList());
}

void TestBatchRun::emptyList()
{
    mft::TempAppDir app;
    Recorder rec;
    // An empty list is still a full run for the callbacks: started gets 0 and finished comes once.
    QCOMPARE(BatchRun(app.folders()).ProcessFileList({}, BatchOutputOption::Overwrite, rec.callbacks()).processed(), 0);
    QCOMPARE(rec.started, QList<int>{0});
    QCOMPARE(rec.finished, 1);
    QCOMPARE(leftovers(app), QStringList());
}

void TestBatchRun::workingFolderCannotBeMade()
{
    mft::TempAppDir app;
    // The working folder's name is taken by a file.
    mft::writeFile(app.filePath("work"), "a file in the way");
    QTemporaryDir site;
    mft::writeFile(site.filePath("a.htm"), CleanDoc);
    Recorder rec;
    // The error has to come before the first callback: started stays empty and finished is not
    // called, unlike after an abort. A caller that waits for finished therefore has to handle the
    // exception as well.
    try {
        BatchRun(mf::Folders(app.path(), app.path(), app.settingsFolder(), app.filePath("work")))
            .ProcessFileList({site.filePath("a.htm")}, BatchOutputOption::Overwrite, rec.callbacks());
        // QFAIL returns from the test, so the checks below are reached only after the expected
        // exception.
        QFAIL("no error");
    } catch (const mf::Error &e) {
        QVERIFY2(e.message().contains(app.filePath("work")), qPrintable(e.message()));
        QVERIFY2(e.message().contains("Not a directory"), qPrintable(e.message()));
    }
    QCOMPARE(mft::readFile(site.filePath("a.htm")), CleanDoc);
    QVERIFY(rec.started.isEmpty());
    QCOMPARE(rec.finished, 0);
    QCOMPARE(mft::readFile(app.filePath("work")), QByteArray("a file in the way"));
}

void TestBatchRun::missingConfiguration()
{
    mft::TempAppDir app;
    QVERIFY(QFile::remove(app.filePath("default.tidy")));
    // $0 is the script's own path, so it would leave tidy.ran beside the program if it were
    // started. The absence of that file and of a backup shows that the configuration is looked for
    // before a page is worked on.
    app.installFakeTidy("#!/bin/sh\ntouch \"$0.ran\"\n");
    QTemporaryDir site;
    mft::writeFile(site.filePath("a.htm"), CleanDoc);
    try {
        BatchRun(app.folders()).ProcessFileList({site.filePath("a.htm")}, BatchOutputOption::Backup);
        QFAIL("no error");
    } catch (const mf::Error &e) {
        // The message names the settings folder's file first and the program folder's second; one
        // of them is enough for a run, so the error needs both to be absent.
        QCOMPARE(e.message(), QStringLiteral("The tidy configuration is missing: neither \"%1\" nor \"%2\" exists.")
                                  .arg(app.settingsFolder() + "/default.tidy", app.filePath("default.tidy")));
    }
    QVERIFY(!QFileInfo::exists(app.filePath("tidy.ran")));
    QCOMPARE(mft::readFile(site.filePath("a.htm")), CleanDoc);
    QVERIFY(!QFileInfo::exists(site.filePath("~a.htm")));
}

void TestBatchRun::linkedTempIsNeverFollowed()
{
    // "temp" in the program folder and in the working folder link to a folder of the user's documents.
    mft::TempAppDir app;
    QTemporaryDir docs;
    // The two names with "~" are built from page.htm, the page tidied below. A run that cleared or
    // wrote a temp folder through its link would delete or replace them.
    mft::writeFile(docs.filePath("letter.htm"), "dear");
    mft::writeFile(docs.filePath("~page.htm"), "not the batch's");
    mft::writeFile(docs.filePath("~page.htmerr.txt"), "not the batch's either");
    QVERIFY(QFile::link(docs.path(), app.filePath("temp")));
    QVERIFY(QDir().mkpath(app.workingFolder()));
    QVERIFY(QFile::link(docs.path(), app.workingFolder() + "/temp"));
    QTemporaryDir site;
    mft::writeFile(site.filePath("page.htm"), CleanDoc);
    BatchRun run(app.folders());
    // The empty run comes first to show that starting and ending a run does not by itself clear
    // what lies behind the links.
    QCOMPARE(run.ProcessFileList({}, BatchOutputOption::Overwrite).processed(), 0);
    QCOMPARE(run.ProcessFileList({site.filePath("page.htm")}, BatchOutputOption::Backup).processed(), 1);
    QCOMPARE(mft::readFile(site.filePath("page.htm")), bareTidy(CleanDoc));
    QCOMPARE(QDir(docs.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"letter.htm", "~page.htm", "~page.htmerr.txt"}));
    QCOMPARE(mft::readFile(docs.filePath("~page.htm")), QByteArray("not the batch's"));
    QVERIFY(QFileInfo(app.filePath("temp")).isSymLink());
    // Clearing a folder given as a link deletes nothing through it.
    QVERIFY(!BatchRun::ClearTempFolder(app.filePath("temp")));
    QCOMPARE(QDir(docs.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

void TestBatchRun::runFolderIsPrivateAndGone()
{
    mft::TempAppDir app;
    QTemporaryDir work;
    mft::writeFile(work.filePath("someone else's.txt"), "x");
    // The scripts count their arguments as in bareTidy's command: $2 is the configuration, $4 the
    // output, $6 the report and $7 the page. A change in that order would break the scripts of
    // this file that use them.
    const QString log = app.filePath("folders.log");
    // Notes the folder of its report (a worker's folder inside the run's
    // folder) and the modes of both, then tidies by copying.
    app.installFakeTidy("#!/bin/sh\nd=$(dirname \"$6\")\necho \"$d $(stat -c %a \"$d\") $(stat -c %a \"$(dirname \"$d\")\")\" >> '"
                        + log.toUtf8() + "'\ncp \"$7\" \"$4\"\n");
    QTemporaryDir site;
    mft::writeFile(site.filePath("a.htm"), CleanDoc);
    mft::writeFile(site.filePath("b.htm"), CleanDoc);
    BatchRun run(mf::Folders(app.path(), app.path(), app.settingsFolder(), work.path()));
    // Two pages in this run and one in the next give three log lines. The first two have to agree
    // and the third has to name another folder.
    run.ProcessFileList({site.filePath("a.htm"), site.filePath("b.htm")}, BatchOutputOption::Backup);
    run.ProcessFileList({site.filePath("a.htm")}, BatchOutputOption::Overwrite);
    const QStringList lines = QString::fromUtf8(mft::readFile(log)).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    const QString first = lines[0].section(' ', 0, 0);
    const QString second = lines[2].section(' ', 0, 0);
    QCOMPARE(lines[1], lines[0]); // one folder for the whole run
    QVERIFY(first != second);     // a fresh one for the next run
    for (const QString &line : lines) {
        // A line reads "folder mode mode". The folder belongs to a worker; its parent is the run's
        // folder, whose own parent has to be the working folder. Mode 700 on both keeps other
        // users from listing or opening what is inside.
        QCOMPARE(QFileInfo(QFileInfo(line.section(' ', 0, 0)).absolutePath()).absolutePath(), work.path());
        QCOMPARE(line.section(' ', 1), QStringLiteral("700 700"));
    }
    // The run's folder has to be gone with the worker's folder in it, while the unrelated file in
    // the same working folder stays.
    QVERIFY(!QFileInfo::exists(QFileInfo(first).absolutePath()));
    QVERIFY(!QFileInfo::exists(QFileInfo(second).absolutePath()));
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"someone else's.txt"});
}

void TestBatchRun::tidyEndedAbnormally_data()
{
    QTest::addColumn<BatchOutputOption>("option");
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<QString>("says");
    // $$ is the script's own process number, so the script kills itself, after head has already
    // written 20 bytes of the output.
    QTest::newRow("crash after part of the output") << BatchOutputOption::Overwrite << QByteArray("kill -SEGV $$")
                                                    << "ended by a signal";
    QTest::newRow("killed, backup mode") << BatchOutputOption::Backup << QByteArray("kill -KILL $$")
                                         << "ended by a signal";
    // tidy itself ends with 0, 1 or 2 for no messages, warnings and errors, so 3 counts as
    // abnormal although no signal was involved.
    QTest::newRow("exit status 3") << BatchOutputOption::Overwrite << QByteArray("exit 3") << "exit status 3";
}

void TestBatchRun::tidyEndedAbnormally()
{
    QFETCH(BatchOutputOption, option);
    QFETCH(QByteArray, ending);
    QFETCH(QString, says);
    mft::TempAppDir app;
    // Writes half of its output, then ends abnormally.
    app.installFakeTidy("#!/bin/sh\nhead -c 20 \"$7\" > \"$4\"\n" + ending + "\n");
    QTemporaryDir site;
    mft::writeFile(site.filePath("page.htm"), CleanDoc);
    Recorder rec;
    // Partial output exists when the script ends, so finding an output file must not be enough to
    // replace the page. The page keeps its bytes and counts as done but not as processed.
    QCOMPARE(BatchRun(app.folders()).ProcessFileList({site.filePath("page.htm")}, option, rec.callbacks()).processed(), 0);
    QCOMPARE(mft::readFile(site.filePath("page.htm")), CleanDoc);
    QCOMPARE(rec.skipped.size(), 1);
    QVERIFY2(rec.skipped[0].contains("ended abnormally (" + says + ")"), qPrintable(rec.skipped[0]));
    QCOMPARE(rec.done, QList<int>{1});
    QCOMPARE(leftovers(app), QStringList());
}

void TestBatchRun::backupFailureKeepsOriginal_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("read-only backup") << "readonly";
    QTest::newRow("backup name is a folder") << "folder";
}

void TestBatchRun::backupFailureKeepsOriginal()
{
    QFETCH(QString, obstacle);
    mft::TempAppDir app;
    QTemporaryDir site;
    mft::writeFile(site.filePath("page.htm"), CleanDoc);
    mft::writeFile(site.filePath("other.htm"), CleanDoc);
    const QString backup = site.filePath("~page.htm");
    if (obstacle == "folder") {
        QVERIFY(QDir().mkpath(backup));
    } else {
        mft::writeFile(backup, "an older backup");
        // The folder stays writable, so the backup could still be replaced by renaming another
        // file over it. The run has to respect the file's own permissions and report it as
        // read-only instead.
        QFile::setPermissions(backup, QFile::ReadOwner | QFile::ReadGroup);
    }
    Recorder rec;
    // The 1 is other.htm: a backup that cannot be written costs its own page the tidying but does
    // not end the run.
    QCOMPARE(BatchRun(app.folders()).ProcessFileList({site.filePath("page.htm"), site.filePath("other.htm")},
                                                  BatchOutputOption::Backup, rec.callbacks())
                 .processed(),
             1);
    // Without its backup the original is not replaced.
    QCOMPARE(mft::readFile(site.filePath("page.htm")), CleanDoc);
    // The line names the backup and the reason.
    QCOMPARE(rec.skipped.size(), 1);
    const QString line = rec.skipped.first();
    QVERIFY2(line.startsWith(site.filePath("page.htm") + ": its backup \"" + backup + "\" could not be written: "), qPrintable(line));
    QVERIFY2(line.contains(obstacle == "folder" ? "Is a directory" : "is read-only"), qPrintable(line));
    if (obstacle == "readonly")
        QCOMPARE(mft::readFile(backup), QByteArray("an older backup"));
    // The next file is handled as usual.
    QCOMPARE(mft::readFile(site.filePath("other.htm")), bareTidy(CleanDoc));
    QCOMPARE(mft::readFile(site.filePath("~other.htm")), CleanDoc);
}

void TestBatchRun::backupLinkIsNeverWritten_data()
{
    QTest::addColumn<bool>("dangling");
    QTest::newRow("dangling link") << true;
    QTest::newRow("link to a file") << false;
}

void TestBatchRun::backupLinkIsNeverWritten()
{
    QFETCH(bool, dangling);
    mft::TempAppDir app;
    // The link leads out of the site, so writing through it would overwrite cron-job, or create it
    // where the link dangles. That is why both rows are needed. The link itself also has to stay
    // and not be replaced by a plain backup file.
    QTemporaryDir site, elsewhere;
    const QString target = elsewhere.filePath("cron-job");
    if (!dangling)
        mft::writeFile(target, "precious");
    mft::writeFile(site.filePath("page.htm"), CleanDoc);
    QVERIFY(QFile::link(target, site.filePath("~page.htm")));
    Recorder rec;
    QCOMPARE(BatchRun(app.folders()).ProcessFileList({site.filePath("page.htm")}, BatchOutputOption::Backup,
                                                  rec.callbacks())
                 .processed(),
             0);
    QCOMPARE(QFileInfo::exists(target), !dangling);
    if (!dangling)
        QCOMPARE(mft::readFile(target), QByteArray("precious"));
    QVERIFY(QFileInfo(site.filePath("~page.htm")).isSymLink());
    QCOMPARE(mft::readFile(site.filePath("page.htm")), CleanDoc);
    QCOMPARE(rec.skipped, QStringList{site.filePath("page.htm") + ": its backup \"" + site.filePath("~page.htm")
                                      + "\" is a symbolic link"});
}

void TestBatchRun::oddNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<BatchOutputOption>("option");
    // "~" + N + "err.txt" passes the 255-byte limit from 248 characters on.
    const QString longName = QString(244, QLatin1Char('n')) + ".htm";
    // 1 + 248 + 7 makes 256 bytes, one over the limit, so a temporary file named after the page in
    // that way could not be created.
    QTest::newRow("248 characters") << longName << BatchOutputOption::Overwrite;
    // The backup's own name needs 1 + 248 = 249 bytes and still fits, so this page has to be
    // tidied with its backup.
    QTest::newRow("248 characters, backup") << longName << BatchOutputOption::Backup;
    // A line break is allowed in a file name here. If the run passed names on as lines of text,
    // this one would fall apart into two.
    QTest::newRow("line break") << "two\nlines.htm" << BatchOutputOption::Backup;
    QTest::newRow("carriage return") << "cr\r.htm" << BatchOutputOption::Overwrite;
}

void TestBatchRun::oddNames()
{
    QFETCH(QString, name);
    QFETCH(BatchOutputOption, option);
    mft::TempAppDir app;
    QTemporaryDir site;
    mft::writeFile(site.filePath(name), WarningDoc);
    Recorder rec;
    const int processed = BatchRun(app.folders()).ProcessFileList({site.filePath(name)}, option, rec.callbacks()).processed();
    // Checked before the count, so that a failure prints the reason the run gave.
    QVERIFY2(rec.skipped.isEmpty(), qPrintable(rec.skipped.join('\n')));
    QCOMPARE(processed, 1);
    QCOMPARE(mft::readFile(site.filePath(name)), bareTidy(WarningDoc));
    // The listing below is sorted by name, and "~" sorts after the letters these names begin with,
    // so the page comes first and its backup second.
    QStringList expected{name};
    if (option == BatchOutputOption::Backup) {
        QCOMPARE(mft::readFile(site.filePath("~" + name)), WarningDoc);
        expected << "~" + name;
    }
    // No stray file anywhere.
    QCOMPARE(QDir(site.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             expected);
    QCOMPARE(leftovers(app), QStringList());
}

void TestBatchRun::checkWritesNothing_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("changeWhileChecked"); // another program saves the page while tidy reads it
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("detail");
    QTest::newRow("clean") << CleanDoc << false << false << int(mf::BatchOutcome::Checked) << "";
    QTest::newRow("warnings") << WarningDoc << false << false << int(mf::BatchOutcome::Checked) << "";
    // "ERROR" is a mark for the test function, which then looks for tidy's message about foo
    // inside the detail instead of comparing the whole text.
    QTest::newRow("errors") << ErrorDoc << false << false << int(mf::BatchOutcome::UnchangedErrors) << "ERROR";
    // A check writes nothing, so a read-only page is no obstacle here, while the writing modes
    // skip it.
    QTest::newRow("read-only, checked all the same") << WarningDoc << true << false << int(mf::BatchOutcome::Checked) << "";
    QTest::newRow("saved by another program meanwhile") << CleanDoc << false << true << int(mf::BatchOutcome::Skipped)
                                                         << "changed during the run; check it again";
}

void TestBatchRun::checkWritesNothing()
{
    QFETCH(QByteArray, page);
    QFETCH(bool, readOnly);
    QFETCH(bool, changeWhileChecked);
    QFETCH(int, outcome);
    QFETCH(QString, detail);
    mft::TempAppDir app;
    // The script appends to the page after reading it, so its result belongs to bytes that are no
    // longer there. The run has to notice this even though it would not write the page, and report
    // it as skipped.
    if (changeWhileChecked)
        app.installFakeTidy("#!/bin/sh\ncat \"$7\" > \"$4\"\nprintf '<!-- theirs -->' >> \"$7\"\n");
    QTemporaryDir site;
    const QString file = site.filePath("page.htm");
    mft::writeFile(file, page);
    if (readOnly)
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
    // The snapshot holds names and bytes of the whole site, so an extra file or a rewritten page
    // would both show when it is compared after the check.
    const QStringList before = treeOf(site.path());
    const mf::BatchReport report = BatchRun(app.folders()).ProcessFileList({file}, BatchOutputOption::Check);
    QCOMPARE(int(report.files[0].outcome), outcome);
    if (detail == "ERROR")
        QVERIFY2(report.files[0].detail.contains("<foo> is not recognized!"), qPrintable(report.files[0].detail));
    else
        QCOMPARE(report.files[0].detail, detail);
    // The messages are tidy's error and warning lines, each once.
    QCOMPARE(report.files[0].messageCount(mf::mkError) > 0, page == ErrorDoc);
    // ErrorDoc has to give warnings besides its error, so each page but the clean one is expected
    // to have some.
    QCOMPARE(report.files[0].messageCount(mf::mkWarning) > 0, page != CleanDoc && !changeWhileChecked);
    // The page is as it was (or as the other program saved it); no backup, no stray file.
    if (changeWhileChecked)
        QCOMPARE(mft::readFile(file), page + "<!-- theirs -->");
    else
        QCOMPARE(treeOf(site.path()), before);
    QCOMPARE(QDir(site.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"page.htm"});
    QCOMPARE(leftovers(app), QStringList());
}

void TestBatchRun::onlyRegularFilesAreOpened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo" << "it is a FIFO, not a regular file";
    QTest::newRow("socket") << "socket" << "it is a socket, not a regular file";
    // The search hands on the file a link leads to: a link in the list was put there since.
    QTest::newRow("link to a page") << "link" << "it is a symbolic link, not a regular file";
    QTest::newRow("link to a FIFO") << "fifo link" << "it is a symbolic link, not a regular file";
    // Here the page is a regular file when the run first looks at it, so a single check at the
    // start would miss the change. It has to be looked at again before it is replaced.
    QTest::newRow("FIFO put in its place while tidy works") << "fifo later"
                                                            << "changed during the run; it was left as it was";
}

void TestBatchRun::onlyRegularFilesAreOpened()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    mft::TempAppDir app;
    const QString log = app.filePath("tidied.log");
    // Notes every page it is given; on page.htm it puts a FIFO in the page's place.
    app.installFakeTidy("#!/bin/sh\necho \"$7\" >> '" + log.toUtf8()
                        + "'\ncat \"$7\" > \"$4\"\ncase \"$7\" in */page.htm) rm \"$7\"; mkfifo \"$7\";; esac\n");
    QTemporaryDir site, elsewhere;
    const QString page = site.filePath("page.htm");
    const QByteArray encoded = QFile::encodeName(page);
    mft::writeFile(elsewhere.filePath("target.htm"), CleanDoc);
    QCOMPARE(::mkfifo(QFile::encodeName(elsewhere.filePath("fifo")).constData(), 0644), 0);
    int sock = -1;
    // QVERIFY and QCOMPARE return from the function when they fail, so a guard closes the socket
    // on those ways out too. -1 means that none was opened.
    const auto closeSocket = qScopeGuard([&sock] {
        if (sock >= 0)
            ::close(sock);
    });
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(encoded.constData(), 0644), 0);
    } else if (kind == "socket") {
        sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // sun_path is a short fixed array. The strict comparison leaves at least one zero byte of
        // the cleared structure after the copied path, which ends it. bind then creates the socket
        // file in the page's place.
        QVERIFY(size_t(encoded.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
        QCOMPARE(::bind(sock, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    } else if (kind == "link") {
        QVERIFY(QFile::link(elsewhere.filePath("target.htm"), page));
    } else if (kind == "fifo link") {
        QVERIFY(QFile::link(elsewhere.filePath("fifo"), page));
    } else {
        // For "fifo later" the page begins as a regular file; the script swaps it for a FIFO once
        // it has read it.
        mft::writeFile(page, CleanDoc);
    }
    mft::writeFile(site.filePath("next.htm"), CleanDoc);

    // The run goes on a thread of its own: should it wait on a FIFO, a writer
    // that opens the FIFO and closes it again ends the wait.
    Recorder rec;
    BatchRun run(app.folders());
    // The lambda refers to local objects of this test, so no check that could leave the function
    // stands between here and future.get().
    auto future = std::async(std::launch::async, [&] {
        return run.ProcessFileList({page, site.filePath("next.htm")}, BatchOutputOption::Backup, rec.callbacks());
    });
    // A run still busy after 30 seconds is taken to be waiting on a FIFO. The loop then frees it,
    // and the failure is reported after its thread has ended, so the test program itself does not
    // hang.
    const bool waited = future.wait_for(std::chrono::seconds(30)) != std::future_status::ready;
    while (future.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        for (const QString &fifo : {page, elsewhere.filePath("fifo")}) {
            // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody reads it, so
            // this loop cannot get stuck itself. If the run is reading, the open succeeds and the
            // close gives it end of file.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    }
    const mf::BatchReport report = future.get();
    QVERIFY2(!waited, "the run waited on a FIFO");

    QCOMPARE(rec.skipped, QStringList{page + ": " + reason});
    QCOMPARE(report.files[1].outcome, mf::BatchOutcome::TidiedWithBackup);
    // tidy was never given what is not a regular file, nor the file a link leads to.
    const QStringList tidied = QString::fromUtf8(mft::readFile(log)).split('\n', Qt::SkipEmptyParts);
    // When the FIFO comes later, tidy did get the page while it was still a regular file. In the
    // other rows the log holds next.htm alone, which also shows that the run went on after the
    // skip.
    QCOMPARE(tidied, (kind == "fifo later" ? QStringList{page, site.filePath("next.htm")}
                                           : QStringList{site.filePath("next.htm")}));
    QCOMPARE(mft::readFile(elsewhere.filePath("target.htm")), CleanDoc);
    QVERIFY(!QFileInfo::exists(site.filePath("~page.htm")));
    QVERIFY(QFileInfo(page).isSymLink() == kind.contains("link"));
    // The script writes its log into the program folder, so that file is the one leftover to
    // expect.
    QCOMPARE(leftovers(app), QStringList{"tidied.log"});
}

void TestBatchRun::abandonedRunFoldersAreRemoved()
{
    mft::TempAppDir app;
    app.installFakeTidy("#!/bin/sh\ncat \"$7\" > \"$4\"\n");
    QTemporaryDir site, elsewhere;
    mft::writeFile(site.filePath("page.htm"), CleanDoc);
    mft::writeFile(elsewhere.filePath("keep.htm"), "keep");
    const QString work = app.workingFolder();
    // A killed run's folder: its owner's lock is held by no process.
    mft::writeFile(work + "/batch-killed/" + mf::BatchRunFolder::OwnerLockName, "");
    // The killed run's folder holds files, a worker's folder and links to a folder and to a file.
    // Removing it means going down into real folders but deleting links as links.
    mft::writeFile(work + "/batch-killed/config-utf8.tidy", "x");
    mft::writeFile(work + "/batch-killed/batch-worker/~page.htm", "half a page");
    QVERIFY(QFile::link(elsewhere.path(), work + "/batch-killed/batch-worker/folder-link"));
    QVERIFY(QFile::link(elsewhere.filePath("keep.htm"), work + "/batch-killed/file-link"));
    // A live run's folder; one without a lock (a run still making it); a link named like one.
    mf::BatchRunFolder live(work, mf::BatchRunFolder::Ownership::Marked);
    QVERIFY(QDir().mkpath(work + "/batch-unmarked"));
    QVERIFY(QFile::link(elsewhere.path(), work + "/batch-link"));

    QCOMPARE(BatchRun(app.folders()).ProcessFileList({site.filePath("page.htm")}, BatchOutputOption::Overwrite).processed(), 1);
    // live stands for a run in progress and has to last until these checks are done. Its folder's
    // name is made at run time, so its place between the other two is not known and the expected
    // list is sorted like the listing.
    QStringList expected{"batch-link", "batch-unmarked", QFileInfo(live.path()).fileName()};
    expected.sort();
    QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name), expected);
    QVERIFY(live.holdsFile(QLatin1String(mf::BatchRunFolder::OwnerLockName)));
    // Nothing was removed through a link.
    QCOMPARE(mft::readFile(elsewhere.filePath("keep.htm")), QByteArray("keep"));
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"keep.htm"});
}

void TestBatchRun::reportOfEveryKind_data()
{
    QTest::addColumn<BatchOutputOption>("option");
    QTest::addColumn<int>("workers");
    QTest::newRow("overwrite, one at a time") << BatchOutputOption::Overwrite << 1;
    QTest::newRow("backup, two workers") << BatchOutputOption::Backup << 2;
}

// One run with a page for each of several endings: tidied, tidied with warnings, refused, crashed,
// gone and read-only. For the other pages the script replaces itself with the real tidy through
// exec, so they get tidy's own output and exit status; on crash.htm the signal ends it before
// that.
void TestBatchRun::reportOfEveryKind()
{
    QFETCH(BatchOutputOption, option);
    QFETCH(int, workers);
    const bool backup = option == BatchOutputOption::Backup;
    mft::TempAppDir app;
    // The real tidy, except that it crashes on crash.htm.
    app.installFakeTidy("#!/bin/sh\ncase \"$7\" in *crash.htm) head -c 10 \"$7\" > \"$4\"; kill -SEGV $$;; esac\nexec '"
                        + QFile::encodeName(QStandardPaths::findExecutable("tidy")) + "' \"$@\"\n");
    QTemporaryDir site;
    mft::writeFile(site.filePath("clean.htm"), CleanDoc);
    mft::writeFile(site.filePath("crash.htm"), CleanDoc);
    mft::writeFile(site.filePath("err.htm"), ErrorDoc);
    mft::writeFile(site.filePath("readonly.htm"), WarningDoc);
    QFile::setPermissions(site.filePath("readonly.htm"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    mft::writeFile(site.filePath("warn.htm"), WarningDoc);
    // Found, then gone before the run reached it: it can't be read.
    const QStringList files{site.filePath("clean.htm"), site.filePath("crash.htm"), site.filePath("err.htm"),
                            site.filePath("gone.htm"), site.filePath("readonly.htm"), site.filePath("warn.htm")};
    Recorder rec;
    const mf::BatchReport report = BatchRun(app.folders()).ProcessFileList(files, option, rec.callbacks(), workers);

    // There has to be one result for each path given, in list order, even when two workers finish
    // in another order. The references below pick results by that position.
    QCOMPARE(report.files.size(), files.size());
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(report.files[i].file, files[i]);
    const auto tidied = backup ? mf::BatchOutcome::TidiedWithBackup : mf::BatchOutcome::Tidied;
    const mf::BatchFileReport &clean = report.files[0], &crash = report.files[1], &err = report.files[2],
                                &gone = report.files[3], &readonly = report.files[4], &warn = report.files[5];
    QCOMPARE(clean.outcome, tidied);
    QCOMPARE(clean.warnings, 0);
    QCOMPARE(warn.outcome, tidied);
    QVERIFY(warn.warnings > 0);
    QCOMPARE(warn.warnings, bareWarnings(WarningDoc));
    QCOMPARE(mft::readFile(site.filePath("warn.htm")), bareTidy(WarningDoc));
    QCOMPARE(err.outcome, mf::BatchOutcome::UnchangedErrors);
    QVERIFY2(err.detail.contains("Error: <foo> is not recognized!"), qPrintable(err.detail));
    QVERIFY2(err.describe().startsWith("left unchanged, tidy found errors"), qPrintable(err.describe()));
    QCOMPARE(mft::readFile(site.filePath("err.htm")), ErrorDoc);
    QCOMPARE(crash.outcome, mf::BatchOutcome::Skipped);
    QVERIFY2(crash.detail.contains("ended abnormally (ended by a signal)"), qPrintable(crash.detail));
    QCOMPARE(mft::readFile(site.filePath("crash.htm")), CleanDoc);
    QCOMPARE(gone.outcome, mf::BatchOutcome::Skipped);
    QCOMPARE(gone.detail, QStringLiteral("it cannot be read: No such file or directory"));
    QCOMPARE(readonly.outcome, mf::BatchOutcome::Skipped);
    QCOMPARE(readonly.detail, QStringLiteral("it is read-only"));
    QCOMPARE(mft::readFile(site.filePath("readonly.htm")), WarningDoc);
    // A file skipped before tidy ran gets no backup either; a crashed tidy's does (as a failed start's).
    QVERIFY(!QFileInfo::exists(site.filePath("~readonly.htm")));
    QVERIFY(!QFileInfo::exists(site.filePath("~gone.htm")));
    QCOMPARE(QFileInfo::exists(site.filePath("~clean.htm")), backup);

    // Processed are clean.htm, warn.htm and also err.htm, which tidy read and refused. Skipped are
    // crash.htm, gone.htm and readonly.htm. The summary splits the first three into 2 tidied and 1
    // left unchanged.
    QCOMPARE(report.processed(), 3);
    QCOMPARE(report.skipped(), 3);
    QVERIFY(!report.allTidied());
    QStringList order;
    for (const mf::BatchFileReport &f : report.attentionFirst())
        order << QFileInfo(f.file).fileName();
    // The three skipped files lead in found order, followed by the refused page, the one with
    // warnings and the clean one.
    QCOMPARE(order, (QStringList{"crash.htm", "gone.htm", "readonly.htm", "err.htm", "warn.htm", "clean.htm"}));
    QCOMPARE(report.summary(), QStringLiteral("6 files: 2 tidied, 1 left unchanged because of errors, 3 skipped; %1 warnings")
                                   .arg(report.warnings()));
    // The callbacks saw each skipped file once, and every file finish.
    QCOMPARE(rec.skipped.size(), 3);
    // The numbers count finished files and are not positions in the list, so they rise by one even
    // when two workers finish out of order.
    QCOMPARE(rec.done, (QList<int>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(leftovers(app), QStringList());
}

void TestBatchRun::parallelSameAsSequential_data()
{
    QTest::addColumn<BatchOutputOption>("option");
    QTest::addColumn<int>("workers");
    // Three worker counts with two modes give six rows. stopInTheMiddle uses the same rows, so a
    // count added here also has to suit its lower bound for tidied pages.
    for (int workers : {1, 2, 4}) {
        QTest::addRow("overwrite, %d workers", workers) << BatchOutputOption::Overwrite << workers;
        QTest::addRow("backup, %d workers", workers) << BatchOutputOption::Backup << workers;
    }
}

void TestBatchRun::parallelSameAsSequential()
{
    QFETCH(BatchOutputOption, option);
    QFETCH(int, workers);
    mft::TempAppDir app;
    // The real tidy, slow on the files whose other names come later in the
    // list, so that a run which did not wait for them would read or write
    // those names too early.
    app.installFakeTidy("#!/bin/sh\ncase \"$7\" in */page.htm|*/a.htm|*/b.htm) sleep 0.3;; esac\nexec '"
                        + QFile::encodeName(QStandardPaths::findExecutable("tidy")) + "' \"$@\"\n");
    QTemporaryDir one, many;
    writeOrderedSite(one.path());
    writeOrderedSite(many.path());
    BatchRun run(app.folders());
    // The reference: each file after the other, the way the window did it.
    const QStringList sequentialFiles = searchTree(one.path());
    const mf::BatchReport sequential = run.ProcessFileList(sequentialFiles, option);
    const QStringList parallelFiles = searchTree(many.path());
    const mf::BatchReport parallel = run.ProcessFileList(parallelFiles, option, {}, workers);

    // treeOf lists links as links with their text, so this also shows whether a run turned
    // link.htm into a plain file.
    QCOMPARE(treeOf(many.path()), treeOf(one.path()));
    QCOMPARE(parallel.files.size(), sequential.files.size());
    for (int i = 0; i < sequential.files.size(); ++i) {
        // The two sites have different roots, so the paths are compared relative to them. Equal
        // positions also prove that the workers did not change the order of the report.
        QCOMPARE(QDir(many.path()).relativeFilePath(parallel.files[i].file),
                 QDir(one.path()).relativeFilePath(sequential.files[i].file));
        QCOMPARE(parallel.files[i].outcome, sequential.files[i].outcome);
        QCOMPARE(parallel.files[i].warnings, sequential.files[i].warnings);
    }
    // The run did what the tree is there for.
    QCOMPARE(mft::readFile(one.filePath("c.htm")), ErrorDoc);
    QVERIFY(mft::readFile(one.filePath("a.htm")) != CleanDoc);
    // ~page.htm was handled after page.htm had put its backup there.
    if (option == BatchOutputOption::Backup)
        QCOMPARE(mft::readFile(one.filePath("~~page.htm")), WarningDoc);
    QCOMPARE(leftovers(app), QStringList());
}

void TestBatchRun::stopInTheMiddle_data()
{
    parallelSameAsSequential_data();
}

void TestBatchRun::stopInTheMiddle()
{
    QFETCH(BatchOutputOption, option);
    QFETCH(int, workers);
    mft::TempAppDir app;
    // exec keeps the process number, so the one written with $$ belongs to the sleep that has to
    // be killed. The 20 bytes are written before it, so a stopped page has partial output that
    // must not reach the site.
    const QString pids = app.filePath("pids");
    // Marks the pages it tidies; on the slow ones it writes part of its
    // output, notes its process and hangs until it is killed.
    app.installFakeTidy("#!/bin/sh\ncase \"$7\" in *slow*) head -c 20 \"$7\" > \"$4\"; echo $$ >> '" + pids.toUtf8()
                        + "'; exec sleep 600;; esac\n{ cat \"$7\"; echo '<!-- tidied -->'; } > \"$4\"\n");
    QTemporaryDir site;
    QStringList files;
    for (int i = 0; i < 12; ++i) {
        // From 4 on, i % 3 == 1 holds for 4, 7 and 10, which gives p04slow, p07slow and p10slow.
        // The four quick pages in front let some work be finished before the stop.
        files << site.filePath(QStringLiteral("p%1%2.htm").arg(i, 2, 10, QLatin1Char('0')).arg(i >= 4 && i % 3 == 1 ? "slow" : ""));
        mft::writeFile(files.last(), CleanDoc);
    }
    // Set by the stopper thread and read by the run, hence atomic. The run gets its address, so it
    // has to outlive the run.
    std::atomic<bool> stop{false};
    // Pressed once a tidy is half-way through a page.
    std::thread stopper([&] {
        // readFile gives "<missing>" for a file that is not there, so that text and an empty log
        // both mean that no page is hanging yet. Waiting for the log and not for a fixed time
        // makes sure that the stop falls in the middle of a page.
        while (mft::readFile(pids).isEmpty() || mft::readFile(pids) == "<missing>")
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        stop = true;
    });
    Recorder rec;
    BatchCallbacks callbacks = rec.callbacks();
    // abortRequested is tested above for stopping between files. This flag has to take effect
    // while a tidy is running; otherwise the run would sit out the 600 seconds of the sleep.
    callbacks.stop = &stop;
    const mf::BatchReport report = BatchRun(app.folders()).ProcessFileList(files, option, callbacks, workers);
    // Destroying a std::thread that was not joined ends the program, so the join comes before the
    // first check that may return from the test.
    stopper.join();

    // Every page is either untouched or completely tidied; its backup is
    // there exactly when it was tidied, and complete.
    int tidied = 0;
    for (int i = 0; i < files.size(); ++i) {
        const QByteArray now = mft::readFile(files[i]);
        const QString backup = QFileInfo(files[i]).dir().filePath("~" + QFileInfo(files[i]).fileName());
        // The whole text is compared, so a page that received the first 20 bytes or lost its last
        // line matches neither state and fails the next check.
        const bool done = now == CleanDoc + "<!-- tidied -->\n";
        QVERIFY2(done || now == CleanDoc, qPrintable(files[i]));
        // A page without the mark has to be reported as Stopped, whether its tidy was killed or it
        // was not begun.
        QCOMPARE(report.files[i].outcome == mf::BatchOutcome::Stopped, !done);
        if (option == BatchOutputOption::Backup)
            QCOMPARE(mft::readFile(backup), done ? CleanDoc : QByteArray("<missing>"));
        tidied += done;
    }
    QCOMPARE(mft::readFile(site.filePath("p04slow.htm")), CleanDoc);
    // When p04slow started, at most workers - 1 of the four pages before it were still running.
    QVERIFY(tidied >= 4 - (workers - 1));
    QVERIFY(report.stopped());
    // The hanging tidy processes were killed, and nothing is left of the run.
    for (const QByteArray &pid : mft::readFile(pids).trimmed().split('\n'))
        QVERIFY2(::kill(pid.toInt(), 0) != 0, pid.constData());
    // A stopped run still announces its end once, so a caller can rely on finished to tidy up
    // after a stop.
    QCOMPARE(rec.finished, 1);
    QCOMPARE(leftovers(app), QStringList{"pids"});
}

void TestBatchRun::clearTempFolder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("subfolder");
    QTest::addColumn<bool>("result");
    // The hidden file matters: a plain listing leaves it out, and if it stayed behind the folder
    // could not be removed.
    QTest::newRow("files only") << QStringList{"~a.htm", "~a.htmerr.txt", ".hidden"} << QString() << true;
    QTest::newRow("empty") << QStringList{} << QString() << true;
    QTest::newRow("a subfolder stays") << QStringList{"~a.htm"} << QString("keep") << false;
}

void TestBatchRun::clearTempFolder()
{
    QFETCH(QStringList, files);
    QFETCH(QString, subfolder);
    QFETCH(bool, result);
    QTemporaryDir dir;
    const QString temp = dir.filePath("temp");
    QVERIFY(QDir().mkpath(temp));
    for (const QString &f : files)
        mft::writeFile(temp + "/" + f, "x");
    if (!subfolder.isEmpty())
        mft::writeFile(temp + "/" + subfolder + "/inner.txt", "x");
    QCOMPARE(BatchRun::ClearTempFolder(temp), result);
    for (const QString &f : files)
        QVERIFY(!QFileInfo::exists(temp + "/" + f));
    // The result tells whether the folder itself is gone, not whether its files are. With the
    // subfolder "keep", ~a.htm is deleted, the folder stays with inner.txt untouched, and the call
    // returns false.
    QCOMPARE(QFileInfo::exists(temp), !result);
    if (!subfolder.isEmpty())
        QCOMPARE(mft::readFile(temp + "/" + subfolder + "/inner.txt"), QByteArray("x"));
    QVERIFY(!BatchRun::ClearTempFolder(dir.filePath("missing")));
}

void TestBatchRun::safeCopy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("copied");
    QTest::newRow("replace") << "replace" << true;
    QTest::newRow("new target") << "new" << true;
    QTest::newRow("read-only target kept") << "readonly" << false;
    QTest::newRow("missing source") << "nosource" << false;
    QTest::newRow("target is a folder") << "folder" << false;
}

void TestBatchRun::safeCopy()
{
    QFETCH(QString, kind);
    QFETCH(bool, copied);
    QTemporaryDir dir;
    const QString source = dir.filePath("source.htm");
    const QString target = dir.filePath("target.htm");
    if (kind != "nosource")
        mft::writeFile(source, "new bytes");
    if (kind == "folder")
        QVERIFY(QDir().mkpath(target));
    else if (kind != "new")
        mft::writeFile(target, "old bytes");
    // "replace" sets mode 0640, which differs from the 0644 that new files commonly get. A copy
    // that put a new file in the target's place without carrying the permissions over would then
    // show in the comparison with before.
    if (kind == "readonly" || kind == "replace")
        QFile::setPermissions(target, kind == "readonly" ? QFile::ReadOwner | QFile::ReadGroup
                                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QFileDevice::Permissions before = QFileInfo(target).permissions();

    // A refused copy has to leave the old state whole: the old bytes for a read-only target or a
    // missing source, and the folder where a folder has the target's name.
    QCOMPARE(mf::SafeCopy::copyFile(source, target), copied);
    if (kind == "folder")
        QVERIFY(QFileInfo(target).isDir());
    else
        QCOMPARE(mft::readFile(target), copied ? QByteArray("new bytes") : QByteArray("old bytes"));
    // The count below takes in files but no folders: source and target make 2, while a missing
    // source or a folder as target makes 1. One more would be a temporary file left by the copy.
    if (kind == "replace")
        QCOMPARE(QFileInfo(target).permissions(), before);
    // Nothing is left beside the target.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
             qsizetype((kind == "nosource" ? 0 : 1) + (kind == "folder" ? 0 : 1)));
}

// A core application is enough, so the tests need no display. The .moc include has to follow the
// class, because it brings in the meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBatchRun)
#include "tst_batchrun.moc"
