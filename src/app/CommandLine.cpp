/*
 * Turns the argument list into one finished CommandLine value without needing an application
 * object, so the action is settled before any display is touched. parse() sets Qt's own options
 * aside, declares the program's options on a parser, reads them back into the result and puts the
 * program's name into the help text. readOptions() picks the action and leaves the rest to
 * readBatchOptions() unless help or the version is asked for. Bad combinations go through fail(),
 * which keeps the first message; an error of the parser itself comes last and replaces it.
 * versionReport() stands apart and only formats text.
 */
#include "app/CommandLine.h"

#include "app/ToolkitOptions.h"
#include "app/Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace mf {

namespace {

// The names carry no dashes, because addOption(), isSet() and value() take them that way; messages
// that quote an option add the dashes themselves. Declaring and reading share these constants, so
// the two can't drift apart in spelling.
const QString HelpOption = QStringLiteral("help");
const QString VersionOption = QStringLiteral("version");
const QString BatchOption = QStringLiteral("batch");
const QString SubfoldersOption = QStringLiteral("subfolders");
const QString BackupOption = QStringLiteral("backup");
const QString JobsOption = QStringLiteral("jobs");
const QString ConfigOption = QStringLiteral("config");
const QString YesOption = QStringLiteral("yes");
const QString FollowLinksOption = QStringLiteral("follow-links");
const QString CheckOption = QStringLiteral("check");
const QString WarningsAsErrorsOption = QStringLiteral("warnings-as-errors");
const QString ReportOption = QStringLiteral("report");
const QString FilesFromOption = QStringLiteral("files-from");
const QString ShardOption = QStringLiteral("shard");
// The highest value --jobs accepts, itself included: 256 passes and 257 is refused.
constexpr int MostJobs = 256;

} // namespace

