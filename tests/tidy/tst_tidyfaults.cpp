// tidy's output is taken only when it is known whole: a full disk under the
// working folder, a report cut short or no output at all leave every page as
// it was, in the window's run and in the batch.
#include "DiskFaults.h"
#include "RecordingTidyView.h"
#include "TestSupport.h"
#include "batch/BatchRun.h"
#include "tidy/TidyCommandLine.h"
#include "tidy/TidyRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace mf;

namespace {

using RecordingView = mft::RecordingTidyView;

// A clean page of about `size` bytes.
QByteArray bigPage(qsizetype size)
{
    QByteArray page = "<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n";
    while (page.size() < size)
        page += "<p>Some text of the page, with a <a href=\"x.htm\">link</a> in it.</p>\n";
    return page + "</body>\n</html>\n";
}

QString allTexts(const TidyMessageList &list)
{
    QStringList out;
    for (const TidyMessage &m : list)
        out << m.Text;
    return out.join('\n');
}

} // namespace

class TstTidyFaults : public QObject
{
    Q_OBJECT

private slots:
    // The working folder on a small disk that fills up while tidy's output is
    // written: nothing is taken, and the message names the page and the reason.
    void fullDiskInTheWindow()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        mft::ScratchMount cache(64 * 1024);
        if (!cache.isMounted())
            QSKIP("needs root to mount a small tmpfs");
        mft::TempAppDir app;
        QTemporaryDir site;
        const QString path = site.filePath("page.htm");
        const QByteArray page = bigPage(126 * 1024);
        mft::writeFile(path, page);
        const Folders folders(app.path(), app.path(), app.settingsFolder(), cache.filePath("marrowfane"));

        RecordingView view;
        TidyRun(folders, view).TidyDocument(path);
        QVERIFY(!view.replaced);
        QVERIFY(!view.modified);
        QCOMPARE(view.messages.size(), 1);
        QCOMPARE(view.messages[0].Kind, qint32(mkError));
        QVERIFY2(view.messages[0].Text.contains(path) && view.messages[0].Text.contains("the disk is full"),
                 qPrintable(view.messages[0].Text));
        QCOMPARE(mft::readFile(path), page);

