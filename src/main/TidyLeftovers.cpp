#include "main/TidyLeftovers.h"

#include "tidy/TidyCommandLine.h"
#include "tidy/TidyRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace mf {

QStringList TidyLeftovers::removeKilledRuns(const QString &workingFolder)
{
    static const QString LockSuffix = QStringLiteral(".lock");
    QStringList removed;
    const QDir folder(workingFolder);
    const QStringList locks =
        folder.entryList({QStringLiteral("~*") + LockSuffix}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &lockName : locks) {
        const QString base = lockName.chopped(LockSuffix.size()); // "~N"
        // The run's own names, from the document name they were made from.
        const TidyWorkFiles files = TidyWorkFiles::forDocument(QString(), workingFolder, base.mid(1));
        if (QFileInfo(files.output).fileName() != base)
            continue;
        QLockFile lock(folder.filePath(lockName));
        lock.setStaleLockTime(0); // a live holder's lock is never taken, however old
        if (!lock.tryLock(0))
            continue; // a run going on, or a lock that can't be read
        for (const QString &file : {files.output, files.report1, files.report2, files.runConfig, files.tidied,
                                    TidyRun::textInputPath(files)}) {
            if (QFileInfo(file).isSymLink() || QFileInfo::exists(file)) {
                if (QFile::remove(file))
                    removed << file;
            }
        }
        lock.unlock(); // removes the lock file
    }
    return removed;
}

} // namespace mf
