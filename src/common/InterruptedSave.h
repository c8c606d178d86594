#pragma once
#include <QDateTime>
#include <QString>

#include <vector>

namespace mf {

// A save that wrote a file in place and did not end: the program was killed
// or the machine went down in the middle, so the file may be torn. The work
// folder still holds the file's complete old contents and the note naming it
// (see SaveRecord). While this object lives it holds the note's lock, so no
// other copy of the program offers the same file at the same time.
class InterruptedSave
{
public:
    // The interrupted saves of the work folder whose writer is gone, oldest
    // first. On the way it removes what holds nothing to restore: a note its
    // writer never completed (the file was not touched yet) with its copy, a
    // note whose copy is gone, and a note and copy whose file holds exactly
    // the old contents again. Notes still locked (their save is going on) are
    // left alone.
    static std::vector<InterruptedSave> findIn(const QString &workFolder);

    InterruptedSave(InterruptedSave &&other) noexcept;
    InterruptedSave &operator=(InterruptedSave &&other) noexcept;
    ~InterruptedSave();

    // The file that was being saved (links resolved when it was saved).
    const QString &file() const { return m_file; }
    // The copy of its contents from before the save.
    const QString &copy() const { return m_copy; }
    // When the save began.
    const QDateTime &savedAt() const { return m_savedAt; }

    // Puts the old contents back over the file through FileReplacer (so a
    // failure here loses nothing either), then removes the copy and the note.
    // Throws mf::Error naming the file and the reason; the copy stays then.
    void restore(const QString &workFolder);
    // Keeps the file as it is: removes the copy and the note.
    void discard();

private:
    InterruptedSave() = default;
    void release();

    QString m_file;
    QString m_copy;
    QString m_note;
    QDateTime m_savedAt;
    int m_lock = -1; // the note, locked
};

} // namespace mf
