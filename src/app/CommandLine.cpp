#include "app/CommandLine.h"

#include <QCoreApplication>

#include "app/ToolkitOptions.h"
#include "app/Version.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace mf {

namespace {

const QString HelpOption = QStringLiteral("help");
const QString VersionOption = QStringLiteral("version");
const QString BatchOption = QStringLiteral("batch");
const QString SubfoldersOption = QStringLiteral("subfolders");
const QString BackupOption = QStringLiteral("backup");
const QString JobsOption = QStringLiteral("jobs");
const QString ConfigOption = QStringLiteral("config");
const QString YesOption = QStringLiteral("yes");
const QString FollowLinksOption = QStringLiteral("follow-links");
constexpr int MostJobs = 256;

} // namespace

void CommandLine::addOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Marrowfane: an HTML editor built around HTML Tidy.\n"
        "\n"
        "With --batch DIR it tidies every *.htm* file of DIR without a window (no display is\n"
        "needed), overwriting each file with its tidied text, or with --backup keeping the\n"
        "original beside it as ~NAME. A file tidy finds errors in is left as it is. It prints\n"
        "one line per file, in the order found, and a summary. Paths holding a ~ stop the run\n"
        "before any file is changed unless --yes is given. Symbolic links that lead out of the\n"
        "folder are skipped unless --follow-links is given; a file with several names is tidied\n"
        "once. One batch at a time runs over a folder tree. Ctrl+C stops it: the files being\n"
        "tidied are left as they were.\n"
        "Exit status: 0 every file was tidied; 1 some files had errors or were skipped;\n"
        "2 the run could not start (no tidy, no configuration, no such folder or one that can't\n"
        "be read, another batch over the folder, a bad option, ~ paths without --yes);\n"
        "130 stopped by Ctrl+C.\n"
        "\n"
        "Without --batch it opens a window for each file named: a file that does not exist is a\n"
        "new document, written at the first Save. Exit status 1 for a bad option, else 0.\n"
        "Qt's own options (-platform NAME, -style NAME, ...) are passed on to Qt."));
    parser.addOption({{QStringLiteral("h"), HelpOption}, QCoreApplication::translate("mf::CommandLine", "Show this help and end.")});
    parser.addOption({{QStringLiteral("v"), VersionOption},
                      QCoreApplication::translate("mf::CommandLine", "Show the program's version and the tidy it runs, and end.")});
    parser.addOption({BatchOption, QCoreApplication::translate("mf::CommandLine", "Tidy the HTML files of <folder> without a window."),
                      QStringLiteral("folder")});
    parser.addOption({SubfoldersOption, QCoreApplication::translate("mf::CommandLine", "With --batch: include the subfolders.")});
    parser.addOption({BackupOption, QCoreApplication::translate("mf::CommandLine", "With --batch: keep each original as ~NAME beside it.")});
    parser.addOption({JobsOption,
                      QStringLiteral("With --batch: run up to <n> tidy processes at once (default: the number of "
                                     "cores)."),
                      QStringLiteral("n")});
    parser.addOption({ConfigOption,
                      QCoreApplication::translate("mf::CommandLine", "With --batch: run tidy with this configuration file instead of default.tidy."),
                      QStringLiteral("file")});
    parser.addOption({YesOption, QCoreApplication::translate("mf::CommandLine", "With --batch: tidy files whose path holds a ~ as well.")});
    parser.addOption({FollowLinksOption,
                      QStringLiteral("With --batch: follow symbolic links that lead out of the folder (by default "
                                     "they are skipped).")});
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QCoreApplication::translate("mf::CommandLine", "The HTML, CSS or JavaScript files to open, each in a window."),
                                 QStringLiteral("[file...]"));
}

void CommandLine::readOptions(const QCommandLineParser &parser)
{
    m_documents = parser.positionalArguments();
    if (parser.isSet(HelpOption))
        m_action = Action::ShowHelp;
    else if (parser.isSet(VersionOption))
        m_action = Action::ShowVersion;
    else
        readBatchOptions(parser);
}

void CommandLine::fail(const QString &text)
{
    if (m_action == Action::Fail)
        return;
    m_action = Action::Fail;
    m_errorText = text;
}

void CommandLine::readBatchOptions(const QCommandLineParser &parser)
{
    m_batchRequested = parser.isSet(BatchOption);
    if (!m_batchRequested) {
        for (const QString &option :
             {SubfoldersOption, BackupOption, JobsOption, ConfigOption, YesOption, FollowLinksOption})
            if (parser.isSet(option))
                fail(QCoreApplication::translate("mf::CommandLine", "'--%1' is used with --batch only.").arg(option));
        return;
    }
    m_action = Action::RunBatch;
    m_batch.folder = parser.value(BatchOption);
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
        if (!ok || jobs < 1 || jobs > MostJobs)
            fail(QCoreApplication::translate("mf::CommandLine", "The value of --jobs must be a whole number from 1 to %1: '%2'.").arg(MostJobs).arg(text));
        else
            m_batch.jobs = jobs;
    }
    if (m_batch.folder.isEmpty())
        fail(QCoreApplication::translate("mf::CommandLine", "--batch needs a folder."));
    if (parser.isSet(ConfigOption) && m_batch.config.isEmpty())
        fail(QCoreApplication::translate("mf::CommandLine", "--config needs a file."));
    if (!m_documents.isEmpty())
        fail(QCoreApplication::translate("mf::CommandLine", "--batch takes no file to open: '%1'.").arg(m_documents.first()));
}

CommandLine CommandLine::parse(const QStringList &arguments)
{
    // Qt's own options are taken out first: the window's application object
    // reads them, and nothing else needs them.
    const ToolkitOptions::Split split = ToolkitOptions::split(arguments);
    QCommandLineParser parser;
    addOptions(parser);
    const bool parsed = parser.parse(split.own);

    CommandLine result;
    result.readOptions(parser);

    // QCommandLineParser names the program from the application object, or
    // "<executable_name>" before one exists: name it as it was called.
    const QString program =
        arguments.isEmpty() ? QStringLiteral("marrowfane") : QFileInfo(arguments.first()).fileName();
    QString help = parser.helpText();
    const QString usage = QStringLiteral("Usage: ");
    if (help.startsWith(usage)) {
        const qsizetype end = help.indexOf(QLatin1String(" [options]"), usage.size());
        if (end > 0)
            help.replace(usage.size(), end - usage.size(), program);
    }
    result.m_helpText = help;

    // A request to print help or the version is answered even beside an
    // unknown option; anything else with a bad option is refused.
    if (!parsed && result.m_action != Action::ShowHelp && result.m_action != Action::ShowVersion) {
        result.m_action = Action::Fail;
        result.m_errorText = parser.errorText();
        // "--batch" without its folder is still a batch that could not start.
        result.m_batchRequested = result.m_batchRequested || split.own.contains(QStringLiteral("--batch"));
    }
    return result;
}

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