void CommandLine::addOptions(QCommandLineParser &parser)
{
    // The exit statuses promised in this text are kept elsewhere: failureStatus() gives 2 for a
    // refused batch or check and 1 for any other bad option. Change the text and the code
    // together.
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine",
        "Marrowfane: an HTML editor built around HTML Tidy.\n"
        "\n"
        "With --check PATH... it checks every *.htm* file of each folder named and every file\n"
        "named, without a window (no display is needed), and changes nothing: the only files it\n"
        "writes are its working files in the working folder (and the reports asked for). It\n"
        "prints each of tidy's messages on a line of its own, as compilers do:\n"
        "  FILE:LINE:COLUMN: error|warning: TEXT [ID]\n"
        "then a summary. Exit status: 0 no file has an error (with --warnings-as-errors, nor a\n"
        "warning); 1 some file has, or could not be checked; 2 the check could not run (no tidy,\n"
        "no configuration, no such path, a bad option, a list of files that can't be read).\n"
        "\n"
        "With --batch PATH... it tidies the same files without a window, overwriting each file with\n"
        "its tidied text, or with --backup keeping the original beside it as ~NAME. A file tidy\n"
        "finds errors in is left as it is. It prints one line per file, in the order found, and a\n"
        "summary. Paths holding a ~ stop the run before any file is changed unless --yes is\n"
        "given. One batch at a time runs over a folder tree. Exit status: 0 every file was\n"
        "tidied; 1 some files had errors or were skipped; 2 the run could not start (no tidy, no\n"
        "configuration, no such path or a folder that can't be read, another batch over the\n"
        "folder, a bad option, ~ paths without --yes).\n"
        "\n"
        "Both: symbolic links that lead out of a folder are skipped unless --follow-links is\n"
        "given; a file with several names is handled once. --files-from FILE reads more paths\n"
        "from FILE (- for the standard input), separated by NUL characters when it holds any\n"
        "(find -print0, git ls-files -z), else one per line. --shard K/N takes the K-th of N\n"
        "stable shares of the files (by a hash of each path relative to the folder named), so N\n"
        "runs split a site without overlap. On a terminal a progress line is shown on the\n"
        "standard error. Ctrl+C stops the run: files being tidied are left as they were; exit\n"
        "status 130. Put -- before paths that begin with a dash.\n"
        "\n"
        "Without --check or --batch it opens a window for each file named: a file that does not\n"
        "exist is a new document, written at the first Save. Exit status 1 for a bad option,\n"
        "else 0. Qt's own options (-platform NAME, -style NAME, ...) are passed on to Qt."));
    // Both names belong to one option, so isSet(HelpOption) is true for -h as well.
    parser.addOption({{QStringLiteral("h"), HelpOption}, QCoreApplication::translate("mf::CommandLine", "Show this help and end.")});
    parser.addOption({{QStringLiteral("v"), VersionOption},
                      QCoreApplication::translate("mf::CommandLine", "Show the program's version and the tidy it runs, and end.")});
    // --check is a plain switch while --batch takes a value. In "--check a b" both paths are
    // positional arguments; in "--batch a b" the parser takes a as the option's value and leaves
    // only b positional. readBatchOptions() joins them again.
    parser.addOption({CheckOption, QCoreApplication::translate(
                                       "CommandLine", "Check the HTML files of the folders and the files named, "
                                                      "without a window; nothing is changed.")});
    parser.addOption({BatchOption,
                      QCoreApplication::translate("CommandLine", "Tidy the HTML files of <path> (a folder or a "
                                                                 "file) and of the paths after it, without a window."),
                      QStringLiteral("path")});
    parser.addOption({WarningsAsErrorsOption,
                      QCoreApplication::translate("CommandLine", "With --check: a file with warnings fails too.")});
    parser.addOption({ReportOption,
                      QCoreApplication::translate("CommandLine",
                                                  "With --check or --batch: write a report of the run as json, junit "
                                                  "or sarif (2.1.0) to FILE, or to the standard output when FILE is "
                                                  "- or left out (the lines then go to the standard error). May be "
                                                  "given more than once."),
                      QStringLiteral("format[:file]")});
    parser.addOption({FilesFromOption,
                      QCoreApplication::translate("CommandLine",
                                                  "With --check or --batch: take more paths from <file> (- for the "
                                                  "standard input), NUL- or newline-separated."),
                      QStringLiteral("file")});
    parser.addOption({ShardOption,
                      QCoreApplication::translate("CommandLine",
                                                  "With --check or --batch: only the K-th of N stable shares of the "
                                                  "files."),
                      QStringLiteral("K/N")});
    parser.addOption({SubfoldersOption, QCoreApplication::translate("mf::CommandLine", "With --batch or --check: include the subfolders.")});
    parser.addOption({BackupOption, QCoreApplication::translate("mf::CommandLine", "With --batch: keep each original as ~NAME beside it.")});
    // The parser hands the value over as plain text and checks only that there is one;
    // readBatchOptions() tests that it is a number and within range.
    parser.addOption({JobsOption,
                      QStringLiteral("With --batch or --check: run up to <n> tidy processes at once (default: the number of "
                                     "cores)."),
                      QStringLiteral("n")});
    parser.addOption({ConfigOption,
                      QCoreApplication::translate("mf::CommandLine", "With --batch or --check: run tidy with this configuration file instead of default.tidy."),
                      QStringLiteral("file")});
    parser.addOption({YesOption, QCoreApplication::translate("mf::CommandLine", "With --batch: tidy files whose path holds a ~ as well.")});
    parser.addOption({FollowLinksOption,
                      QStringLiteral("With --batch or --check: follow symbolic links that lead out of the folder (by "
                                     "default they are skipped).")});
    // This only feeds the help text. The parser accepts any number of positional arguments whether
    // or not they are described here.
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QCoreApplication::translate("CommandLine",
                                                             "The HTML, CSS or JavaScript files to open, each in a "
                                                             "window; with --check or --batch, the folders and files "
                                                             "to check or tidy."),
                                 QStringLiteral("[file...]"));
}

// Help comes before the version, and both come before everything else. The batch options are then
// not looked at, so "--version --jobs 0" prints the version instead of refusing the 0. With none
// of these options the action stays OpenWindow.
void CommandLine::readOptions(const QCommandLineParser &parser)
{
    // Must be filled before readBatchOptions() runs, which appends these arguments to the batch's
    // paths.
    m_documents = parser.positionalArguments();
    if (parser.isSet(HelpOption))
        m_action = Action::ShowHelp;
    else if (parser.isSet(VersionOption))
        m_action = Action::ShowVersion;
    else
        readBatchOptions(parser);
}

