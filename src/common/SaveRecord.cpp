/*
 * Writes and reads the note that ties a copy of a file's old contents to the file being saved.
 * create() makes an empty, locked note under a random id and must succeed first, since
 * copyPathFor() and complete() use the folder, id and descriptor it stores. complete() then fills
 * the note and syncs it, and remove() deletes it once it is no longer needed. A record destroyed
 * without remove() closes the descriptor but leaves the note on disk, where parse() and
 * copyPrefixOf() let a later run make sense of it.
 */
#include "common/SaveRecord.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mf {

const QString SaveRecord::NoteSuffix = QStringLiteral(".saving");

namespace {

const QByteArray Heading = "marrowfane interrupted save 1\n";
// Written last, so a note cut short by a crash lacks it and parse() refuses the note.
const QByteArray Ending = "end\n";
const QString Prefix = QStringLiteral("old-");

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Paths are bytes and may hold line breaks: written percent-encoded.
QByteArray field(const char *key, const QString &value)
{
    // The slash is left readable: a target of "/tmp/a b.htm" becomes the line
    // "target=/tmp/a%20b.htm".
    return QByteArray(key) + '=' + encoded(value).toPercentEncoding("/") + '\n';
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no error, yet complete() reports errno, so one is
            // supplied.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Syncing a file does not ensure that its name in the folder is on disk, so the folder is synced
// too. This is best effort: a failure is not reported.
void syncFolder(const QString &folder)
{
    const int dir = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

} // namespace

SaveRecord::~SaveRecord()
{
    release();
}

int SaveRecord::create(const QString &workFolder)
{
    release();
    for (int attempt = 0;; ++attempt) {
        // Forty random bits in base 36 give at most 8 characters, digits and lower-case letters.
        // No hyphen can occur, which copyPrefixOf() relies on.
        const QString id =
            QString::number(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 36);
        const QString note = workFolder + QLatin1Char('/') + Prefix + id + NoteSuffix;
        // O_EXCL makes a name already taken fail with EEXIST, so another save's note is never
        // reused; a new id is tried instead.
        const int fd = ::open(encoded(note).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST && attempt < 100)
                continue;
            return errno;
        }
        // A program starting now may take the empty note for one whose writer
        // died before it was complete, and remove it: then it is made again.
        struct stat mine, named;
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &mine) != 0
            || ::stat(encoded(note).constData(), &named) != 0 || mine.st_ino != named.st_ino
            || mine.st_dev != named.st_dev) {
            ::close(fd);
            if (attempt < 100)
                continue;
            return EAGAIN;
        }
        m_folder = workFolder;
        m_id = id;
        m_note = note;
        m_fd = fd;
        return 0;
    }
}

QString SaveRecord::copyPathFor(const QString &fileName) const
{
    // The cut keeps the name short: 4 characters of prefix, up to 8 of id, a hyphen and 60 of the
    // file name make at most 73.
    return m_folder + QLatin1Char('/') + Prefix + m_id + QLatin1Char('-') + fileName.left(60);
}

int SaveRecord::complete(const Contents &contents)
{
    if (!writeAll(m_fd, format(contents)) || ::fsync(m_fd) != 0)
        return errno;
    syncFolder(m_folder);
    return 0;
}

void SaveRecord::remove()
{
    if (m_fd < 0)
        return;
    ::unlink(encoded(m_note).constData());
    // After the unlink, so the note stays locked for as long as it can be found by name.
    release();
}

void SaveRecord::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

QByteArray SaveRecord::format(const Contents &contents)
{
    return Heading + field("target", contents.target) + field("copy", contents.copyName) + "size="
           + QByteArray::number(contents.size) + '\n' + Ending;
}

std::optional<SaveRecord::Contents> SaveRecord::parse(const QByteArray &note)
{
    if (!note.startsWith(Heading) || !note.endsWith(Ending))
        return std::nullopt;
    Contents contents;
    bool sized = false;
    // With the heading and ending cut off, the rest still ends in a line break, so split() yields
    // a last empty piece; having no "=", it is skipped. Unknown keys are ignored.
    for (const QByteArray &line : note.mid(Heading.size(), note.size() - Heading.size() - Ending.size()).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq);
        const QByteArray value = line.mid(eq + 1);
        if (key == "target")
            contents.target = QFile::decodeName(QByteArray::fromPercentEncoding(value));
        else if (key == "copy")
            contents.copyName = QFile::decodeName(QByteArray::fromPercentEncoding(value));
        else if (key == "size")
            contents.size = value.toLongLong(&sized);
    }
    // The flag tells a real size of 0, which is valid for an empty file, from a missing or
    // unreadable number.
    if (contents.target.isEmpty() || contents.copyName.isEmpty() || !sized)
        return std::nullopt;
    return contents;
}

QString SaveRecord::copyPrefixOf(const QString &noteName)
{
    if (!noteName.startsWith(Prefix) || !noteName.endsWith(NoteSuffix))
        return {};
    const QString id = noteName.mid(Prefix.size(), noteName.size() - Prefix.size() - NoteSuffix.size());
    // "old-k3f.saving" gives "old-k3f-". An id with a hyphen is refused, because
    // "old-k3f-x.saving" may be the copy belonging to note k3f.
    if (id.isEmpty() || id.contains(QLatin1Char('-')) || id.contains(QLatin1Char('/')))
        return {};
    return Prefix + id + QLatin1Char('-');
}

} // namespace mf