        // With room again, the same run goes through.
        const Folders roomy(app.path(), app.path(), app.settingsFolder(), app.workingFolder());
        RecordingView again;
        TidyRun(roomy, again).TidyDocument(path);
        QVERIFY2(again.replaced, qPrintable(allTexts(again.messages)));
    }

    void fullDiskInTheBatch()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        mft::ScratchMount cache(64 * 1024);
        if (!cache.isMounted())
            QSKIP("needs root to mount a small tmpfs");
        mft::TempAppDir app;
        QTemporaryDir site;
        QStringList files;
        const QByteArray page = bigPage(100 * 1024);
        for (const char *name : {"a.htm", "b.htm", "c.htm"}) {
            files << site.filePath(name);
            mft::writeFile(files.last(), page);
        }
        BatchRun run(Folders(app.path(), app.path(), app.settingsFolder(), cache.filePath("marrowfane")));
        const BatchReport report = run.ProcessFileList(files, BatchOutputOption::Overwrite, {}, 2);
        for (int i = 0; i < files.size(); ++i) {
            QCOMPARE(report.files[i].outcome, BatchOutcome::Skipped);
            QVERIFY2(report.files[i].detail.contains("the disk is full"), qPrintable(report.files[i].detail));
            QCOMPARE(mft::readFile(files[i]), page);
        }
        // The run left nothing in the cache.
        QCOMPARE(QDir(cache.filePath("marrowfane")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    // Without root: writes of the program's own that fail as on a full disk
    // (the file size limit), and fake tidies that cut their output or report.
    // A write that failed for want of room says so even when the room came
    // back before anybody looked (another worker removed its files).
    void fullDiskSaidFromTheWritesError_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("full");
        QTest::newRow("no space") << ENOSPC << true;
        QTest::newRow("over quota") << EDQUOT << true;
        QTest::newRow("read-only file system") << EROFS << false;
    }

    void fullDiskSaidFromTheWritesError()
    {
        QFETCH(int, error);
        QFETCH(bool, full);
        QTemporaryDir roomy;
        const QString system = QString::fromLocal8Bit(std::strerror(error));
        const QString reason = writeFailureReason(roomy.path(), system);
        QCOMPARE(reason.startsWith(QLatin1String("the disk is full")), full);
        QVERIFY(reason.contains(system));
    }

    void outputNotKnownWhole_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("withSummary");
        QTest::addColumn<qint64>("fileSizeLimit");
        QTest::addColumn<QString>("says");

        const QByteArray copy = "#!/bin/sh\ncat \"$7\" > \"$4\"\n";
        QTest::newRow("our write of the output fails") << copy << true << qint64(16 * 1024) << "could not be written";
        QTest::newRow("report without its summary line")
            << QByteArray("#!/bin/sh\nprintf 'line 1 column 1 - Warning: w\\n' > \"$6\"\ncat \"$7\" > \"$4\"\n") << false
            << qint64(0) << "is incomplete";
        QTest::newRow("no output for a page with text") << QByteArray("#!/bin/sh\nexit 0\n") << true << qint64(0)
                                                        << "no text";
    }

    void outputNotKnownWhole()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, withSummary);
        QFETCH(qint64, fileSizeLimit);
        QFETCH(QString, says);
        mft::TempAppDir app;
        app.installFakeTidy(script, withSummary ? mft::TempAppDir::FakeReport::WithSummary
                                                : mft::TempAppDir::FakeReport::AsWritten);
        QTemporaryDir site;
        const QString path = site.filePath("page.htm");
        const QByteArray page = bigPage(64 * 1024);
        mft::writeFile(path, page);

        std::unique_ptr<mft::FileSizeLimit> limit;
        if (fileSizeLimit > 0)
            limit = std::make_unique<mft::FileSizeLimit>(fileSizeLimit);
        RecordingView view;
        TidyRun(app.folders(), view).TidyDocument(path);
        QVERIFY(!view.replaced);
        QVERIFY(!view.modified);
        QVERIFY2(allTexts(view.messages).contains(says), qPrintable(allTexts(view.messages)));

        const BatchReport report = BatchRun(app.folders()).ProcessFileList({path}, BatchOutputOption::Overwrite);
        limit.reset();
        QCOMPARE(report.files[0].outcome, BatchOutcome::Skipped);
        QVERIFY2(report.files[0].detail.contains(says), qPrintable(report.files[0].detail));
        QCOMPARE(mft::readFile(path), page);
    }

    // Another program saves the page while tidy works on it: that save is
    // kept, in either mode, and the report says why the page was left.
    void pageSavedDuringTheBatch_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("overwrite") << int(BatchOutputOption::Overwrite);
        QTest::newRow("backup") << int(BatchOutputOption::Backup);
    }

    void pageSavedDuringTheBatch()
    {
        QFETCH(int, mode);
        mft::TempAppDir app;
        // Tidies b.htm by copying; while it works on a.htm, a.htm is saved anew.
        app.installFakeTidy("#!/bin/sh\ncase \"$7\" in *a.htm) printf '<p>saved by the user</p>\\n' > \"$7.tmp\"; "
                            "mv \"$7.tmp\" \"$7\";; esac\n{ cat \"$7\"; echo '<!-- tidied -->'; } > \"$4\"\n");
        QTemporaryDir site;
        const QByteArray page = "<p>the page as it was</p>\n";
        mft::writeFile(site.filePath("a.htm"), page);
        mft::writeFile(site.filePath("b.htm"), page);
        const BatchReport report = BatchRun(app.folders()).ProcessFileList(
            {site.filePath("a.htm"), site.filePath("b.htm")}, BatchOutputOption(mode));
        QCOMPARE(report.files[0].outcome, BatchOutcome::Skipped);
        QVERIFY2(report.files[0].detail.contains("changed during the run"), qPrintable(report.files[0].detail));
        QCOMPARE(mft::readFile(site.filePath("a.htm")), QByteArray("<p>saved by the user</p>\n"));
        QVERIFY(!QFile::exists(site.filePath("~a.htm")));
        QVERIFY(report.files[1].tidied());
        QCOMPARE(mft::readFile(site.filePath("b.htm")), page + "<!-- tidied -->\n");
    }
};

QTEST_GUILESS_MAIN(TstTidyFaults)
#include "tst_tidyfaults.moc"
