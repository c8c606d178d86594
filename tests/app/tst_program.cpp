// Runs the built program from the command line, the way a user or a script does.
#include "app/Version.h"

#include "TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The default of -1 marks a run that did not end normally; a normal exit on Linux gives 0 to 255.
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
    // With xcb chosen and no display named, creating a GUI application fails, which is what
    // exposes a program that touches the window system too early.
    env.insert("QT_QPA_PLATFORM", offscreen ? "offscreen" : "xcb");
    // Replaces the whole search path, so a tidy installed on the machine is not found by way of
    // the inherited one.
    env.insert("PATH", path);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(MF_PROGRAM), arguments);
    // A failed start, a timeout and a crash all give the default Run, so any test expecting 0, 1
    // or 2 fails on its exit code.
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
        // The report names the program's own folder, so the expected text is derived from the path
        // of the built program. The "no tidy" row relies on there being no tidy in that folder.
        const QString folder = QFileInfo(QStringLiteral(MF_PROGRAM)).absolutePath();
        // Must stay the same text as the script in version() prints.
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

        // Without tidy this folder stays empty and is still the whole PATH.
        QTemporaryDir bin;
        if (withTidy) {
            const QString tidy = bin.filePath("tidy");
            // The script answers only when its first argument is -v, and exits with 0 either way.
            // Its shell is named by full path, so the replaced PATH does not matter.
            mft::writeFile(tidy, "#!/bin/sh\n[ \"$1\" = -v ] && echo 'HTML Tidy for Linux version 9.8.7'\nexit 0\n");
            // The program can run the script only if it has execute permission.
            QFile::setPermissions(tidy, QFile::permissions(tidy) | QFile::ExeOwner);
        }
        const Run run = runProgram({option}, bin.path());
        QCOMPARE(run.exitCode, 0);
        // The whole output is compared, so a stray extra line fails as well.
        QCOMPARE(run.out, QStringLiteral("Marrowfane %1\n%2\n").arg(QLatin1String(mf::ProgramVersion), secondLine));
    }

    void help()
    {
        const Run run = runProgram({"--help"}, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith("Usage: marrowfane [options] [file...]\n"), qPrintable(run.out));
        QVERIFY2(run.out.contains("--version"), qPrintable(run.out));
    }

    // Refusals come before any window system is needed: without a display
    // they are the same words and statuses.
    void badCommandLineIsRefusedWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // The rows without --batch expect status 1, and the one with --batch expects 2, so a
        // script can rely on the difference.
        QTest::newRow("unknown option") << QStringList{"--no-such-option", "page.htm"} << 1
                                        << "Unknown option 'no-such-option'.";
        QTest::newRow("unknown option beside Qt's own") << QStringList{"-style", "fusion", "--bogus"} << 1
                                                        << "Unknown option 'bogus'.";
        QTest::newRow("batch option without --batch") << QStringList{"--backup", "page.htm"} << 1
                                                      << "'--backup' is used with --batch only.";
        QTest::newRow("bad value") << QStringList{"--batch", "site", "--jobs", "x"} << 2
                                   << "The value of --jobs must be a whole number from 1 to 256: 'x'.";
    }

    void badCommandLineIsRefusedWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, error);
        const Run run = runProgram(arguments, QString());
        QCOMPARE(run.exitCode, status);
        // Both lines go to standard error and nothing to standard output. For "--jobs x" the first
        // line is "marrowfane: " followed by the message quoting 'x'.
        QCOMPARE(run.err, "marrowfane: " + error + "\nTry 'marrowfane --help' for the options.\n");
        QCOMPARE(run.out, QString());
    }

    void helpBesideQtOptionsWithoutDisplay()
    {
        // Even when xcb is asked for by name, help must be printed before Qt tries to connect to a
        // display.
        const Run run = runProgram({"-platform", "xcb", "--help"}, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith("Usage: marrowfane [options] [file...]\n"), qPrintable(run.out));
    }
};

// The test itself needs only a core application, so it too runs without a display.
QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
