#include "batch/BatchCommand.h"

#include "app/Version.h"
#include "batch/BatchInputs.h"
#include "batch/BatchRun.h"
#include "batch/BatchTreeLock.h"
#include "batch/DescriptorLimit.h"
#include "batch/FileSearch.h"
#include "batch/JUnitReportWriter.h"
#include "batch/JsonReportWriter.h"
#include "batch/ProgressLine.h"
#include "batch/SarifReportWriter.h"
#include "common/Error.h"
#include "common/FileReplacer.h"
#include "common/Paths.h"
#include "tidy/LocatedMessage.h"
#include "tidy/TidyVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <memory>

namespace mf {

BatchCommand::BatchCommand(Folders folders, BatchCommandOptions options)
    : m_folders(std::move(folders)), m_options(std::move(options))
{
}

// Keeps one path on one line of output, since file names may hold line breaks. Other control
// characters become two hex digits: a tab gives \x09, an escape character \x1b.
QString BatchCommand::printable(const QString &path)
{
    QString text;
    text.reserve(path.size());
    for (const QChar c : path) {
        if (c == QLatin1Char('\n'))
            text += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            text += QLatin1String("\\r");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            text += c;
    }
    return text;
}

bool BatchCommand::allPaths(const BatchCommandStreams &streams, QStringList &paths, QStringList &undecodable) const
{
    paths = m_options.paths;
    if (m_options.filesFrom.isEmpty())
        return true;
    QByteArray list;
    QString why;
    if (m_options.filesFrom == QLatin1String("-")) {
        if (!streams.readStandardInput || !streams.readStandardInput(list, why)) {
            streams.err(QCoreApplication::translate("BatchCommand", "Cannot read the list of files from the standard "
                                                                    "input: %1")
                            .arg(why.isEmpty() ? QCoreApplication::translate("mf::BatchCommand", "it is not available") : why));
            return false;
        }
    } else {
        // Read as a stream: a pipe (`--files-from <(git ls-files -z)`) is as good as a file.
        QFile file(m_options.filesFrom);
        if (QFileInfo(m_options.filesFrom).isDir() || !file.open(QIODevice::ReadOnly)) {
            streams.err(QCoreApplication::translate("BatchCommand", "Cannot read the list of files \"%1\": %2")
                            .arg(m_options.filesFrom, QFileInfo(m_options.filesFrom).isDir()
                                                          ? QCoreApplication::translate("mf::BatchCommand", "it is a folder")
                                                          : file.errorString()));
            return false;
        }
        list = file.readAll();
    }
    paths << BatchInputs::splitList(list, &undecodable);
    return true;
}

int BatchCommand::run(const BatchCommandStreams &streams, const std::atomic<bool> *stop) const
{
    QElapsedTimer clock;
    clock.start();
    const bool check = m_options.check;
    const Print &err = streams.err;
    ProgressLine *progress = streams.progress;
    ProgressLine *givesWay = streams.linesOnProgressTerminal ? progress : nullptr;
    const Print out = [&streams, givesWay](const QString &line) {
        if (givesWay)
            givesWay->hide();
        streams.out(line);
        if (givesWay)
            givesWay->show();
    };
    auto cannotUse = [&](const QString &path, const QString &why) {
        err((check ? QCoreApplication::translate("BatchCommand", "Cannot check \"%1\": %2")
                   : QCoreApplication::translate("mf::BatchCommand", "Cannot run the batch over \"%1\": %2"))
                .arg(printable(path), why));
        return CannotStart;
    };

    QStringList paths;
    QStringList undecodable;
    if (!allPaths(streams, paths, undecodable))
        return CannotStart;
    // Every path is looked at before anything runs.
    for (const QString &path : std::as_const(paths)) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return cannotUse(path, QCoreApplication::translate("mf::BatchCommand", "No such file or directory"));
    }
    const QString program = tidyProgram(m_folders.programFolder());
    if (!QFileInfo(program).isAbsolute()) {
        err(QCoreApplication::translate("mf::BatchCommand", "No tidy program was found (looked in %1 and on PATH).").arg(m_folders.programFolder()));
        return CannotStart;
    }
    BatchRun run(m_folders);
    if (!m_options.config.isEmpty())
        run.setConfig(m_options.config);
    try {
        run.tidyConfig();
    } catch (const Error &e) {
        err(e.message());
        return CannotStart;
    }

