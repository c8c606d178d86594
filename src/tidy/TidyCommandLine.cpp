/*
 * Builds and runs a tidy command, judges how it ended and names its working files. A pass turns
 * its TidyPaths into arguments and hands them to RunProcessAndWait, which collects tidy's standard
 * output in paths.output while tidy itself writes the report. Two separate checks then apply:
 * tidyEndedNormally looks at the process's end, tidyReportComplete at the report's lines.
 * tidyWorkingName gives the stem from which forDocument derives the working paths.
 */
#include "tidy/TidyCommandLine.h"

#include <QCoreApplication>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

namespace mf {

const QString TidyStandardOutput = QStringLiteral("/dev/stdout");

QStringList tidyArguments(const TidyPaths &paths)
{
    // paths.output is not among the arguments: tidy is given /dev/stdout, and runTidyPass hands
    // the real path to RunProcessAndWait.
    return {QStringLiteral("-config"), paths.config, QStringLiteral("-o"), TidyStandardOutput,
            QStringLiteral("-f"), paths.report, paths.input};
}

ProcessResult runTidyPass(const QString &program, const TidyPaths &paths, const QString &workingFolder,
                          const std::atomic<bool> *stop)
{
    return RunProcessAndWait(program, tidyArguments(paths), workingFolder, stop, paths.output);
}

ReportSummary tidyReportSummary(const QStringList &lines)
{
    static const QRegularExpression found(QStringLiteral("^Tidy found \\d+ warnings? and (\\d+) errors?!"));
    // Searched from the end, so the last summary line wins if the report holds several. "Tidy
    // found 2 warnings and 0 errors!" gives 0 errors.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (*it == QLatin1String("No warnings or errors were found."))
            return {*it, 0};
        if (const QRegularExpressionMatch m = found.match(*it); m.hasMatch())
            return {*it, m.captured(1).toInt()};
    }
    return {};
}

bool tidyReportComplete(const QStringList &lines)
{
    return !tidyReportSummary(lines).line.isEmpty();
}

QString writeFailureReason(const QString &folder, const QString &systemText)
{
    // The write's own error says so; failing that, the folder's file system
    // is looked at (another writer may have freed room since, so the error
    // comes first).
    const bool noRoom = systemText == QString::fromLocal8Bit(std::strerror(ENOSPC))
                        || systemText == QString::fromLocal8Bit(std::strerror(EDQUOT));
    struct statvfs fs;
    // fs is read only after statvfs has succeeded; when that call fails, the caller's text is
    // returned unchanged. A used-up quota (EDQUOT) is reported as a full disk too.
    if (noRoom || (::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 && fs.f_bavail == 0))
        return QCoreApplication::translate("mf::TidyCommandLine", "the disk is full (%1)").arg(systemText.isEmpty() ? QCoreApplication::translate("mf::TidyCommandLine", "no space left") : systemText);
    return systemText;
}

bool tidyEndedNormally(const ProcessResult &result)
{
    // exited() is needed beside the number: exitCode is 1 by default, so a program that never
    // started would pass the second test alone.
    return result.exited() && result.exitCode <= 2;
}

namespace {

// The file systems' limit for one name, in bytes.
constexpr qsizetype NameMax = 255;
// The longest suffix a working name gets ("errsx1.txt").
constexpr qsizetype LongestSuffix = 10;

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

} // namespace

QString tidyWorkingName(const QString &fileName)
{
    const QString plain = QLatin1Char('~') + fileName;
    if (!hasControlCharacter(fileName) && QFile::encodeName(plain).size() + LongestSuffix <= NameMax)
        return plain;
    // The digest depends on the name alone, so the same document gets the same working name on
    // each run.
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(fileName), QCryptographicHash::Sha256).toHex().left(24);
    QString extension;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // The 12 counts the dot, so ".html" (5) is kept. A longer ending, or one with a control
    // character, is dropped, and the name is then "~" and 24 hex digits.
    if (dot >= 0 && fileName.size() - dot <= 12 && !hasControlCharacter(fileName.mid(dot)))
        extension = fileName.mid(dot);
    return QLatin1Char('~') + QString::fromLatin1(digest) + extension;
}

QString tidyProgram(const QString &programFolder)
{
    const QFileInfo local(QDir(programFolder).filePath(QStringLiteral("tidy")));
    if (local.isFile() && local.isExecutable())
        return local.absoluteFilePath();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    // With no tidy found, the bare name is returned rather than an empty string, so the caller
    // always has a program name to try.
    return onPath.isEmpty() ? QStringLiteral("tidy") : onPath;
}

TidyWorkFiles TidyWorkFiles::forDocument(const QString &config, const QString &workingFolder,
                                         const QString &fileName)
{
    const QString output = QDir(workingFolder).filePath(tidyWorkingName(fileName));
    // The values follow the order of the struct's members. For page.html the output is ~page.html,
    // the first report ~page.htmlerrsx1.txt.
    return {config,
            output,
            output + QStringLiteral("errsx1.txt"),
            output + QStringLiteral("errsx2.txt"),
            output + QStringLiteral("config.tidy"),
            output + QStringLiteral(".new")};
}

} // namespace mf
