#pragma once
#include "common/FileStamp.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QFileSystemWatcher;

namespace mf {

// Watches the open document's file for changes made by other programs.
//
// watch() notes the file as it is now (what the editor holds); afterwards a
// change on disk, a removal or a new file put in its place (the way editors
// and the batch save: a new file renamed over the old name) is reported once
// per new state of the file, a short moment after the last event, so a file
// still being written is not read half-way. The file and its folder are both
// watched: a rename over the file ends the system's watch of the old file,
// and the watch is set up again on the new one.
//
// Our own saves call watch() again right after writing, so they are never
// reported: what counts is the file's identity, size and modification time
// against the ones noted, not the event itself.
class FileWatch : public QObject
{
    Q_OBJECT
public:
    explicit FileWatch(QObject *parent = nullptr);
    ~FileWatch() override;

    // Starts (or restarts) watching path, noting the file as it is now. A file
    // that does not exist yet is watched for its creation.
    void watch(const QString &path);
    // The same with the file as it was when `noted` was taken (stampOf): a
    // change since then is reported.
    void watch(const QString &path, const FileStamp &noted);
    // The file as watch() notes it.
    static FileStamp stampOf(const QString &path);
    // Stops watching; nothing more is reported.
    void stop();
    const QString &path() const { return m_path; }

    // True when the file exists and is no longer the one noted: a save over
    // it would undo another program's change.
    bool changedSinceNoted() const;
    // The change just reported could not be handled yet (a run or a dialog is
    // under way): it is looked at and reported again a little later.
    void reportAgainLater();

    // The delay between the last event and the look at the file, in ms.
    void setSettleTime(int ms) { m_settleTime = ms; }

signals:
    // The file differs from the one noted (each new state once).
    void changed();
    // The file noted is gone.
    void removed();

private:
    void check();
    void arm();

    QFileSystemWatcher *m_watcher;
    QTimer m_settle;
    int m_settleTime = 150;
    QString m_path;
    FileStamp m_noted;    // the file the editor's text came from or went to
    FileStamp m_reported; // the last state reported, so each is reported once
};

} // namespace mf
