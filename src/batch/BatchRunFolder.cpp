#include "batch/BatchRunFolder.h"

#include "common/Error.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mf {

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

BatchRunFolder::BatchRunFolder(const QString &parent)
{
    const QString absolute = QDir(parent).absolutePath();
    QByteArray templ = QFile::encodeName(QDir(absolute).filePath(QStringLiteral("batch-XXXXXX")));
    if (!::mkdtemp(templ.data()))
        throw Error(QStringLiteral("Cannot make a temporary folder in \"%1\": %2").arg(absolute, reason(errno)));
    m_path = QFile::decodeName(templ);
    m_fd = ::open(templ.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        ::rmdir(templ.constData());
        throw Error(QStringLiteral("Cannot open the temporary folder \"%1\": %2").arg(m_path, reason(error)));
    }
}

BatchRunFolder::~BatchRunFolder()
{
    remove();
}

QString BatchRunFolder::filePath(const QString &name) const
{
    return m_path + QLatin1Char('/') + name;
}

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
    ::close(m_fd);
    m_fd = -1;
    // Fails, and deletes nothing, when anything the run did not make is inside.
    return ::rmdir(QFile::encodeName(m_path).constData()) == 0;
}

} // namespace mf
