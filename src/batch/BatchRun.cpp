#include "batch/BatchRun.h"

#include "batch/BatchRunFolder.h"
#include "batch/SafeCopy.h"
#include "common/Error.h"
#include "common/Paths.h"
#include "tidy/ProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

bool isSymLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

BatchRun::BatchRun(Folders folders) : m_folders(std::move(folders)) {}

BatchFileResult BatchRun::processFile(const QString &program, const QString &config, BatchRunFolder &temp,
                                      const QString &file, BatchOutputOption option) const
{
    const QString input = absolute(file);
    const QString name = fileNameOf(input);
    const QString backup = QDir(folderOf(input)).filePath(QLatin1Char('~') + name);
    // "~N", or a safe shape of it for a name too long or holding a line break.
    const QString outputName = tidyWorkingName(name);
    const QString reportName = outputName + QStringLiteral("err.txt");
    const QString copyName = outputName.mid(1);

    // The backup is never written through a link, dangling or not.
    if (option == BatchOutputOption::Backup && isSymLink(backup))
        return BatchFileResult::skipped(QStringLiteral("its backup \"%1\" is a symbolic link").arg(backup));
    // The working names depend on the file name alone: what an earlier file of
    // the same name left is removed, so its output is never taken for this one's.
    QStringList names{outputName, reportName};
    if (option == BatchOutputOption::Backup)
        names << copyName;
    for (const QString &n : std::as_const(names))
        if (!temp.claim(n))
            return BatchFileResult::skipped(
                QStringLiteral("the working file \"%1\" is not the batch's own").arg(temp.filePath(n)));

    const QString output = temp.filePath(outputName);
    const ProcessResult result = RunProcessAndWait(
        program, tidyArguments({config, output, temp.filePath(reportName), input}), temp.path());
    const bool normal = tidyEndedNormally(result);

    if (option == BatchOutputOption::Backup) {
        const QString copy = temp.filePath(copyName);
        // Without its backup the original is not replaced.
        const QString work = m_folders.workingFolder();
        if (!SafeCopy::copyFile(input, copy, CopyKind::Backup, work)
            || !SafeCopy::copyFile(copy, backup, CopyKind::Backup, work))
            return BatchFileResult::skipped(QStringLiteral("its backup \"%1\" could not be written").arg(backup));
    }
    if (!result.started)
        return BatchFileResult::skipped(
            QStringLiteral("the program tidy (%1) could not be started: %2").arg(program, result.errorText));
    // A crashed or killed tidy may have written part of its output: none of it is used.
    if (!normal)
        return BatchFileResult::skipped(
            QStringLiteral("the program tidy ended abnormally (%1); its output is not used").arg(result.describe()));
    // tidy writes no output for a document with errors: the file stays as it was.
    if (temp.holdsFile(outputName) && !SafeCopy::copyFile(output, input, CopyKind::Replace, m_folders.workingFolder()))
        return BatchFileResult::skipped(QStringLiteral("the tidied text could not be written to it"));
    return {};
}

int BatchRun::ProcessFileList(const QStringList &foundFiles, BatchOutputOption option,
                              const BatchCallbacks &callbacks)
{
    const QString config = m_folders.tidyConfig();
    BatchRunFolder temp(m_folders.ensureWorkingFolder());
    const QString program = tidyProgram(m_folders.programFolder());
    const int count = static_cast<int>(foundFiles.size());
    if (callbacks.started)
        callbacks.started(count);

    int position = 0;
    int processed = 0;
    auto cleanUp = [&] {
        if (callbacks.setBusy)
            callbacks.setBusy(false);
        if (callbacks.finished)
            callbacks.finished();
        temp.remove();
    };
    try {
        for (const QString &file : foundFiles) {
            if (callbacks.abortRequested && callbacks.abortRequested())
                break;
            if (callbacks.setBusy)
                callbacks.setBusy(true);
            const BatchFileResult result = processFile(program, config, temp, file, option);
            ++position;
            if (result.processed)
                ++processed;
            else if (callbacks.fileSkipped)
                callbacks.fileSkipped(file, result.problem);
            if (callbacks.fileDone)
                callbacks.fileDone(position);
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
    return processed;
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
