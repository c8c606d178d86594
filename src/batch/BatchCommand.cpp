#include "batch/BatchCommand.h"

#include <QCoreApplication>

#include "batch/BatchRun.h"
#include "batch/BatchTreeLock.h"
#include "batch/DescriptorLimit.h"
#include "batch/FileSearch.h"
#include "common/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <memory>

namespace mf {

BatchCommand::BatchCommand(Folders folders, BatchCommandOptions options)
    : m_folders(std::move(folders)), m_options(std::move(options))
{
}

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

int BatchCommand::run(const Print &out, const Print &err, const std::atomic<bool> *stop) const
{
    const QFileInfo root(m_options.folder);
    if (!root.isDir()) {
        err(QCoreApplication::translate("mf::BatchCommand", "Cannot run the batch over \"%1\": %2")
                .arg(m_options.folder, root.exists() ? QCoreApplication::translate("mf::BatchCommand", "it is not a folder")
                                                     : QCoreApplication::translate("mf::BatchCommand", "No such file or directory")));
        return CannotStart;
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
    // The tree is locked before it is searched: a second run over it meanwhile
    // would find the same pages without "~" backups and back up this run's
    // tidied text over them.
    std::unique_ptr<BatchTreeLock> lock;
    try {
        lock = std::make_unique<BatchTreeLock>(m_options.folder, m_folders.ensureWorkingFolder());
    } catch (const Error &e) {
        err(e.message());
        return CannotStart;
    }

    // The search, as the window does it.
    QStringList files;
    QList<BatchSearchSkip> skips;
    FileSearch search;
    search.setRootDirectory(root.absoluteFilePath());
    search.setIncludeSubfolders(m_options.subfolders);
    search.setFollowLinks(m_options.followLinks);
    search.onProgress = [stop] { return stop && stop->load(); };
    search.onFindFile = [&files](const QString &path) { files << path; };
    search.onSkipFile = [&](const QString &path, const QString &reason) {
        skips.append({int(files.size()), path, reason});
    };
    const bool searched = search.search();
    if (stop && stop->load()) {
        err(QCoreApplication::translate("mf::BatchCommand", "Stopped during the search; no file was changed."));
        return Interrupted;
    }
    if (!searched) {
        err(QCoreApplication::translate("mf::BatchCommand", "Cannot run the batch over \"%1\": %2").arg(m_options.folder, search.rootError()));
        return CannotStart;
    }
    // Where the window asks, the command line goes on only when told to.
    const QString tilde = BatchRun::firstPathWithTilde(files);
    if (!tilde.isEmpty() && !m_options.yes) {
        err(QStringLiteral("There are files with prefix (~) in the folder, the first is \"%1\". "
                           "No file was changed; add --yes to tidy them as well.")
                .arg(printable(tilde)));
        return CannotStart;
    }

    // Lines go out in the order found, each as soon as every file before it is done.
    QList<BatchFileReport> done(files.size());
    QList<bool> ready(files.size(), false);
    qsizetype nextLine = 0;
    qsizetype nextSkip = 0;
    auto flush = [&](bool all) {
        for (;;) {
            for (; nextSkip < skips.size() && skips[nextSkip].foundBefore <= nextLine; ++nextSkip)
                out(QCoreApplication::translate("mf::BatchCommand", "%1: skipped: %2").arg(printable(skips[nextSkip].path), skips[nextSkip].reason));
            if (nextLine >= files.size() || (!all && !ready[nextLine]))
                break;
            out(QStringLiteral("%1: %2").arg(printable(files[nextLine]), done[nextLine].describe()));
            ++nextLine;
        }
    };
    BatchCallbacks callbacks;
    callbacks.stop = stop;
    callbacks.fileReported = [&](int index, const BatchFileReport &report) {
        done[index] = report;
        ready[index] = true;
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
    BatchReport report;
    try {
        report = run.ProcessFileList(files, m_options.backup ? BatchOutputOption::Backup : BatchOutputOption::Overwrite,
                                     callbacks, workers);
    } catch (const Error &e) {
        err(e.message());
        return CannotStart;
    }
    // The files the run never started.
    for (qsizetype i = 0; i < files.size(); ++i)
        if (!ready[i])
            done[i] = report.files[i];
    flush(true);
    const BatchReport whole = report.withSearchSkips(skips);
    out(whole.summary());
    if (stop && stop->load()) {
        err(QCoreApplication::translate("mf::BatchCommand", "Stopped; the files not tidied were left as they were."));
        return Interrupted;
    }
    return whole.allTidied() ? AllTidied : NotAllTidied;
}

} // namespace mf
