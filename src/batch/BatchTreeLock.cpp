#include "batch/BatchTreeLock.h"

#include <QCoreApplication>

#include "common/Error.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QSet>

#include <algorithm>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mf {

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A lock that is let go of removes its file just after taking it once more:
// a run that meets the lock in that moment tries again a few times before
// it gives up.
constexpr int Attempts = 10;
constexpr auto Pause = std::chrono::milliseconds(20);

enum class Taken { Yes, Busy, Failed };

// Opens and locks the lock file at path; fd is set when it is taken. A file
// that was removed (by a run letting go) between the open and the lock is
// opened again.
Taken takeLock(const QByteArray &path, int operation, int &fd, int &error)
{
    for (int attempt = 0;; ++attempt) {
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            error = errno;
            return Taken::Failed;
        }
        const bool locked = ::flock(fd, operation | LOCK_NB) == 0;
        error = errno;
        struct stat held, now;
        const bool current = ::fstat(fd, &held) == 0 && ::stat(path.constData(), &now) == 0
                             && held.st_dev == now.st_dev && held.st_ino == now.st_ino;
        if (locked && current)
            return Taken::Yes;
        ::close(fd);
        fd = -1;
        if (!locked && error != EWOULDBLOCK)
            return Taken::Failed;
        if (!current)
            continue;
        if (attempt + 1 >= Attempts)
            return Taken::Busy;
        std::this_thread::sleep_for(Pause);
    }
}

} // namespace

BatchTreeLock::BatchTreeLock(const QString &folder, const QString &lockFolder)
    : BatchTreeLock(QStringList{folder}, lockFolder)
{
}

BatchTreeLock::BatchTreeLock(const QStringList &folders, const QString &lockFolder)
{
    auto fail = [&](const QString &folder, const QString &why) {
        releaseAll();
        return Error(QCoreApplication::translate("mf::BatchTreeLock", "Cannot run the batch over \"%1\": %2").arg(folder, why));
    };
    // Each tree by its real path; a tree inside another is covered by it.
    QList<QPair<QByteArray, QString>> trees;
    for (const QString &folder : folders) {
        char *real = ::realpath(QFile::encodeName(folder).constData(), nullptr);
        if (!real)
            throw fail(folder, reason(errno));
        trees.append({QByteArray(real), folder});
        std::free(real);
    }
    std::sort(trees.begin(), trees.end());
    QList<QPair<QByteArray, QString>> roots;
    for (const auto &tree : std::as_const(trees)) {
        if (!roots.isEmpty()) {
            const QByteArray &last = roots.last().first;
            if (tree.first == last || tree.first.startsWith(last == "/" ? last : last + '/'))
                continue;
        }
        roots.append(tree);
    }
    const QByteArray locks = QFile::encodeName(QDir(lockFolder).absolutePath()) + '/';

    QSet<QByteArray> taken;
    for (const auto &[tree, folder] : std::as_const(roots)) {
        // "/", "/home", "/home/me", ..., the tree: the folders above shared, the tree exclusive.
        QList<QByteArray> chain{QByteArrayLiteral("/")};
        for (qsizetype i = 1; i < tree.size(); ++i)
            if (tree[i] == '/')
                chain << tree.left(i);
        if (tree != "/")
            chain << tree;
        for (qsizetype i = 0; i < chain.size(); ++i) {
            const bool own = i + 1 == chain.size();
            struct stat st;
            if (::stat(chain[i].constData(), &st) != 0)
                throw fail(folder, reason(errno));
            const QByteArray path =
                locks + QStringLiteral("tree-%1-%2.lock").arg(quint64(st.st_dev)).arg(quint64(st.st_ino)).toLatin1();
            // A folder above two of the trees is locked once (shared).
            if (taken.contains(path))
                continue;
            int fd = -1;
            int error = 0;
            switch (takeLock(path, own ? LOCK_EX : LOCK_SH, fd, error)) {
            case Taken::Yes:
                m_held.push_back({path, fd});
                taken.insert(path);
                break;
            case Taken::Busy:
                throw fail(folder, QCoreApplication::translate("mf::BatchTreeLock", "another batch is running over this folder, over a folder inside it "
                                                  "or over a folder that holds it"));
            case Taken::Failed:
                throw fail(folder, QCoreApplication::translate("mf::BatchTreeLock", "its lock \"%1\" cannot be taken: %2")
                                       .arg(QFile::decodeName(path), reason(error)));
            }
        }
    }
}

BatchTreeLock::~BatchTreeLock()
{
    releaseAll();
}

void BatchTreeLock::releaseAll()
{
    for (auto it = m_held.rbegin(); it != m_held.rend(); ++it) {
        // Held by no other run: the file is no longer needed. (A run that
        // opened it meanwhile sees it gone and makes a new one.)
        if (::flock(it->fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(it->path.constData());
        ::close(it->fd);
    }
    m_held.clear();
}

} // namespace mf
