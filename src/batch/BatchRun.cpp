#include "batch/BatchRun.h"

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

// Removes a leftover working file; true when none is there afterwards.
bool removeLeftover(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir() && !info.isSymLink())
        return false;
    return QFile::remove(path);
}

} // namespace

BatchRun::BatchRun(QString appDir) : m_appDir(std::move(appDir))
{
    if (!m_appDir.isEmpty() && QDir::isRelativePath(m_appDir))
        m_appDir = QDir::current().absoluteFilePath(m_appDir);
}

QString BatchRun::tempFolder() const
{
    return QDir(m_appDir).filePath(QStringLiteral("temp"));
}

TidyPaths BatchRun::pathsFor(const QString &file) const
{
    const QString input = QDir::isRelativePath(file) ? QDir::current().absoluteFilePath(file) : file;
    const QDir temp(tempFolder());
    const QString output = temp.filePath(QLatin1Char('~') + fileNameOf(input));
    return {QDir(m_appDir).filePath(QStringLiteral("default.tidy")), output,
            output + QStringLiteral("err.txt"), input};
}

void BatchRun::prepare() const
{
    if (m_appDir.isEmpty() || !QFileInfo(m_appDir).isDir())
        throw Error(QStringLiteral("Cannot use the program folder \"%1\": it is not a folder").arg(m_appDir));
    const QString temp = tempFolder();
    if (QFileInfo(temp).isDir())
        return;
    if (!QDir().mkdir(temp) || !QFileInfo(temp).isDir())
        throw Error(QStringLiteral("Cannot create the folder \"%1\"").arg(temp));
}

void BatchRun::processFile(const QString &program, const QString &file, BatchOutputOption option) const
{
    const TidyPaths paths = pathsFor(file);
    const QString name = fileNameOf(paths.input);
    const QString folder = folderOf(paths.input);

    // The working names depend on the file name alone: clear what an earlier
    // file of the same name left, so its output can never be taken for this
    // file's. When a leftover cannot be removed, this file's output cannot be
    // told apart from it and is not used.
    const bool outputFresh = removeLeftover(paths.output);
    removeLeftover(paths.report);

    RunProcessAndWait(program, tidyArguments(paths), m_appDir);

    const bool haveOutput = outputFresh && QFileInfo(paths.output).isFile();
    switch (option) {
    case BatchOutputOption::Overwrite:
        if (haveOutput)
            SafeCopy::copyFile(paths.output, paths.input);
        break;
    case BatchOutputOption::Backup: {
        const QString copy = QDir(tempFolder()).filePath(name);
        const QString backup = QDir(folder).filePath(QLatin1Char('~') + name);
        const bool backedUp = removeLeftover(copy) && SafeCopy::copyFile(paths.input, copy, CopyKind::Backup)
                              && SafeCopy::copyFile(copy, backup, CopyKind::Backup);
        // Without its backup the original is not replaced.
        if (backedUp && haveOutput)
            SafeCopy::copyFile(paths.output, paths.input);
        break;
    }
    }
}

int BatchRun::ProcessFileList(const QStringList &foundFiles, BatchOutputOption option,
                              const BatchCallbacks &callbacks)
{
    prepare();
    const QString program = tidyProgram(m_appDir);
    const int count = static_cast<int>(foundFiles.size());
    if (callbacks.started)
        callbacks.started(count);

    int handled = 0;
    auto cleanUp = [&] {
        if (callbacks.setBusy)
            callbacks.setBusy(false);
        if (callbacks.finished)
            callbacks.finished();
        ClearTempFolder(tempFolder());
    };
    try {
        for (const QString &file : foundFiles) {
            if (callbacks.abortRequested && callbacks.abortRequested())
                break;
            if (callbacks.setBusy)
                callbacks.setBusy(true);
            processFile(program, file, option);
            ++handled;
            if (callbacks.fileDone)
                callbacks.fileDone(handled);
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
    return handled;
}

bool BatchRun::ClearTempFolder(const QString &folder)
{
    bool result = true;
    const QByteArray encoded = QFile::encodeName(folder);
    if (DIR *dir = ::opendir(encoded.constData())) {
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
    }
    if (::rmdir(encoded.constData()) != 0)
        result = false;
    return result;
}

} // namespace mf
