#pragma once
#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <utility>

#include <sys/types.h>

namespace mf {

// Finds the files of a folder tree whose names match a mask.
//
// A folder's entries are visited in name order ignoring case (ties broken by
// the exact bytes), so a search over the same tree always reports the same
// list. With subfolders, a folder's own files come first, then each subfolder
// in turn, completely, before the next one (depth first, no depth limit).
//
// Only regular files are found, each file once: a second name of a file
// already found (a hard link, a symbolic link) is left out. A symbolic link
// whose target lies inside the tree stands for its target: a link to a file
// is found as the file's own path (at the link's place in the order), a link
// to a folder is not followed, since the folder is searched under its own
// name. A link that leads out of the tree is skipped with a report unless
// links are followed; then a file it leads to is found under its real path
// and a folder it leads to is searched like a subfolder (every folder at most
// once, so a loop of links cannot make the search endless).
//
// Entries the search would have looked at but cannot hand on are reported
// through onSkipFile: a matching name that is a FIFO, a socket or a device, a
// broken or looping link (matching the mask, or of any name with subfolders:
// it may have led to a folder), a link out of the tree, a subfolder that
// cannot be read, and names that are not valid UTF-8.
class FileSearch
{
public:
    static const QString HtmlMask; // "*.htm*"
    static QString undecodableReason();

    explicit FileSearch(QString mask = HtmlMask);

    void setRootDirectory(const QString &root) { m_root = root; }
    const QString &rootDirectory() const { return m_root; }
    void setIncludeSubfolders(bool include) { m_includeSubfolders = include; }
    bool includeSubfolders() const { return m_includeSubfolders; }
    // Whether links that lead out of the tree are followed (by default they are skipped).
    void setFollowLinks(bool follow) { m_followLinks = follow; }
    bool followLinks() const { return m_followLinks; }

    // Asked before every entry of a folder; returning true stops the search
    // before that entry.
    std::function<bool()> onProgress;
    // Told the full path of every matching file: the folder with a trailing
    // "/" followed by the file name.
    std::function<void(const QString &path)> onFindFile;
    // Told of an entry the search leaves alone, and why (see above). The path
    // shows the bytes of a name that is not UTF-8 as best it can.
    std::function<void(const QString &path, const QString &reason)> onSkipFile;

    // Searches the tree. Returns false when the search was stopped (by
    // onProgress) or the root folder could not be read (rootError() says
    // why); what was reported until then stays reported. A subfolder that
    // cannot be read is reported and the search goes on. A relative root is
    // taken from the current folder.
    bool search();

    bool aborted() const { return m_aborted; }
    // Why the root folder could not be searched ("Permission denied"), or empty.
    const QString &rootError() const { return m_rootError; }

    // True when the whole name matches the mask, ignoring letter case:
    // "*" stands for any run of characters (also none), "?" for one character.
    static bool matchesMask(const QString &name, const QString &mask);

private:
    enum class Listing { Done, Stop };
    using FileId = std::pair<dev_t, ino_t>;

    Listing searchFolder(const QString &folderWithSlash, bool isRoot);
    void skip(const QString &path, const QString &reason);
    void found(const QString &path, FileId id);
    bool insideTree(const QByteArray &realPath) const;
    // The path under the root as the caller spelled it of a real path inside the tree.
    QString pathInTree(const QByteArray &realPath) const;

    QString m_mask;
    QString m_root;
    bool m_includeSubfolders = false;
    bool m_followLinks = false;
    bool m_aborted = false;
    QString m_rootError;

    // Set for the duration of a search.
    QString m_rootWithSlash;     // the root as given, made absolute
    QByteArray m_realRootPrefix; // the root's real path, with a trailing "/"
    QSet<FileId> m_foundFiles;
    QSet<FileId> m_searchedFolders;
};

} // namespace mf
