// Runs `marrowfane --batch` the way a script or a CI job does: no display,
// private HOME and XDG folders, and checks the files, the lines and the status.
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

namespace {

const QByteArray CleanDoc =
    "<!DOCTYPE html>\n<html><head><title>clean</title></head><body><p>clean text</p></body></html>\n";
const QByteArray WarningDoc = "<html><head><title>warn</title></head><body><p>warn<center>x</center></body></html>";
const QByteArray ErrorDoc = "<html><head><title>err</title></head><body><p>x<foo>y</foo></body></html>";

struct Run
{
    int exitCode = -1;
    QStringList out;
    QString err;
};

// What bare tidy makes of a document with a configuration, and how many of
// its report lines hold "Warning".
QPair<QByteArray, int> bareTidy(const QByteArray &input, const QString &config = QStringLiteral(MF_DEFAULT_TIDY))
{
    QTemporaryDir dir;
    mft::writeFile(dir.filePath("in.htm"), input);
    QProcess tidy;
    tidy.start("tidy", {"-config", config, "-o", dir.filePath("out.htm"), "-f", dir.filePath("report.txt"),
                        dir.filePath("in.htm")});
    tidy.waitForFinished(-1);
    return {mft::readFile(dir.filePath("out.htm")), int(mft::readFile(dir.filePath("report.txt")).count("Warning"))};
}

class BatchProgram
{
public:
    QTemporaryDir home;
    QTemporaryDir bin; // a folder for PATH, with a fake tidy when one is put there
    QString path = QStringLiteral("/usr/bin:/bin");

    QString cache() const { return home.filePath("cache/marrowfane"); }

    void useFakeTidy(const QByteArray &script)
    {
        const QString tidy = bin.filePath("tidy");
        mft::writeFile(tidy, mft::withTidySummary("#!/bin/sh\nPATH=/usr/bin:/bin\n" + script));
        QFile::setPermissions(tidy, QFile::permissions(tidy) | QFile::ExeOwner);
        path = bin.path();
    }

    void start(QProcess &process, const QStringList &arguments) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        env.insert("PATH", path);
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(home.path());
        process.start(QStringLiteral(MF_PROGRAM), arguments);
    }

    static Run finish(QProcess &process)
    {
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return {};
        return {process.exitCode(),
                QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

    Run run(const QStringList &arguments) const
    {
        QProcess process;
        start(process, arguments);
        return finish(process);
    }

    // True when the working folder holds nothing of the run (or was never made).
    bool cacheIsClean() const
    {
        return QDir(cache()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty();
    }
};

} // namespace

class TestBatchCommand : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        if (!mft::haveTidy())
            QSKIP("the tidy program is not installed");
    }

