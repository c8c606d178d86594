#include "batch/BatchRun.h"
#include "batch/FileSearch.h"
#include "batch/SafeCopy.h"
#include "common/Error.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using mf::BatchCallbacks;
using mf::BatchOutputOption;
using mf::BatchRun;

Q_DECLARE_METATYPE(BatchOutputOption)

namespace {

const QByteArray CleanDoc =
    "<!DOCTYPE html>\n<html><head><title>clean</title></head><body><p>clean text</p></body></html>\n";
const QByteArray WarningDoc = "<html><head><title>warn</title></head><body><p>warn<center>x</center></body></html>";
const QByteArray ErrorDoc = "<html><head><title>err</title></head><body><p>x<foo>y</foo></body></html>";

// What tidy on its own makes of a document with the same configuration; empty when it writes nothing.
QByteArray bareTidy(const QByteArray &input)
{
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
    const QByteArray out = bareTidy(input);
    return out.isNull() ? input : out;
}

// Records what a run reported through its callbacks.
struct Recorder
{
    QList<int> started;
    QList<int> done;
    int finished = 0;
    int abortAfter = -1;
    bool busy = false;

    BatchCallbacks callbacks()
    {
        BatchCallbacks cb;
        cb.abortRequested = [this] { return abortAfter >= 0 && done.size() >= abortAfter; };
        cb.started = [this](int n) { started << n; };
        cb.fileDone = [this](int n) { done << n; };
        cb.setBusy = [this](bool b) { busy = b; };
        cb.finished = [this] { ++finished; };
        return cb;
    }
};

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
    void tempFolderCannotBeMade();
    void linkedFileWrittenThrough();
    void clearTempFolder_data();
    void clearTempFolder();
    void safeCopy_data();
    void safeCopy();
};

void TestBatchRun::init()
{
    if (!mft::haveTidy())
        QSKIP("the tidy program is not installed");
}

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
    QCOMPARE(BatchRun(app.path()).ProcessFileList(files, option, rec.callbacks()), 3);

    for (const auto &[name, bytes] : docs) {
        QCOMPARE(mft::readFile(site.filePath(name)), tidiedOrSame(bytes));
        const QString backup = site.filePath("~" + name);
        if (option == BatchOutputOption::Backup)
            QCOMPARE(mft::readFile(backup), bytes);
        else
            QVERIFY(!QFileInfo::exists(backup));
    }
    QVERIFY(mft::readFile(site.filePath("clean.htm")) != CleanDoc);
    QCOMPARE(mft::readFile(site.filePath("err.htm")), ErrorDoc);
    QCOMPARE(rec.started, QList<int>{3});
    QCOMPARE(rec.done, (QList<int>{1, 2, 3}));
    QCOMPARE(rec.finished, 1);
    QVERIFY(!rec.busy);
    QVERIFY(!QFileInfo::exists(app.filePath("temp")));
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
    BatchRun(app.path()).ProcessFileList({site.filePath("index.html"), site.filePath("sub/index.html")}, option);
    QCOMPARE(mft::readFile(site.filePath("index.html")), bareTidy(CleanDoc));
    // The first file's output must not be taken for the second's, which tidy refused.
    QCOMPARE(mft::readFile(site.filePath("sub/index.html")), ErrorDoc);
    if (option == BatchOutputOption::Backup)
        QCOMPARE(mft::readFile(site.filePath("sub/~index.html")), ErrorDoc);
}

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
    BatchRun run(app.path());
    run.ProcessFileList(search(), BatchOutputOption::Backup);
    const QByteArray once = bareTidy(WarningDoc);
    QCOMPARE(mft::readFile(site.filePath("page.htm")), once);
    QCOMPARE(mft::readFile(site.filePath("~page.htm")), WarningDoc);

    const QStringList second = search();
    QCOMPARE(second, (QStringList{site.filePath("page.htm"), site.filePath("~page.htm")}));
    QCOMPARE(run.ProcessFileList(second, BatchOutputOption::Backup), 2);
    const QByteArray twice = tidiedOrSame(once);
    QCOMPARE(mft::readFile(site.filePath("page.htm")), twice);
    // ~page.htm first became a copy of the once-tidied page.htm, then was handled as a file itself.
    QCOMPARE(mft::readFile(site.filePath("~~page.htm")), once);
    QCOMPARE(mft::readFile(site.filePath("~page.htm")), twice);
    QVERIFY(!QFileInfo::exists(app.filePath("temp")));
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
    QCOMPARE(BatchRun(app.path()).ProcessFileList({site.filePath("a.htm"), site.filePath("b.htm")}, option,
                                                  rec.callbacks()),
             2);
    QCOMPARE(mft::readFile(site.filePath("a.htm")), CleanDoc);
    QCOMPARE(mft::readFile(site.filePath("b.htm")), WarningDoc);
    // The backup is still made.
    QCOMPARE(QFileInfo::exists(site.filePath("~a.htm")), option == BatchOutputOption::Backup);
    QCOMPARE(rec.done, (QList<int>{1, 2}));
    QVERIFY(!QFileInfo::exists(app.filePath("temp")));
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
    QCOMPARE(BatchRun(app.path()).ProcessFileList(files, BatchOutputOption::Overwrite, rec.callbacks()), 3);
    const QByteArray tidied = bareTidy(CleanDoc);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(mft::readFile(files[i]), i < 3 ? tidied : CleanDoc);
    QCOMPARE(rec.started, QList<int>{10});
    QCOMPARE(rec.done, (QList<int>{1, 2, 3}));
    QCOMPARE(rec.finished, 1);
    QVERIFY(!QFileInfo::exists(app.filePath("temp")));
}

