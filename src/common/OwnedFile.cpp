/*
 * Records a file's device, inode and change time under its path, and later unlinks that path only
 * when all of them still match.
 */
#include "common/OwnedFile.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace mf {

bool OwnedFile::take(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        m_path.clear();
        return false;
    }
    m_path = path;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    // This time moves with a chmod as well as a write, so either makes remove() leave the file
    // alone.
    m_changedSec = st.st_ctim.tv_sec;
    m_changedNsec = st.st_ctim.tv_nsec;
    return true;
}

bool OwnedFile::remove()
{
    if (m_path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(m_path);
    // Cleared before the checks, so a second call returns false whatever happened here.
    m_path.clear();
    struct stat st;
    // The change time too: a file made since may get a freed inode number.
    if (::lstat(name.constData(), &st) != 0 || st.st_dev != m_device || st.st_ino != m_inode
        || st.st_ctim.tv_sec != m_changedSec || st.st_ctim.tv_nsec != m_changedNsec)
        return false;
    return ::unlink(name.constData()) == 0;
}

} // namespace mf