    void tidiesATreeWithoutDisplay_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QString>("jobs");
        QTest::newRow("overwrite, one job") << false << "1";
        QTest::newRow("overwrite, two jobs") << false << "2";
        QTest::newRow("backup, two jobs") << true << "2";
        QTest::newRow("backup, four jobs") << true << "4";
    }

    void tidiesATreeWithoutDisplay()
    {
        QFETCH(bool, backup);
        QFETCH(QString, jobs);
        BatchProgram program;
        QTemporaryDir site;
        mft::writeFile(site.filePath("a.htm"), CleanDoc);
        mft::writeFile(site.filePath("err.htm"), ErrorDoc);
        mft::writeFile(site.filePath("ro.htm"), CleanDoc);
        QFile::setPermissions(site.filePath("ro.htm"), QFile::ReadOwner | QFile::ReadGroup);
        mft::writeFile(site.filePath("sub/w.html"), WarningDoc);
        mft::writeFile(site.filePath("sub/notes.txt"), "not a page");
        QStringList arguments{"--batch", site.path(), "--subfolders", "--jobs", jobs};
        if (backup)
            arguments << "--backup";
        const Run run = program.run(arguments);

        QCOMPARE(run.exitCode, 1); // an error page and a read-only one
        const auto [cleanOut, cleanWarnings] = bareTidy(CleanDoc);
        const auto [warnOut, warnWarnings] = bareTidy(WarningDoc);
        const QString tidied = backup ? "tidied with a backup" : "tidied";
        QCOMPARE(run.out.size(), 5);
        QCOMPARE(run.out[0], QStringLiteral("%1: %2, %3 warnings").arg(site.filePath("a.htm"), tidied).arg(cleanWarnings));
        QVERIFY2(run.out[1].startsWith(site.filePath("err.htm") + ": left unchanged, tidy found errors"), qPrintable(run.out[1]));
        QVERIFY2(run.out[1].endsWith("Error: <foo> is not recognized!"), qPrintable(run.out[1]));
        QCOMPARE(run.out[2], site.filePath("ro.htm") + ": skipped: it is read-only");
        QCOMPARE(run.out[3], QStringLiteral("%1: %2, %3 warnings").arg(site.filePath("sub/w.html"), tidied).arg(warnWarnings));
        QVERIFY2(run.out[4].startsWith("4 files: 2 tidied, 1 left unchanged because of errors, 1 skipped; "),
                 qPrintable(run.out[4]));
        QCOMPARE(run.err, QString());

        QCOMPARE(mft::readFile(site.filePath("a.htm")), cleanOut);
        QCOMPARE(mft::readFile(site.filePath("sub/w.html")), warnOut);
        QCOMPARE(mft::readFile(site.filePath("err.htm")), ErrorDoc);
        QCOMPARE(mft::readFile(site.filePath("ro.htm")), CleanDoc);
        QCOMPARE(QFileInfo::exists(site.filePath("~a.htm")), backup);
        if (backup)
            QCOMPARE(mft::readFile(site.filePath("sub/~w.html")), WarningDoc);
        QVERIFY(!QFileInfo::exists(site.filePath("~ro.htm")));
        QVERIFY(program.cacheIsClean());
    }

    void exitStatus_data()
    {
        QTest::addColumn<QStringList>("arguments"); // SITE stands for the fixture folder
        QTest::addColumn<bool>("withTidy");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("changed");
        QTest::newRow("every file tidied") << QStringList{"--batch", "SITE"} << true << 0 << QString() << true;
        QTest::newRow("an empty folder") << QStringList{"--batch", "SITE/empty"} << true << 0 << QString() << false;
        QTest::newRow("no such folder") << QStringList{"--batch", "SITE/nowhere"} << true << 2
                                        << "marrowfane: Cannot run the batch over \"SITE/nowhere\": No such file or directory\n"
                                        << false;
        QTest::newRow("a file, not a folder") << QStringList{"--batch", "SITE/a.htm"} << true << 2
                                              << "marrowfane: Cannot run the batch over \"SITE/a.htm\": it is not a folder\n"
                                              << false;
        QTest::newRow("no tidy") << QStringList{"--batch", "SITE"} << false << 2
                                 << QStringLiteral("marrowfane: No tidy program was found (looked in %1 and on PATH).\n")
                                        .arg(QFileInfo(QStringLiteral(MF_PROGRAM)).absolutePath())
                                 << false;
        QTest::newRow("~ paths without --yes")
            << QStringList{"--batch", "SITE", "--subfolders"} << true << 2
            << "marrowfane: There are files with prefix (~) in the folder, the first is \"SITE/sub/~old.htm\". "
               "No file was changed; add --yes to tidy them as well.\n"
            << false;
        QTest::newRow("~ paths with --yes") << QStringList{"--batch", "SITE", "--subfolders", "--yes"} << true << 0
                                            << QString() << true;
        QTest::newRow("missing configuration") << QStringList{"--batch", "SITE", "--config", "SITE/none.tidy"} << true
                                               << 2
                                               << "marrowfane: Cannot read the tidy configuration \"SITE/none.tidy\": "
                                                  "No such file or directory\n"
                                               << false;
        QTest::newRow("configuration is a folder") << QStringList{"--batch", "SITE", "--config", "SITE/empty"} << true
                                                   << 2
                                                   << "marrowfane: Cannot read the tidy configuration \"SITE/empty\": "
                                                      "it is not a file\n"
                                                   << false;
        QTest::newRow("--jobs 0") << QStringList{"--batch", "SITE", "--jobs", "0"} << true << 2
                                  << "marrowfane: The value of --jobs must be a whole number from 1 to 256: '0'.\n"
                                     "Try 'marrowfane --help' for the options.\n"
                                  << false;
        QTest::newRow("--batch without a folder") << QStringList{"--batch"} << true << 2
                                                  << "marrowfane: Missing value after '--batch'.\n"
                                                     "Try 'marrowfane --help' for the options.\n"
                                                  << false;
        QTest::newRow("--backup without --batch") << QStringList{"--backup", "SITE/a.htm"} << true << 1
                                                  << "marrowfane: '--backup' is used with --batch only.\n"
                                                     "Try 'marrowfane --help' for the options.\n"
                                                  << false;
    }

    void exitStatus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withTidy);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(bool, changed);
        BatchProgram program;
        if (!withTidy)
            program.path = program.bin.path();
        QTemporaryDir site;
        mft::writeFile(site.filePath("a.htm"), CleanDoc);
        mft::writeFile(site.filePath("sub/~old.htm"), CleanDoc);
        QVERIFY(QDir().mkpath(site.filePath("empty")));
        arguments.replaceInStrings("SITE", site.path());
        error.replace("SITE", site.path());

        const Run run = program.run(arguments);
        QCOMPARE(run.exitCode, status);
        QCOMPARE(run.err, error);
        QCOMPARE(mft::readFile(site.filePath("a.htm")) != CleanDoc, changed);
        if (status == 2)
            QCOMPARE(run.out, QStringList());
        else if (status == 0)
            QVERIFY2(run.out.last().endsWith(" skipped") == false && run.out.last().contains(" tidied"),
                     qPrintable(run.out.join('\n')));
        QVERIFY(program.cacheIsClean());
    }

    void configurationIsPassedToTidy()
    {
        BatchProgram program;
        QTemporaryDir site, elsewhere;
        // A name no shell would pass on unharmed.
        const QString config = elsewhere.filePath("-my config; touch x.tidy");
        mft::writeFile(config, "indent: no\ntidy-mark: no\nwrap: 20\n");
        mft::writeFile(site.filePath("a.htm"), WarningDoc);
        const Run run = program.run({"--batch", site.path(), "--config", config});
        QCOMPARE(run.exitCode, 0);
        const QByteArray expected = bareTidy(WarningDoc, config).first;
        QVERIFY(expected != bareTidy(WarningDoc).first);
        QCOMPARE(mft::readFile(site.filePath("a.htm")), expected);
        QVERIFY(!QFileInfo::exists(program.home.filePath("x.tidy")));
    }

    void interruptStopsCleanly()
    {
        BatchProgram program;
        const QString pids = program.home.filePath("pids");
        // Marks the pages it tidies; on the slow one it writes part of its
        // output, notes its process and hangs.
        program.useFakeTidy("case \"$7\" in *slow*) head -c 20 \"$7\" > \"$4\"; echo $$ >> '" + pids.toUtf8()
                            + "'; exec sleep 600;; esac\n{ cat \"$7\"; echo '<!-- tidied -->'; } > \"$4\"\n");
        QTemporaryDir site;
        for (const char *name : {"a.htm", "b.htm", "c-slow.htm", "d.htm", "e.htm"})
            mft::writeFile(site.filePath(name), CleanDoc);
        QProcess process;
        program.start(process, {"--batch", site.path(), "--backup", "--jobs", "1"});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pids).size() > 0, 60000);
        ::kill(pid_t(process.processId()), SIGINT);
        const Run run = BatchProgram::finish(process);

        QCOMPARE(run.exitCode, 130);
        QVERIFY2(run.err.contains("Stopped"), qPrintable(run.err));
        QCOMPARE(run.out.size(), 6);
        QVERIFY2(run.out[2].startsWith(site.filePath("c-slow.htm") + ": stopped: "), qPrintable(run.out[2]));
        QCOMPARE(run.out[3], site.filePath("d.htm") + ": stopped: the run was stopped before this file");
        QCOMPARE(run.out[5], QStringLiteral("5 files: 2 tidied, 3 not done (stopped); 0 warnings"));
        QCOMPARE(mft::readFile(site.filePath("a.htm")), CleanDoc + "<!-- tidied -->\n");
        QCOMPARE(mft::readFile(site.filePath("~a.htm")), CleanDoc);
        // The page being tidied is as it was, without a backup; so are the rest.
        for (const char *name : {"c-slow.htm", "d.htm", "e.htm"}) {
            QCOMPARE(mft::readFile(site.filePath(name)), CleanDoc);
            QVERIFY(!QFileInfo::exists(site.filePath(QStringLiteral("~") + name)));
        }
        QVERIFY(::kill(mft::readFile(pids).trimmed().toInt(), 0) != 0);
        QVERIFY(program.cacheIsClean());
    }
};

QTEST_GUILESS_MAIN(TestBatchCommand)
#include "tst_batchcommand.moc"
