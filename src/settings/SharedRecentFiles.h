#pragma once
#include "common/Folders.h"

#include <QString>

namespace mf {

class RecentFileList;

// The recent-files list of "mf.ini", which every window of the program shares.
// A window does not write its own list over the file: each change it makes
// (a file loaded, an entry moved up or removed) is made again to the list the
// file holds at that moment, under the settings lock, so the files that other
// windows added meanwhile stay, the newest first and the limit kept.
class SharedRecentFiles
{
public:
    SharedRecentFiles(Folders folders, QString fileName, QString section);

    // Reads the list from the file.
    void load(RecentFileList &list) const;
    // Under the settings lock: the file's list, given the changes that list
    // has made since it was loaded or last stored, is written to the file and
    // becomes the list. Written also when there is no change, so the file
    // takes the list's layout (no gaps, no keys past the list). On failure
    // the changes are kept for the next store; throws mf::Error "Unable to
    // write to <file>: <reason>", or the lock's failure.
    void store(RecentFileList &list) const;

private:
    Folders m_folders;
    QString m_fileName;
    QString m_section;
};

} // namespace mf
