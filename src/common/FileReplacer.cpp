#include "common/FileReplacer.h"

#include "common/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mf {

namespace {

constexpr qsizetype CopyChunk = 1 << 16;

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write to \"%1\": %2").arg(path, reason);
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QString randomPart()
{
    return QString::number(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 36);
}

// Writes all of [data, data + size) at the file's position (or at `offset`
// when it is not negative); false with errno set on failure.
bool writeAll(int fd, const char *data, qsizetype size, qint64 offset = -1)
{
    while (size > 0) {
        const ssize_t n = offset < 0 ? ::write(fd, data, size_t(size)) : ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
        if (offset >= 0)
            offset += n;
    }
    return true;
}

qint64 readSome(int fd, char *buffer, qsizetype size)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size_t(size));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

} // namespace

QString defaultWorkFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/marrowfane");
}

QString FileReplacer::resolveTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

FileReplacer::FileReplacer(const QString &path, const QString &workFolder, Links links)
    : m_path(path), m_target(links == Links::Follow ? resolveTarget(path) : path), m_workFolder(workFolder)
{
    if (path.isEmpty())
        throw Error(QStringLiteral("Cannot create a file without a name."));
    struct stat st;
    if (links == Links::Replace) {
        if (::lstat(encoded(m_target).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            throw Error(cannotWrite(m_path, QStringLiteral("Is a directory")));
        m_replaceOnly = true;
        return;
    }
    if (::stat(encoded(m_target).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            throw Error(cannotWrite(m_path, QStringLiteral("Is a directory")));
        if (!S_ISREG(st.st_mode))
            throw Error(cannotWrite(m_path, QStringLiteral("Not a regular file")));
        if (::access(encoded(m_target).constData(), W_OK) != 0)
            throw Error(cannotWrite(m_path, systemReason(errno)));
        m_exists = true;
        m_old.known = true;
        m_old.mode = st.st_mode & 07777;
        m_old.uid = st.st_uid;
        m_old.gid = st.st_gid;
        m_oldSize = st.st_size;
        m_inPlace = st.st_nlink > 1;
    }
}

FileReplacer::~FileReplacer()
{
    try {
        cancel();
    } catch (...) {
        // The copy of the old contents stays in the work folder.
    }
}

void FileReplacer::takeAttributesFrom(const QString &file, bool withTimes)
{
    struct stat st;
    if (::stat(encoded(file).constData(), &st) != 0)
        return;
    m_from.known = true;
    m_from.times = withTimes;
    m_from.mode = st.st_mode & 07777;
    m_from.uid = st.st_uid;
    m_from.gid = st.st_gid;
    m_from.mtimeSec = st.st_mtim.tv_sec;
    m_from.mtimeNsec = st.st_mtim.tv_nsec;
    m_from.atimeSec = st.st_atim.tv_sec;
    m_from.atimeNsec = st.st_atim.tv_nsec;
}

void FileReplacer::write(const char *data, qsizetype size)
{
    if (m_done)
        throw Error(cannotWrite(m_path, QStringLiteral("The write was already ended.")));
    if (m_fd < 0)
        m_inPlace ? openInPlace() : openBeside();
    if (!writeAll(m_fd, data, size))
        fail(systemReason(errno));
    m_written += size;
}

void FileReplacer::replace(const QString &path, const QByteArray &bytes, const QString &workFolder)
{
    FileReplacer out(path, workFolder);
    out.write(bytes.constData(), bytes.size());
    out.commit();
}

void FileReplacer::openBeside()
{
    const QString folder = QFileInfo(m_target).absolutePath();
    int fd = -1;
    QString temp;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = folder + QStringLiteral("/.marrowfane-") + randomPart();
        fd = ::open(encoded(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_exists ? 0600 : 0666);
        if (fd >= 0)
            break;
        const int err = errno;
        if (err == EEXIST && attempt < 100)
            continue;
        // A folder that may not be written: the file itself may still be.
        if (m_exists && (err == EACCES || err == EPERM || err == EROFS)) {
            openInPlace();
            return;
        }
        throw Error(QStringLiteral("Cannot create file \"%1\": %2").arg(m_path, systemReason(err)));
    }
    m_fd = fd;
    m_temp = temp;
    if (m_exists && !m_from.known) {
        // The new file must be the old one in all but its bytes: where its
        // owner or group can't be kept, the old file is written in place.
        if (::fchown(fd, m_old.uid, m_old.gid) != 0)
            (void)::fchown(fd, uid_t(-1), m_old.gid);
        struct stat st;
        if (::fstat(fd, &st) != 0 || st.st_uid != m_old.uid || st.st_gid != m_old.gid) {
            closeFd();
            ::unlink(encoded(m_temp).constData());
            m_temp.clear();
            openInPlace();
            return;
        }
        if (::fchmod(fd, m_old.mode) != 0)
            fail(systemReason(errno));
    }
}

void FileReplacer::openInPlace()
{
    m_inPlace = true;
    keepOldCopy();
    m_fd = ::open(encoded(m_target).constData(), O_WRONLY | O_CLOEXEC);
    if (m_fd < 0) {
        const int err = errno;
        ::unlink(encoded(m_copy).constData());
        m_copy.clear();
        m_done = true;
        throw Error(cannotWrite(m_path, systemReason(err)));
    }
}

void FileReplacer::keepOldCopy()
{
    auto refuse = [this](int err) {
        m_done = true;
        throw Error(cannotWrite(m_path, QStringLiteral("no copy of its old contents could be kept in \"%1\": %2")
                                            .arg(m_workFolder, systemReason(err))));
    };
    if (m_workFolder.isEmpty())
        refuse(ENOENT);
    QDir().mkpath(QFileInfo(m_workFolder).absolutePath());
    if (::mkdir(encoded(m_workFolder).constData(), 0700) != 0 && errno != EEXIST)
        refuse(errno);

    const int in = ::open(encoded(m_target).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        refuse(errno);
    int out = -1;
    QString copy;
    for (int attempt = 0; out < 0; ++attempt) {
        copy = m_workFolder + QStringLiteral("/old-") + randomPart() + QLatin1Char('-')
               + QFileInfo(m_target).fileName().left(60);
        out = ::open(encoded(copy).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0 && (errno != EEXIST || attempt >= 100)) {
            const int err = errno;
            ::close(in);
            refuse(err);
        }
    }
    QByteArray buffer(CopyChunk, Qt::Uninitialized);
    qint64 size = 0;
    int err = 0;
    for (;;) {
        const qint64 n = readSome(in, buffer.data(), buffer.size());
        if (n < 0 || (n > 0 && !writeAll(out, buffer.constData(), n))) {
            err = errno;
            break;
        }
        if (n == 0)
            break;
        size += n;
    }
    if (err == 0 && ::fsync(out) != 0)
        err = errno;
    if (::close(out) != 0 && err == 0)
        err = errno;
    ::close(in);
    if (err != 0) {
        ::unlink(encoded(copy).constData());
        refuse(err);
    }
    m_copy = copy;
    m_oldSize = size;
}

bool FileReplacer::putBack()
{
    if (m_fd < 0)
        m_fd = ::open(encoded(m_target).constData(), O_WRONLY | O_CLOEXEC);
    const int in = ::open(encoded(m_copy).constData(), O_RDONLY | O_CLOEXEC);
    bool ok = m_fd >= 0 && in >= 0;
    QByteArray buffer(CopyChunk, Qt::Uninitialized);
    // The old bytes go back over blocks the file already has, so this works
    // on a full disk too.
    for (qint64 offset = 0; ok;) {
        const qint64 n = readSome(in, buffer.data(), buffer.size());
        if (n <= 0) {
            ok = n == 0 && offset == m_oldSize;
            break;
        }
        ok = writeAll(m_fd, buffer.constData(), n, offset);
        offset += n;
    }
    ok = ok && ::ftruncate(m_fd, off_t(m_oldSize)) == 0 && ::fsync(m_fd) == 0;
    if (in >= 0)
        ::close(in);
    if (m_fd >= 0 && ::close(m_fd) != 0)
        ok = false;
    m_fd = -1;
    return ok;
}

void FileReplacer::closeFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void FileReplacer::applyAttributes(bool timesToo)
{
    if (!m_from.known)
        return;
    if (::fchown(m_fd, m_from.uid, m_from.gid) != 0)
        (void)::fchown(m_fd, uid_t(-1), m_from.gid);
    (void)::fchmod(m_fd, m_from.mode);
    if (timesToo && m_from.times) {
        struct timespec times[2];
        times[0].tv_sec = time_t(m_from.atimeSec);
        times[0].tv_nsec = long(m_from.atimeNsec);
        times[1].tv_sec = time_t(m_from.mtimeSec);
        times[1].tv_nsec = long(m_from.mtimeNsec);
        (void)::futimens(m_fd, times);
    }
}

void FileReplacer::commit()
{
    if (m_done)
        throw Error(cannotWrite(m_path, QStringLiteral("The write was already ended.")));
    if (m_fd < 0)
        m_inPlace ? openInPlace() : openBeside();
    if (m_inPlace && ::ftruncate(m_fd, off_t(m_written)) != 0)
        fail(systemReason(errno));
    applyAttributes(true);
    if (::fsync(m_fd) != 0)
        fail(systemReason(errno));
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        fail(systemReason(errno));
    if (m_inPlace) {
        ::unlink(encoded(m_copy).constData());
        m_copy.clear();
    } else {
        if (::rename(encoded(m_temp).constData(), encoded(m_target).constData()) != 0)
            fail(systemReason(errno));
        m_temp.clear();
        const int dir = ::open(encoded(QFileInfo(m_target).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
        if (dir >= 0) {
            (void)::fsync(dir);
            ::close(dir);
        }
    }
    m_done = true;
}

void FileReplacer::fail(const QString &reason)
{
    m_done = true;
    if (!m_inPlace) {
        closeFd();
        if (!m_temp.isEmpty())
            ::unlink(encoded(m_temp).constData());
        m_temp.clear();
        throw Error(cannotWrite(m_path, reason));
    }
    if (putBack()) {
        ::unlink(encoded(m_copy).constData());
        m_copy.clear();
        throw Error(cannotWrite(m_path, reason) + QStringLiteral(". The file was put back as it was."));
    }
    m_keptCopy = m_copy;
    throw Error(cannotWrite(m_path, reason)
                + QStringLiteral(". The file could not be put back; its old contents are kept in \"%1\".")
                      .arg(m_keptCopy));
}

void FileReplacer::cancel()
{
    if (m_done)
        return;
    m_done = true;
    if (!m_inPlace || m_copy.isEmpty()) {
        closeFd();
        if (!m_temp.isEmpty())
            ::unlink(encoded(m_temp).constData());
        m_temp.clear();
        return;
    }
    if (putBack()) {
        ::unlink(encoded(m_copy).constData());
        m_copy.clear();
        return;
    }
    m_keptCopy = m_copy;
    throw Error(QStringLiteral("\"%1\" could not be put back as it was; its old contents are kept in \"%2\".")
                    .arg(m_path, m_keptCopy));
}

} // namespace mf
