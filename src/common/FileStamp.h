#pragma once
#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace mf {

// What a file was when it was read or written: its device, inode, type and
// mode, size and modification time. A save by another program changes it,
// and so does putting something else (a new file, a link, a FIFO) under its
// name.
struct FileStamp
{
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    struct timespec modified = {};

    static FileStamp of(const struct stat &st)
    {
        return {true, st.st_dev, st.st_ino, st.st_mode, st.st_size, st.st_mtim};
    }
    // The name itself: a link there is a link, not what it leads to.
    static FileStamp of(const QString &path)
    {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? of(st) : FileStamp();
    }
    // What the name leads to (a document opened through a link is the file it
    // names); unknown when there is nothing there.
    static FileStamp ofTarget(const QString &path)
    {
        struct stat st;
        return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 ? of(st) : FileStamp();
    }

    bool operator==(const FileStamp &other) const
    {
        return known == other.known && device == other.device && inode == other.inode && mode == other.mode
               && size == other.size && modified.tv_sec == other.modified.tv_sec
               && modified.tv_nsec == other.modified.tv_nsec;
    }
    // True also when either is unknown.
    bool changedOnDisk(const QString &path) const
    {
        const FileStamp now = of(path);
        return !known || !now.known || now != *this;
    }
};

} // namespace mf
