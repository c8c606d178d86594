#pragma once
#include "common/SaveRecord.h"

#include <QString>
#include <QtGlobal>

namespace mf {

// The per-user working folder of the program ($XDG_CACHE_HOME/marrowfane),
// where the old contents of files written in place are kept, with a note
// naming the file, until the write is complete.
QString defaultWorkFolder();

// Replaces the contents of one file so that nothing is lost on any failure.
//
// Normally the new bytes go to a temporary file beside the target, which gets
// the target's owner, group, access ACL, "user.*" attributes and mode
// (set-user-ID and set-group-ID bits included) and is then renamed over it.
// Where a new file would change what the target is, the target is written in
// place instead: when its folder may not be written, when it has several hard
// links (every name must see the new text) and when its owner, group or
// attributes could not be given to a new file. Before writing in place a
// complete copy of the old bytes is kept in the work folder with a note
// naming the file (SaveRecord), both on disk before the file is touched; a
// failed or abandoned write puts the old bytes back, and the copy is removed
// only once the new contents are complete. When even that fails, or the
// program is killed, the copy and its note stay (the error says where) and
// InterruptedSave finds them at the next start. The owner saving the file
// keeps the set-user-ID and set-group-ID bits that a write clears (in place or
// in the new file); a save by anyone else loses them, as the system has it.
//
// A target that is a symbolic link is written through to the file it points
// to; the link stays a link (Links::Follow). Working copies such as the preview
// use Links::Replace: the name gets a new file of its own, never written in
// place, so no link can lead the write elsewhere. Failures throw mf::Error naming the file (as
// given) and the reason.
class FileReplacer
{
public:
    enum class Links {
        Follow,  // a symbolic link is written through to its target
        Replace, // whatever the name is (a link, a file with other hard links) is replaced by a new file
    };

    // Checks the target; the first write creates the temporary file beside it
    // or keeps the copy of the old bytes.
    FileReplacer(const QString &path, const QString &workFolder = defaultWorkFolder(), Links links = Links::Follow);
    // An open write that was neither committed nor failed is undone.
    ~FileReplacer();
    FileReplacer(const FileReplacer &) = delete;
    FileReplacer &operator=(const FileReplacer &) = delete;

    // Makes the result carry the mode, (with withTimes) modification time,
    // (where the program may) owner and group and, when it is a new file, the
    // access ACL and "user.*" attributes of another file: for backups.
    void takeAttributesFrom(const QString &file, bool withTimes = true);

    void write(const char *data, qsizetype size);
    // Completes the write: the target holds exactly the bytes written.
    void commit();
    // Undoes the write (the caller failed on its own); throws only when the old
    // contents could not be put back.
    void cancel();

    bool writesInPlace() const { return m_inPlace; }
    // The copy of the old contents left in the work folder after a failure
    // that could not put them back; empty otherwise.
    const QString &keptCopy() const { return m_keptCopy; }

    // The file a write to `path` really changes (symbolic links resolved).
    static QString resolveTarget(const QString &path);
    // Replaces the file's contents with bytes in one go.
    static void replace(const QString &path, const QByteArray &bytes, const QString &workFolder = defaultWorkFolder());

private:
    struct Attributes
    {
        bool known = false;
        bool times = false;
        unsigned mode = 0;
        unsigned uid = 0;
        unsigned gid = 0;
        qint64 mtimeSec = 0;
        qint64 mtimeNsec = 0;
        qint64 atimeSec = 0;
        qint64 atimeNsec = 0;
    };

    void openBeside();
    void openInPlace();
    void keepOldCopy();
    void dropOldCopy();
    // Puts the old bytes back; returns 0 or the errno.
    int putBack();
    void keepSetIdBits();
    // Leaves the copy and its note for the next start; the message's text.
    QString keptCopyText(int putBackError);
    void applyAttributes(bool timesToo);
    [[noreturn]] void fail(const QString &reason);
    void closeFd();

    QString m_path;       // as given, for messages
    QString m_target;     // the file really written
    QString m_workFolder;
    QString m_temp;       // the temporary file beside the target
    QString m_copy;       // the copy of the old bytes (in-place writes)
    QString m_keptCopy;
    QString m_fromPath;   // the file whose attributes the result takes
    SaveRecord m_record;  // the note naming the copy of the old bytes
    Attributes m_old;     // the target's own attributes, when it exists
    Attributes m_from;    // attributes to give the result instead (backups)
    qint64 m_oldSize = 0;
    qint64 m_written = 0;
    int m_fd = -1;
    bool m_exists = false;
    bool m_inPlace = false;
    bool m_replaceOnly = false; // Links::Replace: never in place
    bool m_done = false;
};

} // namespace mf
