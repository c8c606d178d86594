/*
 * Writes a file's new contents in one of two ways and keeps the old contents recoverable until the
 * new ones are complete. The constructor only inspects the target; the first write, or commit when
 * nothing was written, opens either a temporary file beside it or the target itself, and m_inPlace
 * records which. Later steps work on m_fd, and m_written counts the bytes so that commit can set
 * the final length. Once m_fd is open, a failing step goes through fail, which undoes the work and
 * throws. Commit, fail and cancel set m_done, after which write and commit throw and cancel does
 * nothing, so the destructor cannot undo a finished write.
 */
#include "common/FileReplacer.h"

#include <QCoreApplication>

#include "common/Error.h"
#include "common/ExtendedAttributes.h"
#include "common/ReadableFile.h"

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

// Buffer size for copying: 65536 bytes. A file of 150000 bytes is read as 65536, 65536 and 18928
// bytes, then a read of 0 ends the loop.
constexpr qsizetype CopyChunk = 1 << 16;

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

WriteError cannotWrite(const QString &path, const QString &reason)
{
    return WriteError(QCoreApplication::translate("mf::FileReplacer", "Cannot write to \"%1\": %2").arg(path, reason), reason);
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The mask keeps 40 random bits, which are at most 8 characters in base 36. Names may still
// collide, so openBeside creates the file with O_EXCL and tries again.
QString randomPart()
{
    return QString::number(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 36);
}

// Writes all of [data, data + size) at the file's position (or at `offset`
// when it is not negative); false with errno set on failure.
bool writeAll(int fd, const char *data, qsizetype size, qint64 offset = -1)
{
    // The system may take fewer bytes than asked: if 40960 of 65536 are written, the loop goes on
    // with the remaining 24576. A size of 0 succeeds without a call.
    while (size > 0) {
        const ssize_t n = offset < 0 ? ::write(fd, data, size_t(size)) : ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // No progress without an error would loop forever, so it is reported as a full disk;
        // callers read the reason from errno.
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

// Returns the bytes read, 0 at the end of the file, or -1 with errno set; a read interrupted by a
// signal is repeated.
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
    // The canonical path is empty when the link leads to nothing. The link's stated target is used
    // then, so saving through a dangling link creates the file it names instead of replacing the
    // link.
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

FileReplacer::FileReplacer(const QString &path, const QString &workFolder, Links links)
    : m_path(path), m_target(links == Links::Follow ? resolveTarget(path) : path), m_workFolder(workFolder)
{
    if (path.isEmpty())
        throw Error(QCoreApplication::translate("mf::FileReplacer", "Cannot create a file without a name."));
    struct stat st;
    if (links == Links::Replace) {
        // lstat looks at the name itself, so a link to a folder can be replaced while a real
        // folder is refused. m_exists stays false on this path, which keeps openBeside from taking
        // over old attributes or falling back to writing in place.
        if (::lstat(encoded(m_target).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            throw cannotWrite(m_path, systemReason(EISDIR));
        m_replaceOnly = true;
        return;
    }
    // A failing stat is no error here: the target counts as new, and a real obstacle such as a
    // missing folder shows up when openBeside creates its file.
    if (::stat(encoded(m_target).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            throw cannotWrite(m_path, systemReason(EISDIR));
        if (!S_ISREG(st.st_mode))
            throw cannotWrite(
                m_path, QCoreApplication::translate("mf::FileReplacer", "it is not a regular file (%1)").arg(ReadableFile::kindOf(st.st_mode)));
        // Renaming over a file needs write permission on the folder, not on the file. Without this
        // check a read-only file would be replaced without complaint.
        if (::access(encoded(m_target).constData(), W_OK) != 0)
            throw cannotWrite(m_path, systemReason(errno));
        m_exists = true;
        m_old.known = true;
        // The mask drops the file type and keeps the permission, set-ID and sticky bits, the part
        // fchmod accepts.
        m_old.mode = st.st_mode & 07777;
        m_old.uid = st.st_uid;
        m_old.gid = st.st_gid;
        m_oldSize = st.st_size;
        m_inPlace = st.st_nlink > 1;
    }
}

FileReplacer::~FileReplacer()
{
    // An exception leaving a destructor ends the program, so a failed undo must be swallowed here.
    // Callers who need to know of it call cancel themselves.
    try {
        cancel();
    } catch (...) {
        // The copy of the old contents stays in the work folder.
    }
}

// Does nothing when the file can't be examined. If it is called before the first write, openBeside
// also skips copying the target's own attributes, since applyAttributes sets these at commit.
void FileReplacer::takeAttributesFrom(const QString &file, bool withTimes)
{
    struct stat st;
    if (::stat(encoded(file).constData(), &st) != 0)
        return;
    m_fromPath = file;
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
        throw cannotWrite(m_path, QCoreApplication::translate("mf::FileReplacer", "The write was already ended."));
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
    // A taken name is tried again with a new random part, up to 101 names in all (attempts 0 to
    // 100). Any other error leaves the loop at once.
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = folder + QStringLiteral("/.marrowfane-") + randomPart();
        // A replacement for an existing file starts as 0600, so nobody else can read the new text
        // before the old owner and mode are in place. A brand-new file takes 0666 less the umask,
        // like any ordinary new file.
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
        throw WriteError(QCoreApplication::translate("mf::FileReplacer", "Cannot create file \"%1\": %2").arg(m_path, systemReason(err)),
                         systemReason(err));
    }
    m_fd = fd;
    m_temp = temp;
    if (m_exists && !m_from.known) {
        // The new file must be the old one in all but its bytes: where its
        // owner, group, ACL or user attributes can't be kept, the old file is
        // written in place.
        const auto inPlaceInstead = [this] {
            closeFd();
            ::unlink(encoded(m_temp).constData());
            m_temp.clear();
            openInPlace();
        };
        // Changing the owner usually needs privileges, while an owner may give a file to a group
        // they belong to; an ID of -1 leaves the owner as it is. The results are not trusted: the
        // fstat below compares what the file really has.
        if (::fchown(fd, m_old.uid, m_old.gid) != 0)
            (void)::fchown(fd, uid_t(-1), m_old.gid);
        struct stat st;
        if (::fstat(fd, &st) != 0 || st.st_uid != m_old.uid || st.st_gid != m_old.gid) {
            inPlaceInstead();
            return;
        }
        if (ExtendedAttributes::copy(encoded(m_target), fd) != 0) {
            inPlaceInstead();
            return;
        }
        // The mode last: an ACL sets the group bits, and setting the owner
        // clears the set-user-ID and set-group-ID bits.
        if (::fchmod(fd, m_old.mode) != 0)
            fail(systemReason(errno));
    }
}

// The order matters: the copy must be complete before the target is opened for writing. The open
// does not truncate, so the old bytes stay until they are overwritten and the file keeps its
// blocks for putBack.
void FileReplacer::openInPlace()
{
    m_inPlace = true;
    keepOldCopy();
    m_fd = ::open(encoded(m_target).constData(), O_WRONLY | O_CLOEXEC);
    if (m_fd < 0) {
        const int err = errno;
        dropOldCopy();
        m_done = true;
        throw cannotWrite(m_path, systemReason(err));
    }
}

void FileReplacer::keepOldCopy()
{
    // Ends the whole write: it always throws, so the code after a call to it does not run. The
    // target is still untouched at this point, and m_done tells the destructor there is nothing to
    // undo.
    auto refuse = [this](int err) {
        m_record.remove();
        m_done = true;
        throw cannotWrite(m_path, QCoreApplication::translate("mf::FileReplacer", "no copy of its old contents could be kept in \"%1\": %2")
                                      .arg(m_workFolder, systemReason(err)));
    };
    if (m_workFolder.isEmpty())
        refuse(ENOENT);
    QDir().mkpath(QFileInfo(m_workFolder).absolutePath());
    // Mode 0700 keeps the copies private to the user, and a folder that already exists is fine.
    // mkdir makes just the last level, which is why mkpath creates the parents first.
    if (::mkdir(encoded(m_workFolder).constData(), 0700) != 0 && errno != EEXIST)
        refuse(errno);
    if (const int err = m_record.create(m_workFolder))
        refuse(err);

    const int in = ::open(encoded(m_target).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        refuse(errno);
    const QString copy = m_record.copyPathFor(QFileInfo(m_target).fileName());
    const int out = ::open(encoded(copy).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        // errno is saved first because close may overwrite it.
        const int err = errno;
        ::close(in);
        refuse(err);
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
    // The copy must reach the disk before the note that vouches for it. Here and below the first
    // error is kept, and a later one does not replace it.
    if (err == 0 && ::fsync(out) != 0)
        err = errno;
    if (::close(out) != 0 && err == 0)
        err = errno;
    ::close(in);
    // The note says whose copy this is, and is on disk before the file is
    // touched: should the program be killed during the write, the next start
    // finds the copy and offers it back.
    if (err == 0)
        err = m_record.complete({QFileInfo(m_target).absoluteFilePath(), QFileInfo(copy).fileName(), size});
    if (err != 0) {
        ::unlink(encoded(copy).constData());
        refuse(err);
    }
    // Set only now, so a non-empty m_copy means a complete copy; cancel relies on this to decide
    // whether there is anything to put back. m_oldSize becomes the number of bytes copied, which
    // may differ from the size seen by the constructor.
    m_copy = copy;
    m_oldSize = size;
}

void FileReplacer::dropOldCopy()
{
    if (!m_copy.isEmpty())
        ::unlink(encoded(m_copy).constData());
    m_copy.clear();
    m_record.remove();
}

void FileReplacer::keepSetIdBits()
{
    // Any write but root's clears the set-user-ID and set-group-ID bits, in
    // the file written in place and in the new file beside it alike. The
    // owner saving the file keeps them; a write by anyone else loses them,
    // as the system has it.
    if (m_old.known && !m_from.known && (m_old.mode & (S_ISUID | S_ISGID)) && ::geteuid() == m_old.uid)
        (void)::fchmod(m_fd, m_old.mode);
}

// Needs a complete copy in m_copy. It reopens the target when commit has already closed it, and it
// writes at explicit offsets because m_fd stands wherever the failed write stopped.
int FileReplacer::putBack()
{
    if (m_fd < 0)
        m_fd = ::open(encoded(m_target).constData(), O_WRONLY | O_CLOEXEC);
    int err = m_fd < 0 ? errno : 0;
    const int in = ::open(encoded(m_copy).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0 && err == 0)
        err = errno;
    QByteArray buffer(CopyChunk, Qt::Uninitialized);
    // The old bytes go back over blocks the file already has, so this works
    // on a full disk too.
    for (qint64 offset = 0; err == 0;) {
        const qint64 n = readSome(in, buffer.data(), buffer.size());
        if (n < 0) {
            err = errno;
        } else if (n == 0) {
            if (offset != m_oldSize)
                err = EIO; // the copy is not whole any more
            break;
        } else if (!writeAll(m_fd, buffer.constData(), n, offset)) {
            err = errno;
        }
        offset += qMax<qint64>(n, 0);
    }
    // Cuts off what the new text added: with 10 old bytes and 14 written, the first 10 are
    // restored and the file is cut back to 10.
    if (err == 0 && ::ftruncate(m_fd, off_t(m_oldSize)) != 0)
        err = errno;
    if (err == 0)
        keepSetIdBits();
    if (err == 0 && ::fsync(m_fd) != 0)
        err = errno;
    if (in >= 0)
        ::close(in);
    if (m_fd >= 0 && ::close(m_fd) != 0 && err == 0)
        err = errno;
    m_fd = -1;
    return err;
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
    // Owner first, then ACL, then mode, since the earlier steps can alter mode bits. Failures are
    // ignored: the contents count for more than the attributes here.
    if (::fchown(m_fd, m_from.uid, m_from.gid) != 0)
        (void)::fchown(m_fd, uid_t(-1), m_from.gid);
    // A new file takes the ACL and user attributes of the one it copies.
    if (!m_inPlace)
        (void)ExtendedAttributes::copy(encoded(m_fromPath), m_fd);
    (void)::fchmod(m_fd, m_from.mode);
    // The times come after all writing, which would set them anew.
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
        throw cannotWrite(m_path, QCoreApplication::translate("mf::FileReplacer", "The write was already ended."));
    if (m_fd < 0)
        m_inPlace ? openInPlace() : openBeside();
    // Text shorter than the old leaves a tail: 4 bytes written over 10 leave bytes 4 to 9, which
    // this removes. A temporary file starts empty and needs no cut.
    if (m_inPlace && ::ftruncate(m_fd, off_t(m_written)) != 0)
        fail(systemReason(errno));
    keepSetIdBits();
    applyAttributes(true);
    // The bytes must be on disk before the rename or before the old copy is dropped; otherwise a
    // power loss could leave neither version whole.
    if (::fsync(m_fd) != 0)
        fail(systemReason(errno));
    const int fd = m_fd;
    // Cleared before closing, so that if close fails, fail does not close the same descriptor
    // again and putBack opens the target afresh.
    m_fd = -1;
    if (::close(fd) != 0)
        fail(systemReason(errno));
    if (m_inPlace) {
        dropOldCopy();
    } else {
        // The rename swaps the name in one step, so other programs see either the old file or the
        // new one. m_temp is cleared only afterwards, so a failed rename still lets fail delete
        // the temporary file.
        if (::rename(encoded(m_temp).constData(), encoded(m_target).constData()) != 0)
            fail(systemReason(errno));
        m_temp.clear();
        // Syncing the folder makes the new name itself last through a crash. Errors are ignored
        // because the target already holds the new contents.
        const int dir = ::open(encoded(QFileInfo(m_target).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
        if (dir >= 0) {
            (void)::fsync(dir);
            ::close(dir);
        }
    }
    m_done = true;
}

QString FileReplacer::keptCopyText(int putBackError)
{
    // The note stays with the copy: the next start offers it back.
    m_keptCopy = m_copy;
    m_record.release();
    return QCoreApplication::translate("mf::FileReplacer", "The file could not be put back as it was (%1); its old contents are kept in \"%2\", "
                          "and the program offers them back when it next starts.")
        .arg(systemReason(putBackError), m_keptCopy);
}

void FileReplacer::fail(const QString &reason)
{
    // Set before the cleanup, so the destructor does not undo a second time while the exception
    // travels up.
    m_done = true;
    if (!m_inPlace) {
        closeFd();
        if (!m_temp.isEmpty())
            ::unlink(encoded(m_temp).constData());
        m_temp.clear();
        throw cannotWrite(m_path, reason);
    }
    const int err = putBack();
    if (err == 0) {
        dropOldCopy();
        throw cannotWrite(m_path, reason + QCoreApplication::translate("mf::FileReplacer", ". The file was put back as it was."));
    }
    throw cannotWrite(m_path, reason + QStringLiteral(". ") + keptCopyText(err));
}

void FileReplacer::cancel()
{
    if (m_done)
        return;
    m_done = true;
    // Covers a temporary file as well as a write that never began. A target with several hard
    // links has m_inPlace set from the start, but without a copy it has not been touched.
    if (!m_inPlace || m_copy.isEmpty()) {
        closeFd();
        if (!m_temp.isEmpty())
            ::unlink(encoded(m_temp).constData());
        m_temp.clear();
        return;
    }
    const int err = putBack();
    if (err == 0) {
        dropOldCopy();
        return;
    }
    throw Error(QCoreApplication::translate("mf::FileReplacer", "The write to \"%1\" was given up. ").arg(m_path) + keptCopyText(err));
}

} // namespace mf
