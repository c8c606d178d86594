#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace mf {

// Keeps two batch runs off one folder tree for as long as it lives: a run
// over a folder excludes every other run over the same folder, over a folder
// inside it and over a folder that holds it (runs over separate trees go on
// side by side). Two runs that both make "~" backups of one tree would
// otherwise back up each other's tidied pages and lose the originals.
//
// The locks are lock files in a folder of the user's (the working folder),
// named after a folder's device and inode, so every spelling of a path (links
// included) meets the same lock: the tree's own folder is locked exclusively,
// each folder above it shared. They are locks the system drops when their
// process ends, so a killed batch never leaves its tree locked. A lock file
// is removed when the last run that used it lets go.
class BatchTreeLock
{
public:
    // Locks the tree at folder with lock files in lockFolder. Throws mf::Error
    // naming the folder and the reason when another run holds a tree that
    // overlaps it or the lock cannot be taken.
    BatchTreeLock(const QString &folder, const QString &lockFolder);
    // Locks several trees at once for one run: a folder inside another named
    // is covered by that one's lock.
    BatchTreeLock(const QStringList &folders, const QString &lockFolder);
    ~BatchTreeLock();
    BatchTreeLock(const BatchTreeLock &) = delete;
    BatchTreeLock &operator=(const BatchTreeLock &) = delete;

private:
    struct Held
    {
        QByteArray path;
        int fd = -1;
    };
    void releaseAll();

    std::vector<Held> m_held;
};

} // namespace mf