    // Every tidy process needs files of its own open: take all the system allows.
    DescriptorLimit::raiseToHard();
    // The trees are locked before they are searched: a second run over one
    // meanwhile would find the same pages without "~" backups and back up this
    // run's tidied text over them. A check changes nothing and takes no lock,
    // so checks of one tree (shards of it, say) run side by side.
    std::unique_ptr<BatchTreeLock> lock;
    if (!check) {
        QStringList trees;
        for (const QString &path : std::as_const(paths))
            trees << (QFileInfo(path).isDir() ? path : QFileInfo(path).absolutePath());
        try {
            if (!trees.isEmpty())
                lock = std::make_unique<BatchTreeLock>(trees, m_folders.ensureWorkingFolder());
        } catch (const Error &e) {
            err(e.message());
            return CannotStart;
        }
    }

    // The search, as the window does it.
    BatchInputs inputs(m_options.subfolders, m_options.followLinks, m_options.shard);
    inputs.stopRequested = [stop] { return stop && stop->load(); };
    const bool gathered = inputs.gather(paths);
    if (inputs.stopped() || (stop && stop->load())) {
        err(QCoreApplication::translate("mf::BatchCommand", "Stopped during the search; no file was changed."));
        return Interrupted;
    }
    if (!gathered)
        return cannotUse(inputs.failedPath(), inputs.failure());
    const QStringList files = inputs.files();
    QList<BatchSearchSkip> skips = inputs.skips();
    for (const QString &name : std::as_const(undecodable))
        skips.append({int(files.size()), name, FileSearch::undecodableReason()});
    // Where the window asks, the command line goes on only when told to. A
    // check changes nothing, so it has nothing to ask.
    const QString tilde = check ? QString() : BatchRun::firstPathWithTilde(files);
    if (!tilde.isEmpty() && !m_options.yes) {
        err(QCoreApplication::translate("mf::BatchCommand", "There are files with prefix (~) in the folder, the first is \"%1\". "
                           "No file was changed; add --yes to tidy them as well.")
                .arg(printable(tilde)));
        return CannotStart;
    }

