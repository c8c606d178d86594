/*
 * Walks a folder tree and hands each entry of interest to a callback, as a found file or as a
 * skipped one with the reason. search() resolves the root to its real path and clears the two sets
 * of device and inode pairs that keep files and folders from being handled twice. searchFolder()
 * then reads a whole folder through readFolder(), sorts it, judges its entries one by one and
 * calls itself for the subfolders it has gathered. A stop asked for by onProgress passes up
 * through all these calls.
 */
#include "batch/FileSearch.h"

#include <QCoreApplication>

#include "common/ReadableFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace mf {

// The last "*" also lets longer endings through: "a.htm" and "a.HTML" match, and so does
// "a.htm.bak".
const QString FileSearch::HtmlMask = QStringLiteral("*.htm*");

namespace {

bool sameCharIgnoringCase(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// One folder entry as it was when the folder was read. The decoded name serves for matching and
// display, the raw bytes for system calls and for breaking ties.
struct Entry
{
    QString name;
    QByteArray raw;
    bool undecodable = false; // the name's bytes are not valid UTF-8: the name shown is not the file's
    int statError = 0;        // why the entry could not be examined, or 0
    struct stat st = {};      // the entry itself (a link as a link)
};

// "A.htm" and "a.htm" are equal ignoring case, so their bytes decide and "A.htm" comes first.
// Without this the order of such names could change from run to run.
bool entryLess(const Entry &a, const Entry &b)
{
    const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.raw < b.raw;
}

// Reads the names and kinds of a folder's entries ("." and ".." left out),
// with the folder's own device and inode. Returns 0 or the reason it failed.
// A subfolder that was swapped for a link since it was seen is not followed.
int readFolder(const QString &folder, bool followLink, std::vector<Entry> &entries, struct stat &self)
{
    // (Without its trailing "/", which would make even O_NOFOLLOW follow a link.)
    const bool slash = folder.size() > 1 && folder.endsWith(QLatin1Char('/'));
    const QByteArray encoded = QFile::encodeName(slash ? folder.chopped(1) : folder);
    // O_NOFOLLOW makes the open fail if the last part of the path is a link; only the root may be
    // one. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return errno;
    if (::fstat(fd, &self) != 0) {
        // errno is saved first, as close() may change it.
        const int error = errno;
        ::close(fd);
        return error;
    }
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    int result = 0;
    for (;;) {
        // readdir() returns null both at the end and on failure. Only errno tells them apart, so
        // it must be 0 before each call.
        errno = 0;
        const dirent *d = ::readdir(dir);
        if (!d) {
            result = errno;
            break;
        }
        const char *raw = d->d_name;
        if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0')))
            continue;
        Entry entry;
        entry.raw = QByteArray(raw);
        entry.name = QFile::decodeName(entry.raw);
        // Decoding loses bytes that are not valid, so a name that does not encode back to the same
        // bytes would lead to another path.
        entry.undecodable = QFile::encodeName(entry.name) != entry.raw;
        // Examined relative to the open folder, so the answer holds even if the folder's path has
        // changed since. A failure is kept with the entry and does not end the listing.
        if (::fstatat(fd, raw, &entry.st, AT_SYMLINK_NOFOLLOW) != 0)
            entry.statError = errno;
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    // After a read error the entries gathered so far are still in the vector, but searchFolder()
    // does not use them.
    return result;
}

// The text a symbolic link holds.
QString linkText(const QByteArray &path)
{
    char buffer[PATH_MAX];
    // readlink() adds no terminating zero, so the text is cut to the length it returns.
    const ssize_t n = ::readlink(path.constData(), buffer, sizeof buffer);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, int(n)));
}

} // namespace

FileSearch::FileSearch(QString mask) : m_mask(std::move(mask)) {}

