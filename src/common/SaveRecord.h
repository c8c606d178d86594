#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

namespace mf {

// The note that goes with the copy of a file's old contents while the file is
// written in place. In the work folder the note "old-ID.saving" says which
// file "old-ID-NAME" is the old contents of; it is complete and on disk
// before the write in place starts, and it goes (after the copy) once the
// write is complete or undone. A note still there after its writer is gone
// (killed, or the machine went down) marks an interrupted save whose file may
// be torn; InterruptedSave finds these. The writer holds a lock (flock) on
// the note while it writes; the system drops it when the process ends.
class SaveRecord
{
public:
    static const QString NoteSuffix; // ".saving"

    struct Contents
    {
        QString target;   // the absolute path of the file written in place
        QString copyName; // the copy's name in the work folder
        qint64 size = -1; // the copy's size: the old contents' size
    };

    SaveRecord() = default;
    ~SaveRecord();
    SaveRecord(const SaveRecord &) = delete;
    SaveRecord &operator=(const SaveRecord &) = delete;

    // Makes a new, locked, still empty note in workFolder (which exists).
    // Returns 0 or the errno.
    int create(const QString &workFolder);
    // Where the copy of the old contents of a file called fileName goes.
    QString copyPathFor(const QString &fileName) const;
    // Writes the note and puts it on disk. Returns 0 or the errno.
    int complete(const Contents &contents);
    // Removes the note and drops the lock (the copy is removed first).
    void remove();
    // Drops the lock and leaves the note: its copy is what is left of the file.
    void release();

    bool isOpen() const { return m_fd >= 0; }

    // The note's text and back; nothing for a note that is not complete.
    static QByteArray format(const Contents &contents);
    static std::optional<Contents> parse(const QByteArray &note);
    // "old-ID-": how the names of a note's copy begin; empty for a name that
    // is not a note's.
    static QString copyPrefixOf(const QString &noteName);

private:
    QString m_folder;
    QString m_id;
    QString m_note;
    int m_fd = -1;
};

} // namespace mf
