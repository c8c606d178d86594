/*
 * Finds the old contents left by saves that did not finish, and puts them back or throws them
 * away. findIn() lists the notes in the work folder, locks each one it can, parses it through
 * SaveRecord and compares the copy with the target file. What remains is returned as objects that
 * each own an open, locked descriptor of their note. restore() ends in discard(), and discard()
 * ends in release(), so the lock outlasts the files it guards.
 */
#include "common/InterruptedSave.h"

#include "common/Error.h"
#include "common/FileReplacer.h"
#include "common/ReadableFile.h"
#include "common/SaveRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace mf {

namespace {

// Buffer size for comparing and copying: 1 << 20 is 1048576 bytes, so large files are handled
// piece by piece.
constexpr qint64 Chunk = 1 << 20;
constexpr qint64 LongestNote = 1 << 16;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

void removeFile(const QString &path)
{
    ::unlink(encoded(path).constData());
}

// Removes the copies a note's writer began, found by the name they share.
void removeCopiesOf(const QString &folder, const QString &noteName)
{
    const QString prefix = SaveRecord::copyPrefixOf(noteName);
    if (prefix.isEmpty())
        return;
    const QStringList names =
        QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        removeFile(folder + QLatin1Char('/') + name);
}

// Stops at the end of the note, at a read error or before passing LongestNote, and returns what it
// has so far. Sixteen full buffers of 4096 bytes make exactly 65536 and still fit; one byte more
// ends the reading. Whether the text is complete is left to SaveRecord::parse().
QByteArray readNote(int fd)
{
    QByteArray note;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || note.size() + n > LongestNote)
            return note;
        note.append(buffer, n);
    }
}

// True when both files hold the same bytes.
bool sameBytes(const QString &a, const QString &b)
{
    try {
        ReadableFile left(a);
        ReadableFile right(b);
        if (left.size() != right.size())
            return false;
        QByteArray x(Chunk, Qt::Uninitialized);
        QByteArray y(Chunk, Qt::Uninitialized);
        for (;;) {
            // ReadableFile::read() fills the buffer unless the file ends, so n and m can differ
            // only when a file changed length after the sizes were compared. Two zero counts mean
            // both ended without a difference.
            const qint64 n = left.read(x.data(), Chunk);
            const qint64 m = right.read(y.data(), Chunk);
            if (n != m || std::memcmp(x.constData(), y.constData(), size_t(n)) != 0)
                return false;
            if (n == 0)
                return true;
        }
    } catch (const Error &) {
        // A file that cannot be read counts as different. A target that has vanished is therefore
        // still offered for restoring.
        return false;
    }
}

} // namespace

std::vector<InterruptedSave> InterruptedSave::findIn(const QString &workFolder)
{
    std::vector<InterruptedSave> found;
    const QFileInfoList notes = QDir(workFolder).entryInfoList({QStringLiteral("old-*") + SaveRecord::NoteSuffix},
                                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &info : notes) {
        const QString noteName = info.fileName();
        // The pattern also matches a copy whose document was itself called something.saving; its
        // extra hyphen makes copyPrefixOf() return an empty string.
        if (SaveRecord::copyPrefixOf(noteName).isEmpty() || info.isSymLink())
            continue;
        // Each continue below destroys this object, which closes the descriptor and so gives up
        // the lock.
        InterruptedSave save;
        save.m_note = info.filePath();
        save.m_lock = ::open(encoded(save.m_note).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (save.m_lock < 0)
            continue;
        // Locked: its writer is still at work.
        if (::flock(save.m_lock, LOCK_EX | LOCK_NB) != 0)
            continue;
        // The writer may have ended and removed the note since it was listed.
        struct stat opened, named;
        // The lock belongs to the opened inode, not to the name. If the name is gone or leads to
        // another file, the lock says nothing about the note now there.
        if (::fstat(save.m_lock, &opened) != 0 || ::stat(encoded(save.m_note).constData(), &named) != 0
            || opened.st_ino != named.st_ino || opened.st_dev != named.st_dev)
            continue;
        const std::optional<SaveRecord::Contents> contents = SaveRecord::parse(readNote(save.m_lock));
        if (!contents || contents->copyName.contains(QLatin1Char('/'))
            || !contents->copyName.startsWith(SaveRecord::copyPrefixOf(noteName))) {
            // The writer died before the note was complete: the file was
            // not touched, and the copy (if any) is not needed.
            removeCopiesOf(workFolder, noteName);
            // Unlinked while still locked: a writer waiting in SaveRecord::create() gets the lock
            // afterwards, sees that its name is gone and makes another note.
            removeFile(save.m_note);
            continue;
        }
        save.m_file = contents->target;
        save.m_copy = QDir(workFolder).filePath(contents->copyName);
        // The modification time from the listing, which stands for when the note was written.
        save.m_savedAt = info.lastModified();
        const QFileInfo copy(save.m_copy);
        if (!copy.exists()) {
            removeFile(save.m_note);
            continue;
        }
        // A copy that is not the size it was written with is not offered.
        if (!copy.isFile() || copy.isSymLink() || copy.size() != contents->size)
            continue;
        if (sameBytes(save.m_file, save.m_copy)) {
            save.discard(); // killed before the file changed, or already put back
            continue;
        }
        // The move carries the lock along, so the note stays locked in the returned vector.
        found.push_back(std::move(save));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const InterruptedSave &a, const InterruptedSave &b) { return a.m_savedAt < b.m_savedAt; });
    return found;
}

// The source is left with -1, so its destructor does not close the descriptor now owned here.
InterruptedSave::InterruptedSave(InterruptedSave &&other) noexcept
    : m_file(std::move(other.m_file)), m_copy(std::move(other.m_copy)), m_note(std::move(other.m_note)),
      m_savedAt(std::move(other.m_savedAt)), m_lock(std::exchange(other.m_lock, -1))
{
}

InterruptedSave &InterruptedSave::operator=(InterruptedSave &&other) noexcept
{
    if (this != &other) {
        // The note held so far must be let go first; overwriting m_lock would leave its descriptor
        // open and locked.
        release();
        m_file = std::move(other.m_file);
        m_copy = std::move(other.m_copy);
        m_note = std::move(other.m_note);
        m_savedAt = std::move(other.m_savedAt);
        m_lock = std::exchange(other.m_lock, -1);
    }
    return *this;
}

InterruptedSave::~InterruptedSave()
{
    release();
}

void InterruptedSave::release()
{
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

void InterruptedSave::restore(const QString &workFolder)
{
    // Opened before the replacer is set up, so an unreadable copy throws before the target is
    // involved.
    ReadableFile in(m_copy);
    FileReplacer out(m_file, workFolder);
    QByteArray buffer(Chunk, Qt::Uninitialized);
    for (qint64 n = in.read(buffer.data(), Chunk); n > 0; n = in.read(buffer.data(), Chunk))
        out.write(buffer.constData(), n);
    // An exception up to this point skips discard(), which leaves the copy and the note for
    // another attempt.
    out.commit();
    discard();
}

void InterruptedSave::discard()
{
    // The copy first: a note without its copy is removed at the next look.
    removeFile(m_copy);
    removeFile(m_note);
    // Last, so that another running program skips the note until both names are gone.
    release();
}

} // namespace mf
