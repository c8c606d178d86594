#include "batch/BatchRun.h"

#include "batch/BatchRunFolder.h"
#include "batch/BatchWorkerPool.h"
#include "batch/DescriptorLimit.h"
#include "batch/FileSearch.h"
#include "batch/SafeCopy.h"
#include "common/Error.h"
#include "common/FileStamp.h"
#include "common/Paths.h"
#include "common/FileReplacer.h"
#include "common/ReadableFile.h"
#include "tidy/MessageLine.h"
#include "tidy/PageEncoding.h"
#include "tidy/TidyConfigLocator.h"
#include "tidy/ProcessRunner.h"
#include "tidy/TidyRun.h"
#include "tidy/TidyRunConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <map>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mf {

namespace {

QString absolute(const QString &path)
{
    return QDir::isRelativePath(path) ? QDir::current().absoluteFilePath(path) : path;
}

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A page opened for reading; closed when it goes.
struct OpenPage
{
    int fd = -1;
    struct stat st = {};
    OpenPage() = default;
    OpenPage(const OpenPage &) = delete;
    OpenPage &operator=(const OpenPage &) = delete;
    ~OpenPage()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A name for the opened file itself, which no later change of the page's
    // name affects; the page's own name where the system has no such names.
    QString path(const QString &name) const
    {
        const QString own = QStringLiteral("/proc/self/fd/%1").arg(fd);
        return QFileInfo::exists(own) ? own : name;
    }
};

// Opens the page when it is a regular file, or says why not. Nothing else
// is opened: a FIFO put under a page's name would make an open for reading
// wait for a writer, and a device may act on being opened. The open itself
// does not wait, and does not follow a link (the search hands on the file a
// link leads to, under its own name, so a link here was put there since).
QString openRegularFile(const QString &path, OpenPage &page)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return QCoreApplication::translate("mf::BatchRun", "it is %1, not a regular file").arg(ReadableFile::kindOf(st.st_mode));
    page.fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (page.fd < 0)
        return QCoreApplication::translate("mf::BatchRun", "it cannot be read: %1").arg(reasonOf(errno));
    if (::fstat(page.fd, &page.st) != 0)
        return QCoreApplication::translate("mf::BatchRun", "it cannot be read: %1").arg(reasonOf(errno));
    // Swapped between the look and the open.
    if (!S_ISREG(page.st.st_mode))
        return QCoreApplication::translate("mf::BatchRun", "it is %1, not a regular file").arg(ReadableFile::kindOf(page.st.st_mode));
    return QString();
}

