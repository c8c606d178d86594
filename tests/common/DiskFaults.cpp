/*
 * Makes file writes fail for real, through mounts and a resource limit, and undoes both in
 * destructors. A small tmpfs gives a disk that fills up, and bind mounts over it give a folder
 * that refuses new files around one file that stays writable. Each successful mount goes on a list
 * at once, so the destructor can take them down from the innermost outwards even after a later
 * step failed.
 */
#include "DiskFaults.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace mft {

bool isRoot()
{
    return ::geteuid() == 0;
}

ScratchMount::ScratchMount(qint64 sizeBytes)
{
    m_fs = m_base.filePath(QStringLiteral("fs"));
    QDir().mkpath(m_fs);
    if (!isRoot())
        return;
    const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(m_fs).constData(), "tmpfs", 0, options.constData()) == 0)
        m_mounts << m_fs;
}

ScratchMount::~ScratchMount()
{
    for (qsizetype i = m_mounts.size() - 1; i >= 0; --i)
        ::umount2(QFile::encodeName(m_mounts[i]).constData(), MNT_DETACH);
}

QString ScratchMount::readOnlyViewWithWritableFile(const QString &name)
{
    if (!isMounted())
        return {};
    const QString view = m_base.filePath(QStringLiteral("view"));
    QDir().mkpath(view);
    const QByteArray v = QFile::encodeName(view);
    if (::mount(QFile::encodeName(m_fs).constData(), v.constData(), nullptr, MS_BIND, nullptr) != 0)
        return {};
    m_mounts << view;
    // The bind call above ignores MS_RDONLY, so read-only takes this second, remounting call.
    if (::mount(nullptr, v.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return {};
    const QString file = view + QLatin1Char('/') + name;
    if (::mount(QFile::encodeName(filePath(name)).constData(), QFile::encodeName(file).constData(), nullptr,
                MS_BIND, nullptr)
        != 0)
        return {};
    m_mounts << file;
    return view;
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // By default SIGXFSZ ends the process; ignored, it lets write return EFBIG.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_oldSoft = limit.rlim_cur;
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    struct rlimit limit;
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_oldSoft);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_oldHandler);
}

} // namespace mft
