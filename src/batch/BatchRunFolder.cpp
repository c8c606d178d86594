/*
 * Makes a uniquely named folder and keeps a descriptor open on it, through which the working files
 * inside are looked up and deleted by name. A name enters the set of this run's files through
 * claim; discard and remove delete working files from that set alone. For a marked folder the
 * constructor also holds a lock on a file inside, and removeAbandoned tries those locks to find
 * folders whose run has ended. Teardown has a fixed order: working files, lock file, folder
 * descriptor, folder, and last the lock itself.
 */
#include "batch/BatchRunFolder.h"

#include <QCoreApplication>

#include "common/Error.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mf {

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Must match the start of the mkdtemp template in the constructor, since removeAbandoned passes
// over folders with other names.
const char *const FolderPrefix = "batch-";
// The lock file is made under this name, locked and only then renamed to
// OwnerLockName, so a cleaner never finds an owner's lock not yet locked.
const char *const NewOwnerLockName = "owner.new";

} // namespace

const char *const BatchRunFolder::OwnerLockName = "owner.lock";

BatchRunFolder::BatchRunFolder(const QString &parent, Ownership ownership)
{
    const QString absolute = QDir(parent).absolutePath();
    QByteArray templ = QFile::encodeName(QDir(absolute).filePath(QStringLiteral("batch-XXXXXX")));
    if (!::mkdtemp(templ.data()))
        throw Error(QCoreApplication::translate("mf::BatchRunFolder", "Cannot make a temporary folder in \"%1\": %2").arg(absolute, reason(errno)));
    // mkdtemp has replaced the X's inside templ, so it now holds the real name.
    m_path = QFile::decodeName(templ);
    m_fd = ::open(templ.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        ::rmdir(templ.constData());
        throw Error(QCoreApplication::translate("mf::BatchRunFolder", "Cannot open the temporary folder \"%1\": %2").arg(m_path, reason(error)));
    }
    if (ownership == Ownership::Marked)
        markOwned();
}

void BatchRunFolder::markOwned()
{
    const int fd = ::openat(m_fd, NewOwnerLockName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The conditions stop at the first failure, so the rename happens only once the lock is held.
    // The lock belongs to the open descriptor, not to the name, and so survives the rename.
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0
        || ::renameat(m_fd, NewOwnerLockName, m_fd, OwnerLockName) != 0) {
        // Saved first, because the cleanup calls below can change errno.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        ::unlinkat(m_fd, NewOwnerLockName, 0);
        // A constructor that throws never gets its destructor run, so the folder has to go here.
        remove();
        throw Error(QCoreApplication::translate("mf::BatchRunFolder", "Cannot make a lock file in the temporary folder \"%1\": %2")
                        .arg(m_path, reason(error)));
    }
    m_ownerFd = fd;
}

int BatchRunFolder::removeAbandoned(const QString &parent)
{
    const QByteArray encoded = QFile::encodeName(parent);
    const int parentFd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (parentFd < 0)
        return 0;
    DIR *dir = ::fdopendir(parentFd);
    if (!dir) {
        ::close(parentFd);
        return 0;
    }
    // Names are copied and the folders deleted after the listing is closed, so no entry vanishes
    // while readdir walks the parent.
    QList<QByteArray> abandoned;
    while (const dirent *d = ::readdir(dir)) {
        if (std::strncmp(d->d_name, FolderPrefix, std::strlen(FolderPrefix)) != 0)
            continue;
        struct stat st;
        if (::fstatat(parentFd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
            continue;
        const int folderFd = ::openat(parentFd, d->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folderFd < 0)
            continue;
        // A lock that can be taken is held by no process: its run is gone.
        const int lockFd = ::openat(folderFd, OwnerLockName, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (lockFd >= 0) {
            // Each open has its own flock, so this attempt also fails against a live run in the
            // same process.
            if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0)
                abandoned << QByteArray(d->d_name);
            ::close(lockFd);
        }
        ::close(folderFd);
    }
    ::closedir(dir);
    int removed = 0;
    for (const QByteArray &name : std::as_const(abandoned)) {
        std::error_code error;
        // remove_all removes links as links, never what they lead to.
        std::filesystem::remove_all(std::filesystem::path((encoded + '/' + name).toStdString()), error);
        if (!error)
            ++removed;
    }
    return removed;
}

BatchRunFolder::~BatchRunFolder()
{
    remove();
}

QString BatchRunFolder::filePath(const QString &name) const
{
    return m_path + QLatin1Char('/') + name;
}

// Creates no file; it only records the name. A missing file is fine, and a second claim of the
// same name deletes the plain file left from the first. Errors other than "not there" refuse the
// name.
bool BatchRunFolder::claim(const QString &name)
{
    if (m_fd < 0)
        return false;
    const QByteArray raw = QFile::encodeName(name);
    struct stat st;
    if (::fstatat(m_fd, raw.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return false;
    } else if (!S_ISREG(st.st_mode) || !m_names.contains(raw)
               || ::unlinkat(m_fd, raw.constData(), 0) != 0) {
        return false;
    }
    m_names.insert(raw);
    return true;
}

void BatchRunFolder::discard(const QString &name)
{
    const QByteArray raw = QFile::encodeName(name);
    if (m_fd < 0 || !m_names.contains(raw))
        return;
    struct stat st;
    if (::fstatat(m_fd, raw.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
        ::unlinkat(m_fd, raw.constData(), 0);
    // Forgotten even if no file was there; a file that appears under this name later is not
    // touched unless the name is claimed again.
    m_names.remove(raw);
}

bool BatchRunFolder::holdsFile(const QString &name) const
{
    struct stat st;
    return m_fd >= 0
           && ::fstatat(m_fd, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISREG(st.st_mode);
}

bool BatchRunFolder::remove()
{
    if (m_fd < 0)
        return true;
    for (const QByteArray &raw : std::as_const(m_names)) {
        struct stat st;
        if (::fstatat(m_fd, raw.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(m_fd, raw.constData(), 0);
    }
    m_names.clear();
    if (m_ownerFd >= 0)
        ::unlinkat(m_fd, OwnerLockName, 0);
    ::close(m_fd);
    // Makes later calls, the destructor's included, return at once, and claim refuse every name.
    m_fd = -1;
    // Fails, and deletes nothing, when anything the run did not make is inside.
    const bool removed = ::rmdir(QFile::encodeName(m_path).constData()) == 0;
    // The lock goes last: until the folder is gone it is never taken for abandoned.
    if (m_ownerFd >= 0) {
        ::close(m_ownerFd);
        m_ownerFd = -1;
    }
    return removed;
}

} // namespace mf