bool isSymLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Why the file (through a link, its target) may not be replaced, or nothing.
// A read-only file is not replaced, not even by the superuser.
QString unwritableReason(const QString &path)
{
    const QString target = FileReplacer::resolveTarget(path);
    if (!(QFileInfo(target).permissions() & QFileDevice::WriteOwner))
        return QCoreApplication::translate("mf::BatchRun", "it is read-only");
    if (::access(QFile::encodeName(target).constData(), W_OK) != 0)
        return QCoreApplication::translate("mf::BatchRun", "it may not be written: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

// The names under which a file's handling reads or writes: the file and, in
// backup mode, its "~" name, each as its real path and as its device and
// inode (so two hard links of one file count as the same).
QStringList touchedBy(const QString &file, BatchOutputOption option)
{
    QStringList keys;
    auto add = [&keys](const QString &path) {
        const QFileInfo info(path);
        QString real = info.canonicalFilePath();
        if (real.isEmpty()) {
            const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
            real = (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
        }
        keys << real;
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) == 0)
            keys << QStringLiteral("#%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
    };
    const QString input = absolute(file);
    add(input);
    if (option == BatchOutputOption::Backup)
        add(QDir(folderOf(input)).filePath(QLatin1Char('~') + fileNameOf(input)));
    return keys;
}

} // namespace

BatchRun::BatchRun(Folders folders) : m_folders(std::move(folders)) {}

BatchFileReport BatchRun::processFile(const QString &program, const BatchRunConfigs &configs, BatchRunFolder &temp,
                                      const QString &file, BatchOutputOption option,
                                      const std::atomic<bool> *stop) const
{
    const QString input = absolute(file);
    const bool check = option == BatchOutputOption::Check;
    const QString name = fileNameOf(input);
    const QString backup = QDir(folderOf(input)).filePath(QLatin1Char('~') + name);
    // "~N", or a safe shape of it for a name too long or holding a line break.
    const QString outputName = tidyWorkingName(name);
    const QString reportName = outputName + QStringLiteral("err.txt");
    const QString copyName = outputName.mid(1);
    auto skipped = [&file](const QString &why) { return BatchFileReport::skipped(file, why); };
    // A page another program saves meanwhile: the batch keeps that save, a check has read neither version whole.
    const QString changed = check ? QCoreApplication::translate("BatchRun", "changed during the run; check it again")
                                  : QCoreApplication::translate("mf::BatchRun", "changed during the run; it was left as it was");

    // The backup is never written through a link, dangling or not.
    if (option == BatchOutputOption::Backup && isSymLink(backup))
        return skipped(QCoreApplication::translate("mf::BatchRun", "its backup \"%1\" is a symbolic link").arg(backup));
    // A file that can't be read or written is left alone before anything is
    // written for it (its backup included).
    OpenPage opened;
    if (const QString why = openRegularFile(input, opened); !why.isEmpty())
        return skipped(why);
    // What the page was when it was read: a save by another program meanwhile is kept.
    const FileStamp before = FileStamp::of(opened.st);
    // tidy reads and writes the page in the encoding it is in. The bytes are
    // read from the file opened above, whatever is put under its name meanwhile.
    std::optional<PageEncoding> page;
    try {
        page = PageEncoding::ofFile(opened.path(input));
    } catch (const Error &e) {
        const QString why = QString(e.message()).replace(opened.path(input), input);
        return skipped(QCoreApplication::translate("mf::BatchRun", "it cannot be read: %1").arg(why));
    }
    const qint64 inputSize = qint64(opened.st.st_size);
    // A check writes nothing: a read-only page is checked like any other.
    if (const QString why = check ? QString() : unwritableReason(input); !why.isEmpty())
        return skipped(why);
    // The working names depend on the file name alone: what an earlier file of
    // the same name left is removed, so its output is never taken for this one's.
    QStringList names{outputName, reportName};
    if (option == BatchOutputOption::Backup)
        names << copyName;
    for (const QString &n : std::as_const(names))
        if (!temp.claim(n))
            return skipped(QCoreApplication::translate("mf::BatchRun", "the working file \"%1\" is not the batch's own").arg(temp.filePath(n)));

    // The file's working files go as soon as it is done.
    struct Discard
    {
        BatchRunFolder &temp;
        const QStringList &names;
        ~Discard()
        {
            for (const QString &n : names)
                temp.discard(n);
        }
    } discard{temp, names};

    const QString output = temp.filePath(outputName);
    const QString reportFile = temp.filePath(reportName);
    const QString config = page->isUtf8() ? configs.utf8 : configs.latin1;
    // tidy opens the page by its name: right before it starts, the name must
    // still be the regular file read above, never a FIFO tidy would wait on.
    if (before.changedOnDisk(input))
        return skipped(changed);
    const ProcessResult result = runTidyPass(program, {config, output, reportFile, input}, temp.path(), stop);
    const bool normal = tidyEndedNormally(result);
    // Stopped by the caller (or killed along with it by Ctrl+C): nothing is
    // written for this file, not even its backup.
    if (result.end == ProcessEnd::Stopped || (!normal && stop && stop->load()))
        return {file, BatchOutcome::Stopped,
                QCoreApplication::translate("mf::BatchRun", "the run was stopped while tidy worked on it; it was left as it was"), 0};

    if (before.changedOnDisk(input))
        return skipped(changed);
    if (option == BatchOutputOption::Backup) {
        const QString copy = temp.filePath(copyName);
        // Without its backup the original is not replaced.
        const QString work = m_folders.workingFolder();
        QString why;
        if (!SafeCopy::copyFile(input, copy, CopyKind::Backup, work, &why)
            || !SafeCopy::copyFile(copy, backup, CopyKind::Backup, work, &why))
            return skipped(QCoreApplication::translate("mf::BatchRun", "its backup \"%1\" could not be written: %2").arg(backup, why));
    }
    // A tidied text cut short (a full disk) is never taken for the whole one.
    if (!result.outputError.isEmpty())
        return skipped(QCoreApplication::translate("mf::BatchRun", "its tidied text could not be written to \"%1\": %2; it was left as it was")
                           .arg(output, writeFailureReason(temp.path(), result.outputError)));
    if (!result.started)
        return skipped(QCoreApplication::translate("mf::BatchRun", "the program tidy (%1) could not be started: %2").arg(program, result.errorText));
    // A crashed or killed tidy may have written part of its output: none of it is used.
    if (!normal)
        return skipped(
            QCoreApplication::translate("mf::BatchRun", "the program tidy ended abnormally (%1); its output is not used").arg(result.describe()));

    BatchFileReport report{file, check ? BatchOutcome::Checked : BatchOutcome::Tidied, QString(), 0};
    QString firstError;
    QStringList lines;
    try {
        lines = TidyRun::readReportLines(reportFile);
    } catch (const Error &e) {
        return skipped(QCoreApplication::translate("mf::BatchRun", "tidy's report could not be read: %1; it was left as it was").arg(e.message()));
    }
    // A report cut short may lack the errors that forbid the output.
    if (!tidyReportComplete(lines))
        return skipped(QCoreApplication::translate("mf::BatchRun", "tidy's report \"%1\" is incomplete (%2); it was left as it was")
                           .arg(reportFile, writeFailureReason(temp.path(),
                                                               QCoreApplication::translate("mf::BatchRun", "it ends before tidy's summary line"))));
    for (const QString &line : std::as_const(lines)) {
        const bool isWarning = TidyRun::isWarningLine(line);
        const bool isError = TidyRun::isErrorLine(line);
        if (isWarning)
            ++report.warnings;
        // The text shown and tidy's id of the message, apart.
        const MessageText message = configs.messageIds ? splitMessageId(line) : MessageText{line, QString()};
        if (firstError.isEmpty() && isError)
            firstError = message.text;
        if (isWarning || isError)
            report.messages.append({message.text, isError ? mkError : mkWarning, message.id});
    }
    if (const QString warning = page->mismatchWarning(); !warning.isEmpty()) {
        ++report.warnings;
        report.detail = warning;
        report.messages.append({warning, mkWarning});
    }
    // A configuration that hides tidy's error lines (show-errors: 0) still
    // leaves its summary line and its exit status: the page has errors.
    if (result.exitCode == 2 && firstError.isEmpty())
        report.messages.append({tidyReportSummary(lines).line, mkError});
    // tidy writes no output for a document with errors: the file stays as it was.
    if ((result.outputSize == 0 || check) && (!firstError.isEmpty() || result.exitCode == 2)) {
        report.outcome = BatchOutcome::UnchangedErrors;
        report.detail = firstError.isEmpty() ? QCoreApplication::translate("mf::BatchRun", "tidy wrote no output") : firstError;
        return report;
    }
    // tidy always puts out something for a page with text in it.
    if (result.outputSize == 0 && inputSize > 0)
        return skipped(QCoreApplication::translate("mf::BatchRun", "tidy put out no text for it; it was left as it was"));
    if (check)
        return report;
    // A page saved by another program meanwhile keeps that save.
    if (before.changedOnDisk(input))
        return skipped(changed);
    if (QString why; !SafeCopy::copyFile(output, input, CopyKind::Replace, m_folders.workingFolder(), &why))
        return skipped(QCoreApplication::translate("mf::BatchRun", "the tidied text could not be written to it: %1").arg(why));
    if (option == BatchOutputOption::Backup)
        report.outcome = BatchOutcome::TidiedWithBackup;
    return report;
}

QString BatchRun::tidyConfig() const
{
    if (m_config.isEmpty())
        return m_folders.tidyConfig();
    const QFileInfo info(m_config);
    if (!info.isFile() || !info.isReadable())
        throw Error(QCoreApplication::translate("mf::BatchRun", "Cannot read the tidy configuration \"%1\": %2")
                        .arg(m_config, !info.exists()  ? QCoreApplication::translate("mf::BatchRun", "No such file or directory")
                                       : info.isFile() ? QCoreApplication::translate("mf::BatchRun", "Permission denied")
                                                       : QCoreApplication::translate("mf::BatchRun", "it is not a file")));
    // tidy is given absolute paths only.
    return info.absoluteFilePath();
}

QString BatchRun::firstPathWithTilde(const QStringList &files)
{
    for (const QString &path : files)
        if (path.contains(QLatin1Char('~')))
            return path;
    return QString();
}

BatchReport BatchRun::ProcessFileList(const QStringList &foundFiles, BatchOutputOption option,
                                      const BatchCallbacks &callbacks, int workers)
{
    const QString config = tidyConfig();
    // Never more workers than files, nor than the limit of open files leaves
    // room for (counted before the run opens anything, as its caller counts).
    const int count = static_cast<int>(foundFiles.size());
    const int workerCount = qBound(1, workers, qMax(1, qMin(count, DescriptorLimit::workersAllowed())));
    const QString workingFolder = m_folders.ensureWorkingFolder();
    // What killed runs left behind goes; a live run's folder is kept.
    BatchRunFolder::removeAbandoned(workingFolder);
    BatchRunFolder runFolder(workingFolder, BatchRunFolder::Ownership::Marked);
    // The user's configuration with the program's own settings, for each encoding.
    const QString program = tidyProgram(m_folders.programFolder());
    const bool messageIds = TidyRunConfig::supportsMessageIds(program, callbacks.stop);
    // The configurations tidy runs with, made in the run's folder once per
    // configuration in force: the given one, or each page's nearest .tidyrc,
    // else default.tidy.
    std::map<QString, std::unique_ptr<BatchRunConfigs>> configsBySource;
    auto makeConfigs = [&](const QString &source) -> const BatchRunConfigs * {
        std::unique_ptr<BatchRunConfigs> &made = configsBySource[source];
        if (made)
            return made.get();
        auto configs = std::make_unique<BatchRunConfigs>();
        configs->messageIds = messageIds;
        // The first source's are "config-utf8.tidy" and "config-latin1.tidy", the next "config-2-utf8.tidy"...
        const QString prefix = configsBySource.size() == 1 ? QStringLiteral("config-")
                                                           : QStringLiteral("config-%1-").arg(configsBySource.size());
        for (auto [file, encoding] : {std::pair{&configs->utf8, QStringLiteral("utf8")},
                                      std::pair{&configs->latin1, QStringLiteral("latin1")}}) {
            const QString name = prefix + encoding + QStringLiteral(".tidy");
            if (!runFolder.claim(name))
                throw Error(QCoreApplication::translate("mf::BatchRun", "Cannot write \"%1\".").arg(runFolder.filePath(name)));
            *file = runFolder.filePath(name);
            TidyRunConfig::write(source, *file, encoding, messageIds);
        }
        made = std::move(configs);
        return made.get();
    };
    try {
        makeConfigs(config);
    } catch (...) {
        configsBySource.erase(config);
        throw;
    }
    TidyConfigLocator locator(m_folders);
    QHash<QString, QString> siteConfigOfFolder; // a page's folder -> its nearest .tidyrc ("" for none)
    // The configurations for the page: throws mf::Error when its .tidyrc can't be read or used.
    auto configsFor = [&](const QString &file) -> const BatchRunConfigs * {
        if (!m_config.isEmpty())
            return makeConfigs(config);
        const QString folder = folderOf(absolute(file));
        auto it = siteConfigOfFolder.constFind(folder);
        if (it == siteConfigOfFolder.constEnd())
            it = siteConfigOfFolder.insert(folder, locator.siteConfigAbove(folder));
        if (it->isEmpty())
            return makeConfigs(config);
        const QString site = TidyConfigLocator::checkedReadable(*it);
        try {
            return makeConfigs(site);
        } catch (...) {
            configsBySource.erase(site); // asked again, it fails again with its reason
            throw;
        }
    };
    std::vector<const BatchRunConfigs *> fileConfigs(size_t(count), nullptr);
    // Each worker has a folder of its own inside the run's folder, so no two
    // tidy processes ever share a working file.
    std::vector<std::unique_ptr<BatchRunFolder>> temps;
    for (int i = 0; i < workerCount; ++i)
        temps.push_back(std::make_unique<BatchRunFolder>(runFolder.path()));

    BatchReport report;
    for (const QString &file : foundFiles)
        report.files.append({file, BatchOutcome::Stopped, QCoreApplication::translate("mf::BatchRun", "the run was stopped before this file"), 0});
    if (callbacks.started)
        callbacks.started(count);

    const std::atomic<bool> noStop{false};
    const std::atomic<bool> *stop = callbacks.stop ? callbacks.stop : &noStop;
    auto cleanUp = [&] {
        if (callbacks.setBusy)
            callbacks.setBusy(false);
        if (callbacks.finished)
            callbacks.finished();
        temps.clear();
        runFolder.remove();
    };
    try {
        // A worker reads its file's configurations, set before the file was handed out.
        BatchWorkerPool pool(workerCount, [&](int worker, int index) {
            QElapsedTimer timer;
            timer.start();
            BatchFileReport done =
                processFile(program, *fileConfigs[size_t(index)], *temps[size_t(worker)], foundFiles[index], option, stop);
            done.seconds = double(timer.nsecsElapsed()) / 1e9;
            return done;
        });
        int position = 0;
        auto fileFinished = [&](int index, BatchFileReport done) {
            done.file = foundFiles[index];
            report.files[index] = done;
            ++position;
            if (done.outcome == BatchOutcome::Skipped && callbacks.fileSkipped)
                callbacks.fileSkipped(done.file, done.detail);
            if (callbacks.fileReported)
                callbacks.fileReported(index, done);
            if (callbacks.fileDone)
                callbacks.fileDone(position);
        };
        QHash<int, QStringList> running; // index -> what the file's handling touches
        QStringList nextKeys;
        int next = 0;
        bool stopping = false;
        for (;;) {
            while (!stopping && next < count && pool.busy() < pool.size()) {
                if (stop->load() || (callbacks.abortRequested && callbacks.abortRequested())) {
                    stopping = true;
                    break;
                }
                if (nextKeys.isEmpty())
                    nextKeys = touchedBy(foundFiles[next], option);
                // The next file waits for an earlier one it shares a file with.
                const bool shares = std::any_of(running.cbegin(), running.cend(), [&](const QStringList &keys) {
                    return std::any_of(keys.cbegin(), keys.cend(), [&](const QString &k) { return nextKeys.contains(k); });
                });
                if (shares)
                    break;
                try {
                    fileConfigs[size_t(next)] = configsFor(foundFiles[next]);
                } catch (const Error &e) {
                    // Its site's settings can't be used: the page is left alone, the others go on.
                    fileFinished(next, BatchFileReport::skipped(foundFiles[next],
                                                                QCoreApplication::translate("mf::BatchRun", "its tidy configuration can't be used: %1")
                                                                    .arg(e.message())));
                    nextKeys.clear();
                    ++next;
                    continue;
                }
                if (callbacks.setBusy)
                    callbacks.setBusy(true);
                running.insert(next, nextKeys);
                nextKeys.clear();
                if (callbacks.fileStarted)
                    callbacks.fileStarted(next);
                pool.submit(next++);
            }
            if (pool.busy() == 0)
                break;
            int index = 0;
            BatchFileReport done;
            if (pool.collect(20, index, done)) {
                running.remove(index);
                fileFinished(index, done);
            } else if (callbacks.waiting) {
                callbacks.waiting();
            }
            if (stop->load())
                stopping = true;
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
    return report;
}

bool BatchRun::ClearTempFolder(const QString &folder)
{
    bool result = true;
    const QByteArray encoded = QFile::encodeName(folder);
    // A folder that is a link is not followed: nothing through it is deleted.
    const int folderFd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0)
        return false;
    if (DIR *dir = ::fdopendir(folderFd)) {
        const int fd = ::dirfd(dir);
        while (const dirent *d = ::readdir(dir)) {
            const char *raw = d->d_name;
            if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0')))
                continue;
            struct stat st;
            if (::fstatat(fd, raw, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
                continue; // a subfolder is never deleted
            if (::unlinkat(fd, raw, 0) != 0)
                result = false;
        }
        ::closedir(dir);
    } else {
        ::close(folderFd);
        return false;
    }
    if (::rmdir(encoded.constData()) != 0)
        result = false;
    return result;
}

} // namespace mf
