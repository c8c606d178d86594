// At start the program removes the working files of tidy runs that were
// killed (their lock file is there and nobody holds it), and nothing else:
// not a run going on in another copy of the program, not the report a
// finished run left for the user, not another document's files.
#include "main/TidyLeftovers.h"
#include "tidy/TidyCommandLine.h"
#include "tidy/TidyRun.h"

#include "TestSupport.h"

#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace mf;

namespace {

QStringList runFiles(const QString &work, const QString &document)
{
    const TidyWorkFiles files = TidyWorkFiles::forDocument(QString(), work, document);
    return {files.output, files.report1, files.report2, files.runConfig, files.tidied, TidyRun::textInputPath(files)};
}

QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

} // namespace

class TstTidyLeftovers : public QObject
{
    Q_OBJECT

private slots:
    void removesOnlyKilledRuns_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("lock");
        QTest::addColumn<bool>("removed");
        QTest::newRow("killed run") << "page.htm" << "killed" << true;
        QTest::newRow("killed run of a long name") << QString(250, QLatin1Char('n')) + ".htm" << "killed" << true;
        QTest::newRow("run going on") << "page.htm" << "held" << false;
        QTest::newRow("finished run's report") << "page.htm" << "none" << false;
    }

    void removesOnlyKilledRuns()
    {
        QFETCH(QString, document);
        QFETCH(QString, lock);
        QFETCH(bool, removed);
        QTemporaryDir work;
        const QStringList files = runFiles(work.path(), document);
        for (const QString &file : files)
            mft::writeFile(file, "working text");
        // Another document's files, whose names begin with this one's.
        const QStringList others = runFiles(work.path(), document + "l");
        for (const QString &file : others)
            mft::writeFile(file, "another run");
        const QString lockPath = files.first() + ".lock";
        QLockFile held(lockPath);
        if (lock == "held") {
            QVERIFY(held.tryLock(0));
        } else if (lock == "killed") {
            const pid_t child = ::fork();
            if (child == 0) {
                QLockFile dying(lockPath);
                if (dying.tryLock(0))
                    ::raise(SIGKILL);
                ::_exit(1);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFSIGNALED(status));
            QVERIFY(QFile::exists(lockPath));
        }

        const QStringList gone = TidyLeftovers::removeKilledRuns(work.path());

        QStringList expected;
        for (const QString &file : others)
            expected << QFileInfo(file).fileName();
        if (!removed) {
            for (const QString &file : files)
                expected << QFileInfo(file).fileName();
            if (lock == "held")
                expected << QFileInfo(lockPath).fileName();
        }
        expected.sort();
        QCOMPARE(entries(work.path()), expected);
        QCOMPARE(gone.size(), removed ? files.size() : 0);
    }
};

QTEST_GUILESS_MAIN(TstTidyLeftovers)
#include "tst_tidyleftovers.moc"