    // A file's lines: the batch's outcome, or a check's messages.
    auto fileLines = [check](const BatchFileReport &report) {
        const QString path = printable(report.file);
        if (!check)
            return QStringList{QStringLiteral("%1: %2").arg(path, report.describe())};
        QStringList lines;
        if (report.outcome == BatchOutcome::Skipped)
            lines << QStringLiteral("%1: error: %2").arg(path, report.detail); // the compilers' form, read by tools
        for (const TidyMessage &message : report.messages)
            lines << LocatedMessage::of(message).compilerStyle(path);
        return lines;
    };
    auto skipLine = [check](const BatchSearchSkip &skip) {
        // The forms tools read ("FILE: error: ...", "FILE: skipped: ..."), never translated.
        return (check ? QStringLiteral("%1: error: %2") : QStringLiteral("%1: skipped: %2"))
            .arg(printable(skip.path), skip.reason);
    };
    // Lines go out in the order found, each as soon as every file before it is done.
    QList<BatchFileReport> done(files.size());
    QList<bool> ready(files.size(), false);
    qsizetype nextLine = 0;
    qsizetype nextSkip = 0;
    auto flush = [&](bool all) {
        for (;;) {
            for (; nextSkip < skips.size() && skips[nextSkip].foundBefore <= nextLine; ++nextSkip)
                out(skipLine(skips[nextSkip]));
            if (nextLine >= files.size() || (!all && !ready[nextLine]))
                break;
            // A check says nothing of the files the run did not reach.
            if (!check || done[nextLine].outcome != BatchOutcome::Stopped)
                for (const QString &line : fileLines(done[nextLine]))
                    out(line);
            ++nextLine;
        }
    };
    BatchCallbacks callbacks;
    callbacks.stop = stop;
    if (progress) {
        progress->setTotal(int(files.size()));
        callbacks.fileStarted = [&](int index) { progress->fileStarted(printable(files[index])); };
        callbacks.waiting = [progress] { progress->tick(); };
    }
    callbacks.fileReported = [&](int index, const BatchFileReport &report) {
        done[index] = report;
        ready[index] = true;
        if (progress)
            progress->fileDone();
        flush(false);
    };
    const int asked = m_options.jobs > 0 ? m_options.jobs : qMax(1, QThread::idealThreadCount());
    const int allowed = DescriptorLimit::workersAllowed();
    const int workers = qMin(asked, allowed);
    if (qMin(asked, int(files.size())) > allowed)
        err(QCoreApplication::translate("mf::BatchCommand", "Running %1 at once instead of %2: the limit of %3 open files allows no more.")
                .arg(QCoreApplication::translate("mf::BatchCommand", "%n tidy process(es)", nullptr, allowed))
                .arg(asked)
                .arg(DescriptorLimit::softLimit()));
    const BatchOutputOption option = check               ? BatchOutputOption::Check
                                     : m_options.backup ? BatchOutputOption::Backup
                                                        : BatchOutputOption::Overwrite;
    BatchReport report;
    try {
        report = run.ProcessFileList(files, option, callbacks, workers);
    } catch (const Error &e) {
        if (progress)
            progress->finish();
        err(e.message());
        return CannotStart;
    }
    // The files the run never started.
    for (qsizetype i = 0; i < files.size(); ++i)
        if (!ready[i])
            done[i] = report.files[i];
    flush(true);
    if (progress)
        progress->finish();
    const BatchReport whole = report.withSearchSkips(skips);
    out(check ? whole.checkSummary() : whole.summary());
    const bool stopped = stop && stop->load();
    int status = check ? (whole.checkPassed(m_options.warningsAsErrors) ? AllTidied : NotAllTidied)
                       : (whole.allTidied() ? AllTidied : NotAllTidied);
    if (stopped)
        status = Interrupted;
    if (!writeReports(streams, whole, status, double(clock.nsecsElapsed()) / 1e9) && status == AllTidied)
        status = NotAllTidied;
    if (stopped)
        err(check ? QCoreApplication::translate("BatchCommand", "Stopped; the files not reached were not checked.")
                  : QCoreApplication::translate("mf::BatchCommand", "Stopped; the files not tidied were left as they were."));
    return status;
}

bool BatchCommand::writeReports(const BatchCommandStreams &streams, const BatchReport &report, int status,
                                double seconds) const
{
    if (m_options.reports.isEmpty())
        return true;
    ReportContext context;
    context.check = m_options.check;
    context.warningsAsErrors = m_options.warningsAsErrors;
    context.exitStatus = status;
    context.programVersion = QLatin1String(ProgramVersion);
    context.tidyVersion = tidyVersion(m_folders.programFolder());
    context.baseFolder = QDir::currentPath();
    context.seconds = seconds;
    bool written = true;
    for (const ReportTarget &target : m_options.reports) {
        QByteArray bytes;
        switch (target.format) {
        case ReportTarget::Format::Json:
            bytes = JsonReportWriter::write(report, context);
            break;
        case ReportTarget::Format::JUnit:
            bytes = JUnitReportWriter::write(report, context);
            break;
        case ReportTarget::Format::Sarif:
            bytes = SarifReportWriter::write(report, context);
            break;
        }
        if (target.toStandardOutput()) {
            if (streams.writeStandardOutput)
                streams.writeStandardOutput(bytes);
            continue;
        }
        try {
            FileReplacer::replace(target.file, bytes, m_folders.workingFolder());
        } catch (const Error &e) {
            streams.err(QCoreApplication::translate("BatchCommand", "The report could not be written: %1").arg(e.message()));
            written = false;
        }
    }
    return written;
}

} // namespace mf
