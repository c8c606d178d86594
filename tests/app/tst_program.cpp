// Runs the built program from the command line, the way a user or a script does.
#include "app/Version.h"

#include "TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program without any display: a --version or --help that touched
// the window system would fail here.
Run runProgram(const QStringList &arguments, const QString &path, bool offscreen = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    env.insert("QT_QPA_PLATFORM", offscreen ? "offscreen" : "xcb");
    env.insert("PATH", path);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(MF_PROGRAM), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT
private slots:
    void version_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("withTidy");
        QTest::addColumn<QString>("secondLine");
        const QString folder = QFileInfo(QStringLiteral(MF_PROGRAM)).absolutePath();
        const QString fake = QStringLiteral("HTML Tidy for Linux version 9.8.7");
        QTest::newRow("--version, tidy on PATH") << "--version" << true << fake;
        QTest::newRow("-v, tidy on PATH") << "-v" << true << fake;
        QTest::newRow("--version, no tidy")
            << "--version" << false
            << QStringLiteral("No tidy program was found (looked in %1 and on PATH).").arg(folder);
    }

    void version()
    {
        QFETCH(QString, option);
        QFETCH(bool, withTidy);
        QFETCH(QString, secondLine);

        QTemporaryDir bin;
        if (withTidy) {
            const QString tidy = bin.filePath("tidy");
            mft::writeFile(tidy, "#!/bin/sh\n[ \"$1\" = -v ] && echo 'HTML Tidy for Linux version 9.8.7'\nexit 0\n");
            QFile::setPermissions(tidy, QFile::permissions(tidy) | QFile::ExeOwner);
        }
        const Run run = runProgram({option}, bin.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("Marrowfane %1\n%2\n").arg(QLatin1String(mf::ProgramVersion), secondLine));
    }

    void help()
    {
        const Run run = runProgram({"--help"}, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith("Usage: marrowfane [options] [file]\n"), qPrintable(run.out));
        QVERIFY2(run.out.contains("--version"), qPrintable(run.out));
    }

    void unknownOptionIsRefused()
    {
        // Past the early answers the window's application object exists, so
        // this one runs on the offscreen platform.
        const Run run = runProgram({"--no-such-option", "page.htm"}, QString(), true);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("marrowfane: Unknown option 'no-such-option'.\n"
                                  "Try 'marrowfane --help' for the options.\n"),
                 qPrintable(run.err));
        QCOMPARE(run.out, QString());
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