bool FileSearch::matchesMask(const QString &name, const QString &mask)
{
    // Iterative wildcard match with one backtrack point for the last "*".
    qsizetype n = 0, m = 0;
    // On a mismatch the last "*" takes in one more character and matching resumes behind it. For
    // "a.htx.html" and "*.htm*", ".ht" fits at 1 but "x" is not "m", so the "*" grows until ".htm"
    // fits at 5. The second "*" then takes the "l".
    qsizetype starAt = -1, resumeAt = 0;
    const qsizetype nameLen = name.size(), maskLen = mask.size();
    while (n < nameLen) {
        if (m < maskLen && mask.at(m) == QLatin1Char('*')) {
            starAt = m++;
            resumeAt = n;
        } else if (m < maskLen
                   && (mask.at(m) == QLatin1Char('?') || sameCharIgnoringCase(mask.at(m), name.at(n)))) {
            ++m;
            ++n;
        } else if (starAt >= 0) {
            m = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the mask may only be "*", which can stand for
    // nothing.
    while (m < maskLen && mask.at(m) == QLatin1Char('*'))
        ++m;
    return m == maskLen;
}

QString FileSearch::undecodableReason()
{
    return QCoreApplication::translate("mf::FileSearch", "its name is not valid UTF-8");
}

void FileSearch::skip(const QString &path, const QString &reason)
{
    if (onSkipFile)
        onSkipFile(path, reason);
}

void FileSearch::found(const QString &path, FileId id)
{
    // Two names of one file are never both handed on.
    if (m_foundFiles.contains(id))
        return;
    // The device is part of the id because inode numbers repeat between file systems.
    m_foundFiles.insert(id);
    if (onFindFile)
        onFindFile(path);
}

bool FileSearch::insideTree(const QByteArray &realPath) const
{
    // The "/" at the end of the prefix keeps "/a/bc" out of the tree "/a/b". The second test
    // accepts the root itself, whose real path has no such "/".
    return realPath.startsWith(m_realRootPrefix) || realPath + '/' == m_realRootPrefix;
}

QString FileSearch::pathInTree(const QByteArray &realPath) const
{
    // With a root given as "/home/site" that really is "/data/site", "/data/site/x.htm" becomes
    // "/home/site/x.htm". The path must have passed insideTree().
    return m_rootWithSlash + QFile::decodeName(realPath.mid(m_realRootPrefix.size()));
}

bool FileSearch::search()
{
    m_aborted = false;
    m_rootError.clear();
    m_foundFiles.clear();
    m_searchedFolders.clear();
    QString root = m_root;
    if (QDir::isRelativePath(root))
        root = QDir::current().absoluteFilePath(root);
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    m_rootWithSlash = root;
    // Links are judged by where they really lead, so the tree is its real path.
    char *real = ::realpath(QFile::encodeName(root).constData(), nullptr);
    if (!real) {
        // m_aborted stays false here, so a caller can tell this failure from a stop by onProgress.
        m_rootError = reasonOf(errno);
        return false;
    }
    m_realRootPrefix = QByteArray(real);
    std::free(real);
    if (!m_realRootPrefix.endsWith('/'))
        m_realRootPrefix += '/';
    return searchFolder(root, true) == Listing::Done;
}

FileSearch::Listing FileSearch::searchFolder(const QString &folderWithSlash, bool isRoot)
{
    std::vector<Entry> entries;
    struct stat self;
    if (const int error = readFolder(folderWithSlash, isRoot, entries, self)) {
        if (isRoot) {
            m_rootError = reasonOf(error);
            return Listing::Stop;
        }
        skip(folderWithSlash.chopped(1), QCoreApplication::translate("mf::FileSearch", "it is a folder that cannot be read: %1").arg(reasonOf(error)));
        return Listing::Done;
    }
    // A folder reached a second time (through a followed link) is not searched again.
    const FileId folderId{self.st_dev, self.st_ino};
    // Folders are told apart by device and inode, not by path, so two routes to one folder count
    // as one.
    if (m_searchedFolders.contains(folderId))
        return Listing::Done;
    m_searchedFolders.insert(folderId);
    std::sort(entries.begin(), entries.end(), entryLess);

    const QByteArray encodedFolder = QFile::encodeName(folderWithSlash);
    // Subfolders wait until the folder's own entries are done. readFolder() has closed the folder
    // by then, so deep trees do not hold a descriptor open per level.
    std::vector<QString> subfolders;
    for (const Entry &entry : entries) {
        if (onProgress && onProgress()) {
            m_aborted = true;
            return Listing::Stop;
        }
        const QString path = folderWithSlash + entry.name;
        const bool matches = matchesMask(entry.name, m_mask);
        if (entry.statError != 0) {
            if (matches)
                skip(path, QCoreApplication::translate("mf::FileSearch", "it cannot be examined: %1").arg(reasonOf(entry.statError)));
            continue;
        }
        const mode_t mode = entry.st.st_mode;
        // The mask is not applied to folders: it selects files only.
        if (S_ISDIR(mode)) {
            if (!m_includeSubfolders)
                continue;
            if (entry.undecodable)
                skip(path, undecodableReason());
            else
                subfolders.push_back(path + QLatin1Char('/'));
        } else if (S_ISREG(mode)) {
            if (!matches)
                continue;
            // Such a path would name another file, or none: the file is left alone.
            if (entry.undecodable)
                skip(path, undecodableReason());
            else
                found(path, {entry.st.st_dev, entry.st.st_ino});
        } else if (S_ISLNK(mode)) {
            // A link of another name may lead to a folder; one matching the mask is a page.
            if (!matches && !m_includeSubfolders)
                continue;
            // Built from the raw bytes, so a link whose own name is not valid UTF-8 can still be
            // resolved.
            const QByteArray linkPath = encodedFolder + entry.raw;
            char *resolved = ::realpath(linkPath.constData(), nullptr);
            if (!resolved) {
                // Kept at once, since the calls that build the message may change errno.
                const int error = errno;
                if (error == ENOENT)
                    skip(path, QCoreApplication::translate("mf::FileSearch", "it is a symbolic link to \"%1\", which does not exist")
                                   .arg(linkText(linkPath)));
                else if (error == ELOOP)
                    skip(path, QCoreApplication::translate("mf::FileSearch", "it is a symbolic link that loops: %1").arg(reasonOf(error)));
                else
                    skip(path,
                         QCoreApplication::translate("mf::FileSearch", "it is a symbolic link that cannot be followed: %1").arg(reasonOf(error)));
                continue;
            }
            const QByteArray target(resolved);
            std::free(resolved);
            struct stat st;
            if (::stat(target.constData(), &st) != 0) {
                skip(path, QCoreApplication::translate("mf::FileSearch", "it is a symbolic link that cannot be followed: %1").arg(reasonOf(errno)));
                continue;
            }
            // Judged against the root's real path even while a followed folder outside the tree is
            // being searched.
            const bool inside = insideTree(target);
            const QString targetName = QFile::decodeName(target);
            if (QFile::encodeName(targetName) != target) {
                // A link that neither matches nor leads to a folder was of no interest, so it is
                // passed over without a report.
                if (matches || S_ISDIR(st.st_mode))
                    skip(path, QCoreApplication::translate("mf::FileSearch", "it is a symbolic link to a file whose name is not valid UTF-8"));
                continue;
            }
            if (S_ISDIR(st.st_mode)) {
                // A folder inside the tree is searched under its own name.
                if (!m_includeSubfolders || inside)
                    continue;
                // The folder is queued under its real path, which is not itself a link, so the
                // O_NOFOLLOW open in readFolder() accepts it.
                if (m_followLinks)
                    subfolders.push_back(targetName + QLatin1Char('/'));
                else
                    skip(path, QCoreApplication::translate("mf::FileSearch", "it is a symbolic link to the folder \"%1\", outside the folder "
                                              "being processed")
                                   .arg(targetName));
            } else if (!matches) {
                continue;
            } else if (!S_ISREG(st.st_mode)) {
                skip(path, QCoreApplication::translate("mf::FileSearch", "it is a symbolic link to %1, not to a regular file")
                               .arg(ReadableFile::kindOf(st.st_mode)));
            } else if (inside) {
                // The target's own id is handed over, so the file is found once whether the link
                // or the file itself comes first.
                found(pathInTree(target), {st.st_dev, st.st_ino});
            } else if (m_followLinks) {
                found(targetName, {st.st_dev, st.st_ino});
            } else {
                skip(path, QCoreApplication::translate("mf::FileSearch", "it is a symbolic link to \"%1\", outside the folder being processed")
                               .arg(targetName));
            }
        } else if (matches) {
            // What remains is a FIFO, a socket or a device, reported only if its name matches.
            skip(path, QCoreApplication::translate("mf::FileSearch", "it is %1, not a regular file").arg(ReadableFile::kindOf(mode)));
        }
    }
    for (const QString &sub : subfolders) {
        // An unreadable subfolder returns Done, so the ones after it are still searched; Stop ends
        // the whole walk.
        if (searchFolder(sub, false) == Listing::Stop)
            return Listing::Stop;
    }
    return Listing::Done;
}

} // namespace mf
