/*
 * Runs tidy for two questions, its option list and its complaints about a configuration, and reads
 * the answers from files. Each query makes its own temporary folder, runs tidy in it, has
 * checkEnd() turn a bad run into an exception, and only then reads the result. The folder is
 * deleted when its pointer goes out of scope, so the files must be read before the method returns.
 */
#include "tidy/TidyQuery.h"

#include "common/Error.h"
#include "editor/TextFile.h"
#include "tidy/ProcessRunner.h"
#include "tidy/TidyCommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace mf {

namespace {

std::unique_ptr<QTemporaryDir> privateFolder(const QString &workingFolder)
{
    // QTemporaryDir replaces the XXXXXX with random characters, so queries running at the same
    // time don't share files.
    auto folder = std::make_unique<QTemporaryDir>(QDir(workingFolder).filePath(QStringLiteral("tidy-query-XXXXXX")));
    if (!folder->isValid())
        throw Error(QCoreApplication::translate("mf::TidyQuery", "Unable to make a working folder in %1: %2").arg(workingFolder, folder->errorString()));
    return folder;
}

// The start is checked first, as the other results mean little without it. With anyStatus a
// non-zero exit code is accepted: code 1 passes for configComplaints() but throws for xmlConfig().
void checkEnd(const ProcessResult &result, bool anyStatus)
{
    if (!result.started)
        throw Error(QCoreApplication::translate("mf::TidyQuery", "The program tidy could not be started: %1").arg(result.errorText));
    if (!result.exited() || (!anyStatus && result.exitCode != 0) || !tidyEndedNormally(result))
        throw Error(QCoreApplication::translate("mf::TidyQuery", "The program tidy ended abnormally (%1)").arg(result.describe()));
    if (!result.outputError.isEmpty())
        throw Error(QCoreApplication::translate("mf::TidyQuery", "tidy's output could not be written: %1").arg(result.outputError));
}

} // namespace

TidyQuery::TidyQuery(QString program, QString workingFolder)
    : m_program(std::move(program)), m_workingFolder(std::move(workingFolder))
{
}

QByteArray TidyQuery::xmlConfig() const
{
    const auto folder = privateFolder(m_workingFolder);
    const QString out = folder->filePath(QStringLiteral("xml-config.xml"));
    checkEnd(RunProcessAndWait(m_program, {QStringLiteral("-xml-config")}, folder->path(), nullptr, out), false);
    return TextFile::readAll(out);
}

QStringList TidyQuery::configComplaints(const QByteArray &config) const
{
    const auto folder = privateFolder(m_workingFolder);
    const QString configFile = folder->filePath(QStringLiteral("check.tidy"));
    const QString report = folder->filePath(QStringLiteral("report.txt"));
    QFile file(configFile);
    // QFile buffers what it writes, so a full disk may show only at the flush; tidy would
    // otherwise judge a shortened configuration.
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size() || !file.flush())
        throw Error(QCoreApplication::translate("mf::TidyQuery", "Unable to write to %1: %2").arg(configFile, file.errorString()));
    file.close();
    // -f comes first: tidy reports what it rejects while it reads -config.
    checkEnd(RunProcessAndWait(m_program,
                               {QStringLiteral("-f"), report, QStringLiteral("-config"), configFile,
                                QStringLiteral("-show-config")},
                               folder->path(), nullptr, folder->filePath(QStringLiteral("shown.txt"))),
             true);
    QStringList complaints;
    // No report file is taken as no complaints, since checkEnd() has already thrown for a failed
    // run.
    if (!QFile::exists(report))
        return complaints;
    for (const QByteArray &line : TextFile::readAll(report).split('\n')) {
        // Trimming also removes a carriage return, so equal complaints compare as equal and are
        // listed once.
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith(QLatin1String("Config:")) && !complaints.contains(text))
            complaints << text;
    }
    return complaints;
}

} // namespace mf
