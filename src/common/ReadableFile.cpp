/*
 * Opens a path in the constructor, hands out its bytes through read and closes the descriptor in
 * the destructor. The kind of file is tested twice, by name before the open and on the descriptor
 * after it, because the name may lead to something else by then. Each read goes on where the last
 * one ended, as the descriptor keeps the position.
 */
#include "common/ReadableFile.h"

#include <QCoreApplication>

#include "common/Error.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mf {

namespace {

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

[[noreturn]] void refuse(const QString &path, const QString &reason)
{
    throw Error(QCoreApplication::translate("mf::ReadableFile", "Cannot open file \"%1\": %2").arg(path, reason));
}

// Refuses what is not a regular file, with the reason.
void requireRegular(const QString &path, const struct stat &st)
{
    if (S_ISREG(st.st_mode))
        return;
    // A folder can be opened read-only and would fail only at the first read, so it is refused
    // here with the system's own wording.
    if (S_ISDIR(st.st_mode))
        refuse(path, systemReason(EISDIR));
    refuse(path, QCoreApplication::translate("mf::ReadableFile", "it is not a regular file (%1)").arg(ReadableFile::kindOf(st.st_mode)));
}

} // namespace

QString ReadableFile::kindOf(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG: return QCoreApplication::translate("mf::ReadableFile", "a regular file");
    case S_IFDIR: return QCoreApplication::translate("mf::ReadableFile", "a folder");
    case S_IFIFO: return QCoreApplication::translate("mf::ReadableFile", "a FIFO");
    case S_IFSOCK: return QCoreApplication::translate("mf::ReadableFile", "a socket");
    case S_IFCHR: return QCoreApplication::translate("mf::ReadableFile", "a character device");
    case S_IFBLK: return QCoreApplication::translate("mf::ReadableFile", "a block device");
    case S_IFLNK: return QCoreApplication::translate("mf::ReadableFile", "a symbolic link");
    default: return QCoreApplication::translate("mf::ReadableFile", "of an unknown kind");
    }
}

ReadableFile::ReadableFile(const QString &path) : m_path(path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // Looked at before it is opened: opening a device may do something.
    if (::stat(name.constData(), &st) != 0)
        refuse(path, systemReason(errno));
    requireRegular(path, st);
    // O_NONBLOCK: should the name be made a FIFO in the meantime, the open
    // returns at once and the check below refuses it.
    m_fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        refuse(path, systemReason(errno));
    // The destructor does not run when a constructor throws, so the descriptor is closed by hand
    // on both failure paths below. errno is saved first, as close may overwrite it.
    if (::fstat(m_fd, &st) != 0) {
        const int err = errno;
        ::close(m_fd);
        m_fd = -1;
        refuse(path, systemReason(err));
    }
    try {
        requireRegular(path, st);
    } catch (...) {
        ::close(m_fd);
        m_fd = -1;
        throw;
    }
    // Taken from the open descriptor, so it belongs to the file that is read even if the name was
    // replaced after the first stat.
    m_size = st.st_size;
}

ReadableFile::~ReadableFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void ReadableFile::check(const QString &path)
{
    ReadableFile file(path);
}

qint64 ReadableFile::read(char *buffer, qint64 size)
{
    // The system may deliver less than asked for, so the loop goes on until the buffer is full or
    // the file ends. Asked for 10 bytes, it returns 10 after pieces of 6 and 4, but 6 when the end
    // follows the first piece.
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::read(m_fd, buffer + done, size_t(size - done));
        if (n < 0) {
            // A signal that arrives before any byte was read is no error; the same request is made
            // again.
            if (errno == EINTR)
                continue;
            throw Error(QCoreApplication::translate("mf::ReadableFile", "Cannot read file \"%1\": %2").arg(m_path, systemReason(errno)));
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

} // namespace mf