// The first refusal wins: later calls return early, so the message shown is about the first check
// that failed in the order of the code, not the order typed. "--check --jobs 0 --backup" reports
// --backup, because that test comes before the one for --jobs.
void CommandLine::fail(const QString &text)
{
    if (m_action == Action::Fail)
        return;
    m_action = Action::Fail;
    m_errorText = text;
}

// Fills m_batch and checks how the options fit together. A refusal doesn't end the method: reading
// goes on, but the action stays Fail, and main() then uses only the error text and the exit
// status.
void CommandLine::readBatchOptions(const QCommandLineParser &parser)
{
    const bool check = parser.isSet(CheckOption);
    // Set before any check can fail, since failureStatus() depends on it: "--check --jobs 0" ends
    // with 2, "--jobs 4" alone with 1.
    m_batchRequested = parser.isSet(BatchOption) || check;
    if (!m_batchRequested) {
        // Without --batch or --check these options would have no effect, so they are refused
        // rather than ignored and no window opens.
        for (const QString &option : {BackupOption, YesOption})
            if (parser.isSet(option))
                fail(QCoreApplication::translate("mf::CommandLine", "'--%1' is used with --batch only.").arg(option));
        for (const QString &option : {SubfoldersOption, JobsOption, ConfigOption, FollowLinksOption,
                                      WarningsAsErrorsOption, ReportOption, FilesFromOption, ShardOption})
            if (parser.isSet(option))
                fail(QCoreApplication::translate("CommandLine", "'--%1' is used with --check or --batch only.")
                         .arg(option));
        return;
    }
    // Has to come before the checks below. Set after them, it would turn a Fail back into RunBatch
    // and start a run that was refused.
    m_action = Action::RunBatch;
    m_batch.check = check;
    if (check && parser.isSet(BatchOption))
        fail(QCoreApplication::translate("CommandLine", "--check and --batch can't be used together."));
    if (check && parser.isSet(BackupOption))
        fail(QCoreApplication::translate("CommandLine", "--check writes no file: '--backup' is used with --batch only."));
    if (!check && parser.isSet(WarningsAsErrorsOption))
        fail(QCoreApplication::translate("CommandLine", "'--warnings-as-errors' is used with --check only."));
    // The value of --batch goes in ahead of the positional arguments, so "--batch a b c" gives the
    // paths a, b, c in the order typed.
    if (parser.isSet(BatchOption))
        m_batch.paths << parser.value(BatchOption);
    m_batch.paths << m_documents;
    m_batch.warningsAsErrors = parser.isSet(WarningsAsErrorsOption);
    m_batch.subfolders = parser.isSet(SubfoldersOption);
    m_batch.backup = parser.isSet(BackupOption);
    m_batch.yes = parser.isSet(YesOption);
    m_batch.followLinks = parser.isSet(FollowLinksOption);
    if (parser.isSet(ConfigOption))
        m_batch.config = parser.value(ConfigOption);
    if (parser.isSet(JobsOption)) {
        bool ok = false;
        const QString text = parser.value(JobsOption);
        const int jobs = text.toInt(&ok);
        // The ok flag catches text that is no whole number or doesn't fit an int, the two
        // comparisons catch 0, negative numbers and anything above the limit. After a refusal
        // m_batch.jobs keeps the value it had.
        if (!ok || jobs < 1 || jobs > MostJobs)
            fail(QCoreApplication::translate("mf::CommandLine", "The value of --jobs must be a whole number from 1 to %1: '%2'.").arg(MostJobs).arg(text));
        else
            m_batch.jobs = jobs;
    }
    if (parser.isSet(ShardOption)) {
        QString error;
        m_batch.shard = BatchShard::parse(parser.value(ShardOption), &error);
        // An empty result means the text was not a valid share; parse() has then put the reason
        // into error.
        if (!m_batch.shard)
            fail(error);
    }
    // Counts the reports bound for the standard output, since two written to one stream would run
    // into each other. "--report json --report junit" counts 2 and is refused; with
    // "junit:out.xml" as the second it counts 1 and passes.
    int toStandardOutput = 0;
    // values() returns every use of --report, where value() would give just one of them.
    for (const QString &value : parser.values(ReportOption)) {
        QString error;
        if (const std::optional<ReportTarget> target = ReportTarget::parse(value, &error)) {
            m_batch.reports << *target;
            toStandardOutput += target->toStandardOutput();
        } else {
            fail(error);
        }
    }
    if (toStandardOutput > 1)
        fail(QCoreApplication::translate("CommandLine", "Only one --report can go to the standard output."));
    if (parser.isSet(FilesFromOption)) {
        m_batch.filesFrom = parser.value(FilesFromOption);
        if (m_batch.filesFrom.isEmpty())
            fail(QCoreApplication::translate("CommandLine", "--files-from needs a file, or - for the standard input."));
    }
    // The parser refuses --batch with nothing after it, but lets an empty value through, as in
    // "--batch=" or an empty quoted argument. Without this test the empty string would go on as a
    // path. The tests for --files-from and --config catch the same case.
    if (parser.isSet(BatchOption) && parser.value(BatchOption).isEmpty())
        fail(QCoreApplication::translate("CommandLine", "--batch needs a folder."));
    // A list from --files-from can stand in for paths, so only a check with neither is refused.
    // --batch needs no such test, as it always brings a value of its own.
    if (check && m_batch.paths.isEmpty() && m_batch.filesFrom.isEmpty())
        fail(QCoreApplication::translate("CommandLine", "--check needs a folder or a file (or --files-from)."));
    if (parser.isSet(ConfigOption) && m_batch.config.isEmpty())
        fail(QCoreApplication::translate("CommandLine", "--config needs a file."));
}