void TestBatchRun::emptyList()
{
    mft::TempAppDir app;
    Recorder rec;
    QCOMPARE(BatchRun(app.path()).ProcessFileList({}, BatchOutputOption::Overwrite, rec.callbacks()), 0);
    QCOMPARE(rec.started, QList<int>{0});
    QCOMPARE(rec.finished, 1);
    QVERIFY(!QFileInfo::exists(app.filePath("temp")));
}

void TestBatchRun::tempFolderCannotBeMade()
{
    mft::TempAppDir app;
    mft::writeFile(app.filePath("temp"), "a file in the way");
    QTemporaryDir site;
    mft::writeFile(site.filePath("a.htm"), CleanDoc);
    Recorder rec;
    QVERIFY_THROWS_EXCEPTION(mf::Error, BatchRun(app.path()).ProcessFileList({site.filePath("a.htm")},
                                                                            BatchOutputOption::Overwrite,
                                                                            rec.callbacks()));
    QCOMPARE(mft::readFile(site.filePath("a.htm")), CleanDoc);
    QVERIFY(rec.started.isEmpty());
    QCOMPARE(rec.finished, 0);
    QCOMPARE(mft::readFile(app.filePath("temp")), QByteArray("a file in the way"));
}

void TestBatchRun::linkedFileWrittenThrough()
{
    mft::TempAppDir app;
    QTemporaryDir site;
    mft::writeFile(site.filePath("real/target.htm"), CleanDoc);
    QVERIFY(QFile::link(site.filePath("real/target.htm"), site.filePath("link.htm")));
    BatchRun(app.path()).ProcessFileList({site.filePath("link.htm")}, BatchOutputOption::Backup);
    QVERIFY(QFileInfo(site.filePath("link.htm")).isSymLink());
    QCOMPARE(mft::readFile(site.filePath("real/target.htm")), bareTidy(CleanDoc));
    QCOMPARE(mft::readFile(site.filePath("~link.htm")), CleanDoc);
}

void TestBatchRun::clearTempFolder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("subfolder");
    QTest::addColumn<bool>("result");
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
    if (kind == "readonly" || kind == "replace")
        QFile::setPermissions(target, kind == "readonly" ? QFile::ReadOwner | QFile::ReadGroup
                                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QFileDevice::Permissions before = QFileInfo(target).permissions();

    QCOMPARE(mf::SafeCopy::copyFile(source, target), copied);
    if (kind == "folder")
        QVERIFY(QFileInfo(target).isDir());
    else
        QCOMPARE(mft::readFile(target), copied ? QByteArray("new bytes") : QByteArray("old bytes"));
    if (kind == "replace")
        QCOMPARE(QFileInfo(target).permissions(), before);
    // Nothing is left beside the target.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
             qsizetype((kind == "nosource" ? 0 : 1) + (kind == "folder" ? 0 : 1)));
}

QTEST_GUILESS_MAIN(TestBatchRun)
#include "tst_batchrun.moc"
