#include "batch/BatchInputs.h"

#include "batch/FileSearch.h"
#include "common/ReadableFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace mf {

namespace {

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString absolute(const QString &path)
{
    return QDir::isRelativePath(path) ? QDir::current().absoluteFilePath(path) : path;
}

} // namespace

BatchInputs::BatchInputs(bool subfolders, bool followLinks, std::optional<BatchShard> shard)
    : m_subfolders(subfolders), m_followLinks(followLinks), m_shard(shard)
{
}

bool BatchInputs::fails(const QString &path, const QString &reason)
{
    m_failedPath = path;
    m_failure = reason;
    return false;
}

void BatchInputs::addFile(const QString &path, const QString &key)
{
    if (m_shard && !m_shard->contains(key))
        return;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        const QPair<quint64, quint64> id{quint64(st.st_dev), quint64(st.st_ino)};
        if (m_seen.contains(id))
            return;
        m_seen.insert(id);
    }
    m_files << path;
}

void BatchInputs::addSkip(const QString &path, const QString &key, const QString &reason)
{
    if (m_shard && !m_shard->contains(key))
        return;
    m_skips.append({int(m_files.size()), path, reason});
}

bool BatchInputs::gatherFolder(const QString &folder)
{
    FileSearch search;
    search.setRootDirectory(folder);
    search.setIncludeSubfolders(m_subfolders);
    search.setFollowLinks(m_followLinks);
    QString rootWithSlash = folder;
    if (!rootWithSlash.endsWith(QLatin1Char('/')))
        rootWithSlash += QLatin1Char('/');
    const QDir root(folder);
    auto keyOf = [&](const QString &path) {
        return path.startsWith(rootWithSlash) ? path.mid(rootWithSlash.size()) : root.relativeFilePath(path);
    };
    search.onProgress = [this] { return stopRequested && stopRequested(); };
    search.onFindFile = [&](const QString &path) { addFile(path, keyOf(path)); };
    search.onSkipFile = [&](const QString &path, const QString &reason) { addSkip(path, keyOf(path), reason); };
    if (search.search())
        return true;
    if (search.aborted() || (stopRequested && stopRequested())) {
        m_stopped = true;
        return false;
    }
    return fails(folder, search.rootError());
}

bool BatchInputs::gather(const QStringList &paths)
{
    const QDir current = QDir::current();
    for (const QString &given : paths) {
        if (stopRequested && stopRequested()) {
            m_stopped = true;
            return false;
        }
        const QString path = absolute(given);
        const QByteArray name = QFile::encodeName(path);
        struct stat st;
        if (::stat(name.constData(), &st) != 0) {
            const int error = errno;
            // A link named that leads nowhere says so.
            struct stat link;
            if (::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode))
                addSkip(path, current.relativeFilePath(path),
                        error == ELOOP
                            ? QCoreApplication::translate("BatchInputs", "it is a symbolic link that loops: %1")
                                  .arg(reasonOf(error))
                            : QCoreApplication::translate("BatchInputs", "it is a symbolic link that leads nowhere"));
            else
                return fails(given, reasonOf(error));
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (!gatherFolder(path))
                return false;
            continue;
        }
        const QString key = current.relativeFilePath(path);
        if (!S_ISREG(st.st_mode)) {
            addSkip(path, key,
                    QCoreApplication::translate("BatchInputs", "it is %1, not a regular file")
                        .arg(ReadableFile::kindOf(st.st_mode)));
            continue;
        }
        // The batch opens a page by its own name, never through a link: a
        // named link stands for the file it leads to.
        struct stat own;
        const bool isLink = ::lstat(name.constData(), &own) == 0 && S_ISLNK(own.st_mode);
        addFile(isLink ? QFileInfo(path).canonicalFilePath() : path, key);
    }
    return true;
}

QStringList BatchInputs::splitList(const QByteArray &list, QStringList *undecodable)
{
    const char separator = list.contains('\0') ? '\0' : '\n';
    QStringList paths;
    for (const QByteArray &entry : list.split(separator)) {
        if (entry.isEmpty())
            continue;
        const QString path = QFile::decodeName(entry);
        if (QFile::encodeName(path) != entry) {
            if (undecodable)
                *undecodable << path;
            continue;
        }
        paths << path;
    }
    return paths;
}

} // namespace mf
