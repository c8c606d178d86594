#pragma once
#include <QString>
#include <functional>

namespace mf {

// Finds the files of a folder tree whose names match a mask.
//
// A folder's entries are visited in name order ignoring case (ties broken by
// the exact bytes), so a search over the same tree always reports the same
// list. With subfolders, a folder's own files come first, then each subfolder
// in turn, completely, before the next one (depth first, no depth limit).
// Symbolic links to folders are never followed, so a link loop cannot make the
// search endless; a link to a file counts as that file.
class FileSearch
{
public:
    static const QString HtmlMask; // "*.htm*"
    static const QString UndecodableReason;

    explicit FileSearch(QString mask = HtmlMask);

    void setRootDirectory(const QString &root) { m_root = root; }
    const QString &rootDirectory() const { return m_root; }
    void setIncludeSubfolders(bool include) { m_includeSubfolders = include; }
    bool includeSubfolders() const { return m_includeSubfolders; }

    // Asked before every entry of a folder; returning true stops the search
    // before that entry.
    std::function<bool()> onProgress;
    // Told the full path of every matching file: the folder with a trailing
    // "/" followed by the file name.
    std::function<void(const QString &path)> onFindFile;
    // Told of a matching file (or, with subfolders, a folder) whose name's
    // bytes are not valid UTF-8: a path made from it would name another file,
    // so it is not reported as found. The path shows the bytes as best it can.
    std::function<void(const QString &path, const QString &reason)> onSkipFile;

    // Searches the tree. Returns false when the search was stopped (by
    // onProgress) or ended by a folder that could not be listed; what was
    // reported until then stays reported. A folder that denies access counts
    // as empty. A relative root is taken from the current folder.
    bool search();

    bool aborted() const { return m_aborted; }

    // True when the whole name matches the mask, ignoring letter case:
    // "*" stands for any run of characters (also none), "?" for one character.
    static bool matchesMask(const QString &name, const QString &mask);

private:
    enum class Listing { Done, Stop };
    Listing searchFolder(const QString &folderWithSlash);
    void skip(const QString &path);

    QString m_mask;
    QString m_root;
    bool m_includeSubfolders = false;
    bool m_aborted = false;
};

} // namespace mf
