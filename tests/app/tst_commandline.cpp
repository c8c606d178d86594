/*
 * Feeds argument lists straight to CommandLine::parse() and checks the action, documents, batch
 * options and error text that come back, without starting the program. Qt Test pairs each slot
 * ending in _data with the slot of the same name: the first fills a table, and the second runs
 * once per row and fetches the cells by column name. The help and version texts are checked as
 * plain strings in the same way. No test depends on another, so they can run alone or in any
 * order.
 */
#include "app/CommandLine.h"
#include "app/Version.h"

#include <QTest>

using mf::CommandLine;
using Action = CommandLine::Action;

// Test columns are kept as QVariant, so Action must be a known metatype before addColumn<Action>()
// is compiled. The macro has to stand at global scope.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    // Cells are streamed in the order of the addColumn() calls, and their types must match
    // exactly. The first argument is always the program's own path, which must not come back as a
    // document: "nothing" passes just that path and expects an empty list.
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QString>("error");

        const QString p = QStringLiteral("/usr/bin/marrowfane");
        QTest::newRow("nothing") << QStringList{p} << Action::OpenWindow << QStringList{} << QString();
        QTest::newRow("a file") << QStringList{p, "/tmp/a page.htm"} << Action::OpenWindow
                                << QStringList{"/tmp/a page.htm"} << QString();
        // The names are given against the alphabet, so a parser that sorted its documents would
        // fail here.
        QTest::newRow("two files, in order") << QStringList{p, "b.htm", "a.htm"} << Action::OpenWindow
                                             << QStringList{"b.htm", "a.htm"} << QString();
        // The "--" ends the options and is itself dropped: what follows is a file even when it
        // begins with a dash.
        QTest::newRow("a file named like an option, after --") << QStringList{p, "--", "-v.htm"}
                                                               << Action::OpenWindow << QStringList{"-v.htm"} << QString();
        QTest::newRow("--help") << QStringList{p, "--help"} << Action::ShowHelp << QStringList{} << QString();
        QTest::newRow("-h") << QStringList{p, "-h"} << Action::ShowHelp << QStringList{} << QString();
        QTest::newRow("--version") << QStringList{p, "--version"} << Action::ShowVersion << QStringList{} << QString();
        // Files are collected even when the action will not open them.
        QTest::newRow("-v after a file") << QStringList{p, "a.htm", "-v"} << Action::ShowVersion
                                         << QStringList{"a.htm"} << QString();
        // The version option comes first here, so a parser that obeyed the first option it met
        // would fail.
        QTest::newRow("help wins over version") << QStringList{p, "-v", "-h"} << Action::ShowHelp << QStringList{}
                                                << QString();
        // Qt's own options, with their values, are Qt's: they are neither
        // refused nor taken for files, wherever they stand.
        QTest::newRow("Qt's options beside --version") << QStringList{p, "-platform", "offscreen", "--version"}
                                                       << Action::ShowVersion << QStringList{} << QString();
        // Covers the forms a Qt option can take: value in the next argument ("--platform xcb"),
        // value after an equals sign ("-style=fusion") and no value ("-reverse"). "xcb" and "T"
        // must be swallowed as values, while "b.htm", after them, is still a file.
        QTest::newRow("Qt's options around files")
            << QStringList{p, "--platform", "xcb", "a.htm", "-style=fusion", "-reverse", "-qwindowtitle", "T", "b.htm"}
            << Action::OpenWindow << QStringList{"a.htm", "b.htm"} << QString();
        QTest::newRow("after --, a Qt option's name is a file") << QStringList{p, "--", "-reverse"}
                                                                << Action::OpenWindow << QStringList{"-reverse"}
                                                                << QString();
        QTest::newRow("unknown option beside Qt's") << QStringList{p, "-platform", "offscreen", "--bogus"}
                                                    << Action::Fail << QStringList{}
                                                    << QString("Unknown option 'bogus'.");
        // The file after the bad option is still collected, and the message quotes the option
        // without its dashes.
        QTest::newRow("unknown long option") << QStringList{p, "--bogus", "a.htm"} << Action::Fail
                                             << QStringList{"a.htm"} << QString("Unknown option 'bogus'.");
        QTest::newRow("unknown short option") << QStringList{p, "-x"} << Action::Fail << QStringList{}
                                              << QString("Unknown option 'x'.");
        QTest::newRow("--batch") << QStringList{p, "--batch", "site"} << Action::RunBatch << QStringList{} << QString();
        // "site" is the value of --batch, so "a.htm" is the first real file, and it is the one the
        // message quotes.
        QTest::newRow("--batch with a file to open")
            << QStringList{p, "--batch", "site", "a.htm"} << Action::Fail << QStringList{"a.htm"}
            << QString("--batch takes no file to open: 'a.htm'.");
        QTest::newRow("--yes without --batch") << QStringList{p, "--yes"} << Action::Fail << QStringList{}
                                               << QString("'--yes' is used with --batch only.");
        QTest::newRow("--follow-links without --batch") << QStringList{p, "--follow-links"} << Action::Fail
                                                        << QStringList{}
                                                        << QString("'--follow-links' is used with --batch only.");
        // Text and out-of-range numbers get the same message, with the value quoted as typed. 257
        // is the first number above the limit.
        QTest::newRow("--jobs not a number") << QStringList{p, "--batch", "site", "--jobs", "two"} << Action::Fail
                                             << QStringList{}
                                             << QString("The value of --jobs must be a whole number from 1 to 256: 'two'.");
        QTest::newRow("--jobs too many") << QStringList{p, "--batch", "site", "--jobs", "257"} << Action::Fail
                                         << QStringList{}
                                         << QString("The value of --jobs must be a whole number from 1 to 256: '257'.");
        // Giving --batch is not enough; its value must not be empty.
        QTest::newRow("--batch, empty folder") << QStringList{p, "--batch", ""} << Action::Fail << QStringList{}
                                               << QString("--batch needs a folder.");
        QTest::newRow("help wins over --batch") << QStringList{p, "--batch", "site", "-h"} << Action::ShowHelp
                                                << QStringList{} << QString();
    }

    // Each row must name /srv/site as its folder, because batchOptions() compares the folder with
    // that fixed path rather than with a column.
    void batchOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("subfolders");
        QTest::addColumn<bool>("backup");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<QString>("config");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("followLinks");
        const QString p = QStringLiteral("marrowfane");
        // With no --jobs the count is 0, which lies outside the 1 to 256 a user may give and so
        // cannot be confused with a given value.
        QTest::newRow("defaults") << QStringList{p, "--batch", "/srv/site"} << false << false << 0 << QString() << false
                                  << false;
        // Options may stand before --batch, and its folder may be joined with an equals sign. The
        // value of --config begins with a dash and holds a space, yet must be taken whole as a
        // value, not as another option.
        QTest::newRow("everything") << QStringList{p, "--subfolders", "--batch=/srv/site", "--backup", "--jobs", "3",
                                                   "--config", "-odd name.tidy", "--yes", "--follow-links"}
                                    << true << true << 3 << "-odd name.tidy" << true << true;
    }

    void batchOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, subfolders);
        QFETCH(bool, backup);
        QFETCH(int, jobs);
        QFETCH(QString, config);
        QFETCH(bool, yes);
        QFETCH(bool, followLinks);
        const CommandLine commandLine = CommandLine::parse(arguments);
        // QCOMPARE leaves the slot on failure, so a refused command line is reported here and not
        // as a wrong option below.
        QCOMPARE(commandLine.action(), Action::RunBatch);
        const mf::BatchCommandOptions &options = commandLine.batchOptions();
        QCOMPARE(options.folder, QStringLiteral("/srv/site"));
        QCOMPARE(options.subfolders, subfolders);
        QCOMPARE(options.backup, backup);
        QCOMPARE(options.jobs, jobs);
        QCOMPARE(options.config, config);
        QCOMPARE(options.yes, yes);
        QCOMPARE(options.followLinks, followLinks);
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QStringList, documents);
        QFETCH(QString, error);

        const CommandLine commandLine = CommandLine::parse(arguments);
        QCOMPARE(commandLine.action(), action);
        // In a Fail row an empty list means "not checked"; a list with names is still compared.
        // For the other actions an empty list is a real expectation.
        if (action != Action::Fail || !documents.isEmpty())
            QCOMPARE(commandLine.documents(), documents);
        QCOMPARE(commandLine.errorText(), error);
    }

    void helpNamesTheProgramAndEveryOption()
    {
        // The path has folders in front, but the usage line must show the bare program name.
        const QString help = CommandLine::parse({"/opt/x/bin/marrowfane", "--help"}).helpText();
        QVERIFY2(help.startsWith("Usage: marrowfane [options] [file...]\n"), qPrintable(help));
        for (const char *option : {"-h, --help", "-v, --version", "--batch <folder>", "--subfolders", "--backup",
                                   "--jobs <n>", "--config <file>", "--yes", "--follow-links", "Exit status: 0", "file "})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }

    void versionReport_data()
    {
        QTest::addColumn<QString>("tidyLine");
        QTest::addColumn<QString>("secondLine");
        // A null first line stands for "no tidy"; the report then names the folder that was
        // searched.
        QTest::newRow("tidy found") << "HTML Tidy for Linux version 5.6.0" << "HTML Tidy for Linux version 5.6.0";
        QTest::newRow("no tidy") << QString() << "No tidy program was found (looked in /opt/mf/bin and on PATH).";
    }

    void versionReport()
    {
        QFETCH(QString, tidyLine);
        QFETCH(QString, secondLine);
        QCOMPARE(mf::versionReport(tidyLine, "/opt/mf/bin"),
                 QStringLiteral("Marrowfane %1\n%2\n").arg(QLatin1String(mf::ProgramVersion), secondLine));
    }
};

// No application object is created, so parse() and versionReport() must work from their arguments
// alone. The moc include is needed because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
