#include "batch/FileSearch.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace mf {

const QString FileSearch::HtmlMask = QStringLiteral("*.htm*");

namespace {

bool sameCharIgnoringCase(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

struct Entry
{
    QString name;
    bool isFolder = false;
    bool isFile = false;
    bool undecodable = false; // the name's bytes are not valid UTF-8: the name shown is not the file's
};

bool entryLess(const Entry &a, const Entry &b)
{
    const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.name < b.name;
}

enum class ReadResult { Ok, AccessDenied, Failed };

// Reads the names and kinds of a folder's entries ("." and ".." left out).
ReadResult readFolder(const QString &folder, std::vector<Entry> &entries)
{
    const QByteArray encoded = QFile::encodeName(folder);
    DIR *dir = ::opendir(encoded.constData());
    if (!dir)
        return (errno == EACCES || errno == EPERM) ? ReadResult::AccessDenied : ReadResult::Failed;
    const int fd = ::dirfd(dir);
    ReadResult result = ReadResult::Ok;
    for (;;) {
        errno = 0;
        const dirent *d = ::readdir(dir);
        if (!d) {
            if (errno != 0)
                result = ReadResult::Failed;
            break;
        }
        const char *raw = d->d_name;
        if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0')))
            continue;
        Entry entry;
        entry.name = QFile::decodeName(raw);
        entry.undecodable = QFile::encodeName(entry.name) != QByteArrayView(raw);
        struct stat st;
        if (::fstatat(fd, raw, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(st.st_mode)) {
                entry.isFolder = true;
            } else if (S_ISREG(st.st_mode)) {
                entry.isFile = true;
            } else if (S_ISLNK(st.st_mode)) {
                // A link to a file is that file; a link to a folder is not followed.
                struct stat target;
                if (::fstatat(fd, raw, &target, 0) == 0 && S_ISREG(target.st_mode))
                    entry.isFile = true;
            }
            // Devices, pipes and sockets are no documents.
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    return result;
}

} // namespace

FileSearch::FileSearch(QString mask) : m_mask(std::move(mask)) {}

bool FileSearch::matchesMask(const QString &name, const QString &mask)
{
    // Iterative wildcard match with one backtrack point for the last "*".
    qsizetype n = 0, m = 0;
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
    while (m < maskLen && mask.at(m) == QLatin1Char('*'))
        ++m;
    return m == maskLen;
}

const QString FileSearch::UndecodableReason = QStringLiteral("its name is not valid UTF-8");

void FileSearch::skip(const QString &path)
{
    if (onSkipFile)
        onSkipFile(path, UndecodableReason);
}

bool FileSearch::search()
{
    m_aborted = false;
    QString root = m_root;
    if (QDir::isRelativePath(root))
        root = QDir::current().absoluteFilePath(root);
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return searchFolder(root) == Listing::Done;
}

FileSearch::Listing FileSearch::searchFolder(const QString &folderWithSlash)
{
    std::vector<Entry> entries;
    switch (readFolder(folderWithSlash, entries)) {
    case ReadResult::AccessDenied:
        return Listing::Done;
    case ReadResult::Failed:
        return Listing::Stop;
    case ReadResult::Ok:
        break;
    }
    std::sort(entries.begin(), entries.end(), entryLess);

    std::vector<QString> subfolders;
    for (const Entry &entry : entries) {
        if (onProgress && onProgress()) {
            m_aborted = true;
            return Listing::Stop;
        }
        if (entry.isFolder) {
            if (!m_includeSubfolders)
                continue;
            if (entry.undecodable)
                skip(folderWithSlash + entry.name);
            else
                subfolders.push_back(folderWithSlash + entry.name + QLatin1Char('/'));
        } else if (entry.isFile && matchesMask(entry.name, m_mask)) {
            // Such a path would name another file, or none: the file is left alone.
            if (entry.undecodable) {
                skip(folderWithSlash + entry.name);
                continue;
            }
            if (onFindFile)
                onFindFile(folderWithSlash + entry.name);
        }
    }
    for (const QString &sub : subfolders) {
        if (searchFolder(sub) == Listing::Stop)
            return Listing::Stop;
    }
    return Listing::Done;
}

} // namespace mf
