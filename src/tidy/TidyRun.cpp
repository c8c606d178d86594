#include "tidy/TidyRun.h"

#include "editor/TextAnalyzer.h"
#include "editor/TextFile.h"
#include "common/Error.h"
#include "common/Paths.h"
#include "tidy/ProcessRunner.h"
#include "tidy/TidyCommandLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace mf {

const QString TidyRun::SummaryText = QStringLiteral(
    "This document has errors that must be fixed before generating a tidied up version.");
const QString TidyRun::OkText = QStringLiteral("Document Ok!");

namespace {

class BusyScope
{
public:
    explicit BusyScope(TidyView &view) : m_view(view) { m_view.setBusy(true); }
    ~BusyScope() { m_view.setBusy(false); }

private:
    TidyView &m_view;
};

} // namespace

TidyRun::TidyRun(Folders folders, TidyView &view) : m_folders(std::move(folders)), m_view(view) {}

QStringList TidyRun::readReportLines(const QString &path)
{
    const QByteArray bytes = TextFile::readAll(path);
    TextAnalyzer analyzer;
    analyzer.feed(bytes.constData(), bytes.size());
    const QString text = analyzer.isUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

void TidyRun::removeIfExists(const QString &path)
{
    QFile file(path);
    if (file.exists() && !file.remove())
        throw Error(QStringLiteral("Cannot delete \"%1\": %2").arg(path, file.errorString()));
}

void TidyRun::runPass(const QString &program, const TidyPaths &paths, const QString &workingFolder)
{
    const ProcessResult result = RunProcessAndWait(program, tidyArguments(paths), workingFolder);
    if (!result.started)
        throw Error(QStringLiteral("The program tidy could not be started (%1): %2")
                        .arg(program, result.errorText));
    // A crashed or killed tidy may have written part of its output: none of it is used.
    if (!tidyEndedNormally(result))
        throw Error(QStringLiteral("The program tidy ended abnormally (%1, %2); its output is not used.")
                        .arg(program, result.describe()));
}

void TidyRun::TidyDocument(const QString &path)
{
    m_view.clearMessages();
    BusyScope busy(m_view);
    try {
        if (path.isEmpty())
            throw Error(QStringLiteral("There is no document file to check: save the document first."));
        if (!QFileInfo(path).isFile())
            throw Error(QStringLiteral("The file \"%1\" does not exist any more.").arg(path));

        const QString config = m_folders.tidyConfig();
        const QString working = m_folders.ensureWorkingFolder();
        const TidyWorkFiles files = TidyWorkFiles::forDocument(config, working, fileNameOf(path));

        // Another copy of the program may be tidying a document of the same
        // file name: the runs take turns, so neither reads or deletes the
        // other's working files. A lock whose owner died is taken over.
        QLockFile lock(files.output + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        if (!lock.lock())
            throw Error(QStringLiteral("Cannot lock the working files \"%1\" in \"%2\".")
                            .arg(fileNameOf(files.output), working));

        // Nothing an earlier run left behind may be taken for this run's result.
        removeIfExists(files.output);
        removeIfExists(files.report1);
        removeIfExists(files.report2);

        const QString program = tidyProgram(m_folders.programFolder());
        runPass(program, {files.config, files.output, files.report1, path}, working);
        QStringList lines = readReportLines(files.report1);

        TMsgList errors;
        for (const QString &line : std::as_const(lines))
            if (line.contains(QLatin1String("Error")))
                errors.append({line, mkError});
        if (!errors.isEmpty()) {
            errors.prepend({SummaryText, mkErrorSummary});
            m_view.addMessages(errors);
            m_view.setTidyStatus(QString::number(errors.size() - 1) + QStringLiteral(" errors"));
            return;
        }

        runPass(program, {files.config, files.output, files.report2, files.output}, working);
        lines = readReportLines(files.report2);
        TMsgList collected;
        int warnings = 0;
        for (const QString &line : std::as_const(lines)) {
            const bool isWarning = line.contains(QLatin1String("Warning"));
            const bool isError = line.contains(QLatin1String("Error"));
            if (isWarning)
                ++warnings;
            if (isWarning || isError)
                collected.append({line, isError ? mkError : mkWarning});
        }

        if (warnings == 0)
            m_view.addMessages({{OkText, mkOk}});
        else
            m_view.addMessages(collected);
        if (QFileInfo::exists(files.output))
            m_view.replaceText(files.output);
        m_view.setTidyStatus(QString::number(warnings) + QStringLiteral(" warnings"));

        removeIfExists(files.output);
        removeIfExists(files.report1);
        removeIfExists(files.report2);
        m_view.setModified();
    } catch (const Error &e) {
        m_view.addMessages({{e.message(), mkError}});
    }
}

} // namespace mf
