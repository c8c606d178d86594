#include "app/CommandLine.h"

#include "app/Version.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace mf {

namespace {

const QString HelpOption = QStringLiteral("help");
const QString VersionOption = QStringLiteral("version");

} // namespace

void CommandLine::addOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Marrowfane: an HTML editor built around HTML Tidy."));
    parser.addOption({{QStringLiteral("h"), HelpOption}, QStringLiteral("Show this help and end.")});
    parser.addOption({{QStringLiteral("v"), VersionOption},
                      QStringLiteral("Show the program's version and the tidy it runs, and end.")});
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The HTML, CSS or JavaScript file to open."),
                                 QStringLiteral("[file]"));
}

void CommandLine::readOptions(const QCommandLineParser &parser)
{
    m_documents = parser.positionalArguments();
    if (parser.isSet(HelpOption))
        m_action = Action::ShowHelp;
    else if (parser.isSet(VersionOption))
        m_action = Action::ShowVersion;
}

CommandLine CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    addOptions(parser);
    const bool parsed = parser.parse(arguments);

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
    if (!parsed && result.m_action == Action::OpenWindow) {
        result.m_action = Action::Fail;
        result.m_errorText = parser.errorText();
    }
    return result;
}

QString versionReport(const QString &tidyVersionLine, const QString &programFolder)
{
    QString report = QStringLiteral("Marrowfane %1\n").arg(QLatin1String(ProgramVersion));
    if (tidyVersionLine.isEmpty())
        report += QStringLiteral("No tidy program was found (looked in %1 and on PATH).\n")
                      .arg(QDir::toNativeSeparators(programFolder));
    else
        report += tidyVersionLine + QLatin1Char('\n');
    return report;
}

} // namespace mf
