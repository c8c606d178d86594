/*
 * Feeds argument lists to CommandLine::parse and compares the resulting action, documents, error
 * text and batch options with expected values, then checks the help and version texts. Qt Test
 * runs a slot's _data function first, which declares columns and fills rows, and then calls the
 * slot once per row, where QFETCH reads the cells by column name. The parse table holds lines of
 * all outcomes, refused ones included, while the two option tables hold lines that must end in
 * RunBatch and look at the options behind it. The slots share no state: a fresh CommandLine is
 * parsed for each row.
 */
#include "app/CommandLine.h"
#include "app/Version.h"

#include <QTest>

using mf::CommandLine;
using Action = CommandLine::Action;

// Table cells hold their values by meta-type, so addColumn and QFETCH need the enum registered.
// The macro has to stand at global scope, before the first use of the type in a column.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    // The values of a row are streamed in the order in which the columns are added, and their
    // types must match the columns. The argument lists begin with the program's path, as argv
    // does; the row "nothing" shows that this first entry is not counted as a document.
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("documents");
        // Empty when the line is accepted. parse() compares the whole text, so a reworded message
        // has to be changed here too.
        QTest::addColumn<QString>("error");

        const QString p = QStringLiteral("/usr/bin/marrowfane");
        QTest::newRow("nothing") << QStringList{p} << Action::OpenWindow << QStringList{} << QString();
        QTest::newRow("a file") << QStringList{p, "/tmp/a page.htm"} << Action::OpenWindow
                                << QStringList{"/tmp/a page.htm"} << QString();
        QTest::newRow("two files, in order") << QStringList{p, "b.htm", "a.htm"} << Action::OpenWindow
                                             << QStringList{"b.htm", "a.htm"} << QString();
        // The leading dash would otherwise make the name look like options. The separator itself
        // must not turn up among the documents.
        QTest::newRow("a file named like an option, after --") << QStringList{p, "--", "-v.htm"}
                                                               << Action::OpenWindow << QStringList{"-v.htm"} << QString();
        QTest::newRow("--help") << QStringList{p, "--help"} << Action::ShowHelp << QStringList{} << QString();
        QTest::newRow("-h") << QStringList{p, "-h"} << Action::ShowHelp << QStringList{} << QString();
        QTest::newRow("--version") << QStringList{p, "--version"} << Action::ShowVersion << QStringList{} << QString();
        // Files are collected even when no window will open: a.htm is still listed although the
        // action is ShowVersion.
        QTest::newRow("-v after a file") << QStringList{p, "a.htm", "-v"} << Action::ShowVersion
                                         << QStringList{"a.htm"} << QString();
        // Here -v stands first, so the result comes from a fixed precedence and not from the order
        // of the options.
        QTest::newRow("help wins over version") << QStringList{p, "-v", "-h"} << Action::ShowHelp << QStringList{}
                                                << QString();
        // Qt's own options, with their values, are Qt's: they are neither
        // refused nor taken for files, wherever they stand.
        QTest::newRow("Qt's options beside --version") << QStringList{p, "-platform", "offscreen", "--version"}
                                                       << Action::ShowVersion << QStringList{} << QString();
        // Mixes the forms a Qt option can take: a value as the next argument (--platform xcb,
        // -qwindowtitle T), a value joined by an equals sign (-style=fusion) and a plain flag
        // (-reverse). Skipping just the names would leave xcb and T among the documents; giving
        // -reverse a value would swallow -qwindowtitle and leave T behind.
        QTest::newRow("Qt's options around files")
            << QStringList{p, "--platform", "xcb", "a.htm", "-style=fusion", "-reverse", "-qwindowtitle", "T", "b.htm"}
            << Action::OpenWindow << QStringList{"a.htm", "b.htm"} << QString();
        QTest::newRow("after --, a Qt option's name is a file") << QStringList{p, "--", "-reverse"}
                                                                << Action::OpenWindow << QStringList{"-reverse"}
                                                                << QString();
        // Passing over Qt's options must not let others through. The message gives the name
        // without its dashes.
        QTest::newRow("unknown option beside Qt's") << QStringList{p, "-platform", "offscreen", "--bogus"}
                                                    << Action::Fail << QStringList{}
                                                    << QString("Unknown option 'bogus'.");
        QTest::newRow("unknown long option") << QStringList{p, "--bogus", "a.htm"} << Action::Fail
                                             << QStringList{"a.htm"} << QString("Unknown option 'bogus'.");
        QTest::newRow("unknown short option") << QStringList{p, "-x"} << Action::Fail << QStringList{}
                                              << QString("Unknown option 'x'.");
        // --batch takes the next argument as its own value, so site does not appear among the
        // documents.
        QTest::newRow("--batch") << QStringList{p, "--batch", "site"} << Action::RunBatch << QStringList{} << QString();
        QTest::newRow("--check and --batch") << QStringList{p, "--check", "--batch", "site"} << Action::Fail
                                             << QStringList{} << QString("--check and --batch can't be used together.");
        // --check is a flag and takes no value. What follows it here is another option, so no path
        // is left over.
        QTest::newRow("--check without a path") << QStringList{p, "--check", "--subfolders"} << Action::Fail
                                                << QStringList{}
                                                << QString("--check needs a folder or a file (or --files-from).");
        // Unlike the folder of --batch, the path of --check is an ordinary argument, which is why
        // site is listed as a document here and not in the --batch rows.
        QTest::newRow("--check with --backup") << QStringList{p, "--check", "site", "--backup"} << Action::Fail
                                               << QStringList{"site"}
                                               << QString("--check writes no file: '--backup' is used with --batch only.");
        QTest::newRow("--warnings-as-errors with --batch")
            << QStringList{p, "--batch", "site", "--warnings-as-errors"} << Action::Fail << QStringList{}
            << QString("'--warnings-as-errors' is used with --check only.");
        QTest::newRow("--report without --check") << QStringList{p, "--report", "json", "a.htm"} << Action::Fail
                                                  << QStringList{"a.htm"}
                                                  << QString("'--report' is used with --check or --batch only.");
        // The message quotes the whole value, with the file part, and not just the format that was
        // refused.
        QTest::newRow("an unknown report format") << QStringList{p, "--check", "site", "--report", "xml:out.xml"}
                                                  << Action::Fail << QStringList{"site"}
                                                  << QString("The format of --report must be json, junit or sarif: "
                                                             "'xml:out.xml'.");
        // A colon promises a file name, so "json:" is refused, whereas plain "json" is accepted
        // and means the standard output.
        QTest::newRow("a report format with an empty file") << QStringList{p, "--check", "site", "--report", "json:"}
                                                            << Action::Fail << QStringList{"site"}
                                                            << QString("--report json: needs a file after the colon, "
                                                                       "or - for the standard output.");
        // "json" and "sarif:-" are two spellings of the same target. Different formats don't make
        // the pair acceptable, as the two reports would run together in one stream.
        QTest::newRow("two reports to the standard output")
            << QStringList{p, "--check", "site", "--report", "json", "--report", "sarif:-"} << Action::Fail
            << QStringList{"site"} << QString("Only one --report can go to the standard output.");
        // Both numbers are well formed; the value fails because K, 4, is greater than N, 3.
        QTest::newRow("a shard out of range") << QStringList{p, "--check", "site", "--shard", "4/3"} << Action::Fail
                                              << QStringList{"site"}
                                              << QString("The value of --shard must be K/N, whole numbers with 1 <= K "
                                                         "<= N <= 100000: '4/3'.");
        // K counts from 1, so the first of three shards is 1/3 and not 0/3.
        QTest::newRow("a shard zero") << QStringList{p, "--check", "site", "--shard", "0/3"} << Action::Fail
                                      << QStringList{"site"}
                                      << QString("The value of --shard must be K/N, whole numbers with 1 <= K <= N <= "
                                                 "100000: '0/3'.");
        // The value begins with the valid shard 1/3. Reading must go to the end of the text, or
        // the trailing part would be dropped silently.
        QTest::newRow("a shard not a fraction") << QStringList{p, "--check", "site", "--shard", "1/3/2"}
                                                << Action::Fail << QStringList{"site"}
                                                << QString("The value of --shard must be K/N, whole numbers with 1 <= "
                                                           "K <= N <= 100000: '1/3/2'.");
        // --yes belongs to --batch alone, while --follow-links in the next row may go with --check
        // as well; hence the two wordings.
        QTest::newRow("--yes without --batch") << QStringList{p, "--yes"} << Action::Fail << QStringList{}
                                               << QString("'--yes' is used with --batch only.");
        QTest::newRow("--follow-links without --batch") << QStringList{p, "--follow-links"} << Action::Fail
                                                        << QStringList{}
                                                        << QString("'--follow-links' is used with --check or --batch only.");
        QTest::newRow("--jobs not a number") << QStringList{p, "--batch", "site", "--jobs", "two"} << Action::Fail
                                             << QStringList{}
                                             << QString("The value of --jobs must be a whole number from 1 to 256: 'two'.");
        // 257 is the first number above the range, while "two" in the row before is no number at
        // all. Both get the same message with the value quoted.
        QTest::newRow("--jobs too many") << QStringList{p, "--batch", "site", "--jobs", "257"} << Action::Fail
                                         << QStringList{}
                                         << QString("The value of --jobs must be a whole number from 1 to 256: '257'.");
        // The option does have a value here, an empty one, so its presence alone is not enough to
        // accept the line.
        QTest::newRow("--batch, empty folder") << QStringList{p, "--batch", ""} << Action::Fail << QStringList{}
                                               << QString("--batch needs a folder.");
        QTest::newRow("help wins over --batch") << QStringList{p, "--batch", "site", "-h"} << Action::ShowHelp
                                                << QStringList{} << QString();
    }

    // Both rows name the same folder, which is why it has no column and batchOptions() compares it
    // with a constant.
    void batchOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("subfolders");
        QTest::addColumn<bool>("backup");
        // 0 stands for --jobs not given. It lies outside the range from 1 to 256 that the option
        // accepts, so it can't be confused with a number the user chose.
        QTest::addColumn<int>("jobs");
        QTest::addColumn<QString>("config");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("followLinks");
        const QString p = QStringLiteral("marrowfane");
        QTest::newRow("defaults") << QStringList{p, "--batch", "/srv/site"} << false << false << 0 << QString() << false
                                  << false;
        // Also covers the joined spelling --batch=/srv/site, options placed before --batch, and a
        // --config value that starts with a dash and holds a space: it must be taken as the value
        // and not read as more options.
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
        // A failed QCOMPARE returns from the slot, so the options below are read only for a line
        // that was accepted as a batch run.
        QCOMPARE(commandLine.action(), Action::RunBatch);
        const mf::BatchCommandOptions &options = commandLine.batchOptions();
        QCOMPARE(options.paths, QStringList{QStringLiteral("/srv/site")});
        QVERIFY(!options.check);
        QCOMPARE(options.subfolders, subfolders);
        QCOMPARE(options.backup, backup);
        QCOMPARE(options.jobs, jobs);
        QCOMPARE(options.config, config);
        QCOMPARE(options.yes, yes);
        QCOMPARE(options.followLinks, followLinks);
    }

    // Holds --check and --batch lines together: both give the action RunBatch, and options.check
    // is what tells them apart.
    void checkOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("check");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("filesFrom");
        QTest::addColumn<bool>("warningsAsErrors");
        QTest::addColumn<QString>("shard"); // K/N, or empty for none
        QTest::addColumn<QStringList>("reports"); // FORMAT:FILE, FILE empty for the standard output
        const QString p = QStringLiteral("marrowfane");
        // The "--" separator works for paths too: -b.htm after it joins the paths in the order
        // given.
        QTest::newRow("a folder and files") << QStringList{p, "--check", "site", "a.htm", "--", "-b.htm"} << true
                                            << QStringList{"site", "a.htm", "-b.htm"} << QString() << false << QString()
                                            << QStringList{};
        // A list stands in for a path, so the paths may be empty. Its "-" is kept as typed in
        // filesFrom, unlike the "-" of a report target, which becomes an empty file name.
        QTest::newRow("a list, no path") << QStringList{p, "--check", "--files-from", "-"} << true << QStringList{}
                                         << "-" << false << QString() << QStringList{};
        // A report value is split at its first colon: "sarif:x:y.sarif" gives the format sarif and
        // the file x:y.sarif. "junit" has no colon and so yields "1:", with an empty file. The
        // reports keep the order of the command line.
        QTest::newRow("everything") << QStringList{p, "--check", "site", "--warnings-as-errors", "--shard", "2/5",
                                                   "--report", "json:out.json", "--report", "junit", "--report",
                                                   "sarif:x:y.sarif"}
                                    << true << QStringList{"site"} << QString() << true << "2/5"
                                    << QStringList{"0:out.json", "1:", "2:x:y.sarif"};
        // The folder given to --batch comes first in the paths, followed by the ordinary
        // arguments.
        QTest::newRow("--batch takes files after its folder")
            << QStringList{p, "--batch", "site", "a.htm", "b.htm"} << false << QStringList{"site", "a.htm", "b.htm"}
            << QString() << false << QString() << QStringList{};
        QTest::newRow("--batch with a list and a report") << QStringList{p, "--batch", "site", "--files-from",
                                                                         "list", "--report", "json:-"}
                                                          << false << QStringList{"site"} << "list" << false
                                                          << QString() << QStringList{"0:"};
    }

    void checkOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, check);
        QFETCH(QStringList, paths);
        QFETCH(QString, filesFrom);
        QFETCH(bool, warningsAsErrors);
        QFETCH(QString, shard);
        QFETCH(QStringList, reports);
        const CommandLine commandLine = CommandLine::parse(arguments);
        // Compared before the action, so that a refused line fails with its message in the log and
        // not just with two differing action values.
        QCOMPARE(commandLine.errorText(), QString());
        QCOMPARE(commandLine.action(), Action::RunBatch);
        const mf::BatchCommandOptions &options = commandLine.batchOptions();
        QCOMPARE(options.check, check);
        QCOMPARE(options.paths, paths);
        QCOMPARE(options.filesFrom, filesFrom);
        QCOMPARE(options.warningsAsErrors, warningsAsErrors);
        // The shard is optional and is read only when present; otherwise an empty string matches
        // the empty cell. index() must return K as typed, counted from 1, so 2/5 comes back as
        // "2/5".
        QCOMPARE(options.shard ? QStringLiteral("%1/%2").arg(options.shard->index()).arg(options.shard->count())
                               : QString(),
                 shard);
        QStringList got;
        // Flattens a target into the text form of the table. The format goes in as its enum
        // number, 0 for json, 1 for junit and 2 for sarif, so reordering that enum means changing
        // the expected strings.
        for (const mf::ReportTarget &target : options.reports)
            got << QStringLiteral("%1:%2").arg(int(target.format)).arg(target.file);
        QCOMPARE(got, reports);
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QStringList, documents);
        QFETCH(QString, error);

        const CommandLine commandLine = CommandLine::parse(arguments);
        QCOMPARE(commandLine.action(), action);
        // In a Fail row an empty list means that the documents are not compared; in the other rows
        // it means that there must be none. A Fail row that lists documents has them checked.
        if (action != Action::Fail || !documents.isEmpty())
            QCOMPARE(commandLine.documents(), documents);
        QCOMPARE(commandLine.errorText(), error);
    }

    void helpNamesTheProgramAndEveryOption()
    {
        // The program is given with its folder, but the usage line must show the bare name.
        const QString help = CommandLine::parse({"/opt/x/bin/marrowfane", "--help"}).helpText();
        QVERIFY2(help.startsWith("Usage: marrowfane [options] [file...]\n"), qPrintable(help));
        // Not all of these are options: the exit status and the file argument must be explained as
        // well. The text searched for doubles as the failure message, so the log names what is
        // missing.
        for (const char *option : {"-h, --help", "-v, --version", "--batch <path>", "--check", "--warnings-as-errors",
                                   "--report <format[:file]>", "--files-from <file>", "--shard <K/N>", "--subfolders", "--backup",
                                   "--jobs <n>", "--config <file>", "--yes", "--follow-links", "Exit status: 0", "file "})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }

    // An empty tidyLine stands for no tidy program found. The second line then names the folder
    // passed to versionReport, so a user can see where it looked.
    void versionReport_data()
    {
        QTest::addColumn<QString>("tidyLine");
        QTest::addColumn<QString>("secondLine");
        QTest::newRow("tidy found") << "HTML Tidy for Linux version 5.6.0" << "HTML Tidy for Linux version 5.6.0";
        QTest::newRow("no tidy") << QString() << "No tidy program was found (looked in /opt/mf/bin and on PATH).";
    }

    void versionReport()
    {
        QFETCH(QString, tidyLine);
        QFETCH(QString, secondLine);
        // Both values go in with a single arg() call, so a percent sequence inside the first could
        // not be filled by the second. Taking the version from ProgramVersion keeps the test valid
        // across releases.
        QCOMPARE(mf::versionReport(tidyLine, "/opt/mf/bin"),
                 QStringLiteral("Marrowfane %1\n%2\n").arg(QLatin1String(mf::ProgramVersion), secondLine));
    }
};

// Creates no application object, so the functions tested have to work without one: parse gets its
// arguments as a list and versionReport gets the folder as a parameter. The moc output is included
// after the class because a Q_OBJECT class defined in a .cpp file needs its definition visible
// there.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
