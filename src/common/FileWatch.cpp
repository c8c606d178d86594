#include "common/FileWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace mf {

FileStamp FileWatch::stampOf(const QString &path)
{
    // A change of the access bits alone (a chmod) is no change of the text.
    FileStamp stamp = FileStamp::ofTarget(path);
    stamp.mode &= S_IFMT;
    return stamp;
}

FileWatch::FileWatch(QObject *parent) : QObject(parent), m_watcher(new QFileSystemWatcher(this))
{
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, &FileWatch::check);
    // Every event only (re)starts the wait: a program writing in several
    // steps is looked at once it is done.
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_settle.start(m_settleTime); });
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_settle.start(m_settleTime); });
}

FileWatch::~FileWatch() = default;

void FileWatch::watch(const QString &path)
{
    watch(path, stampOf(path));
}

void FileWatch::watch(const QString &path, const FileStamp &noted)
{
    stop();
    m_path = path;
    m_noted = noted;
    m_reported = m_noted;
    arm();
    // A change between the noting and now had no watch to see it.
    if (stampOf(path) != noted)
        m_settle.start(m_settleTime);
}

void FileWatch::stop()
{
    m_settle.stop();
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    m_path.clear();
    m_noted = m_reported = FileStamp();
}

void FileWatch::arm()
{
    if (m_path.isEmpty())
        return;
    // A file replaced by rename is a new file: the system's watch of the old
    // one has ended, so the name is watched afresh every time.
    if (m_watcher->files().contains(m_path))
        m_watcher->removePath(m_path);
    if (QFileInfo::exists(m_path))
        m_watcher->addPath(m_path);
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!m_watcher->directories().contains(folder) && QFileInfo(folder).isDir())
        m_watcher->addPath(folder);
}

bool FileWatch::changedSinceNoted() const
{
    if (m_path.isEmpty())
        return false;
    const FileStamp now = stampOf(m_path);
    return now.known && now != m_noted;
}

void FileWatch::reportAgainLater()
{
    m_reported = m_noted;
    m_settle.start(500);
}

void FileWatch::check()
{
    if (m_path.isEmpty())
        return;
    arm();
    const FileStamp now = stampOf(m_path);
    if (now == m_noted || now == m_reported) {
        m_reported = now;
        return;
    }
    m_reported = now;
    if (now.known)
        emit changed();
    else
        emit removed();
}

} // namespace mf