CommandLine CommandLine::parse(const QStringList &arguments)
{
    // Qt's own options are taken out first: the window's application object
    // reads them, and nothing else needs them.
    const ToolkitOptions::Split split = ToolkitOptions::split(arguments);
    QCommandLineParser parser;
    addOptions(parser);
    // parse() only reports a failure through its result, whereas process() would print the message
    // and end the program by itself.
    const bool parsed = parser.parse(split.own);

    CommandLine result;
    // Read even when parsing failed: the options that were recognised are still set, which is how
    // --help beside an unknown option gets noticed.
    result.readOptions(parser);

    // QCommandLineParser names the program from the application object, or
    // "<executable_name>" before one exists: name it as it was called.
    const QString program =
        arguments.isEmpty() ? QStringLiteral("marrowfane") : QFileInfo(arguments.first()).fileName();
    QString help = parser.helpText();
    const QString usage = QStringLiteral("Usage: ");
    // Swaps only the text between "Usage: " and " [options]". In "Usage: <executable_name>
    // [options]" the name starts at 7 and end is 24, so 17 characters are replaced. If Qt words
    // the line differently, for instance in a translation, the help text is left as it is.
    if (help.startsWith(usage)) {
        const qsizetype end = help.indexOf(QLatin1String(" [options]"), usage.size());
        if (end > 0)
            help.replace(usage.size(), end - usage.size(), program);
    }
    result.m_helpText = help;

    // A request to print help or the version is answered even beside an
    // unknown option; anything else with a bad option is refused.
    if (!parsed && result.m_action != Action::ShowHelp && result.m_action != Action::ShowVersion) {
        // Assigned directly and not through fail(), which would keep an earlier message. For
        // "--backup --bogus" the complaint about --backup gives way to the parser's about the
        // unknown option.
        result.m_action = Action::Fail;
        result.m_errorText = parser.errorText();
        // "--batch" without its folder is still a batch that could not start.
        result.m_batchRequested = result.m_batchRequested || split.own.contains(QStringLiteral("--batch"))
                                  || split.own.contains(QStringLiteral("--check"));
    }
    return result;
}

// Either branch ends its text with a line break, so the caller can print the report as it is. The
// folder is named only when no tidy was found.
QString versionReport(const QString &tidyVersionLine, const QString &programFolder)
{
    QString report = QStringLiteral("Marrowfane %1\n").arg(QLatin1String(ProgramVersion));
    if (tidyVersionLine.isEmpty())
        report += QCoreApplication::translate("mf::CommandLine", "No tidy program was found (looked in %1 and on PATH).\n")
                      .arg(QDir::toNativeSeparators(programFolder));
    else
        report += tidyVersionLine + QLatin1Char('\n');
    return report;
}

} // namespace mf
