#pragma once
#include "batch/BatchReport.h"
#include "batch/BatchShard.h"

#include <QByteArray>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace mf {

// The files a batch or a check runs over, gathered from the paths it was
// given: a folder is searched for "*.htm*" pages as the batch window
// searches (FileSearch: name order, with or without subfolders, links that
// lead out of it skipped unless followed); a file is taken whatever its name.
// Paths are made absolute, so nothing handed to tidy can be taken for an
// option. A file reached twice (named twice, named and found in a folder
// named, two names of one file) is taken once, at its first place.
//
// With a shard, only the files (and the entries that are reported as
// skipped) whose key falls in it are kept. A found file's key is its path
// relative to the folder named; a named file's key is its path relative to
// the current folder.
class BatchInputs
{
public:
    BatchInputs(bool subfolders, bool followLinks, std::optional<BatchShard> shard = std::nullopt);

    // Asked during the search; returning true stops it.
    std::function<bool()> stopRequested;

    // Gathers the files of the paths, in order. False when a path does not
    // exist or is a folder that can't be read (failedPath() and failure()
    // say which and why) or when stopped; what was gathered until then stays.
    bool gather(const QStringList &paths);

    const QStringList &files() const { return m_files; }
    // The entries that can't be handed on (a FIFO, a device, a link out of a
    // folder, a subfolder that can't be read...), each with the number of
    // files gathered before it.
    const QList<BatchSearchSkip> &skips() const { return m_skips; }
    const QString &failedPath() const { return m_failedPath; }
    const QString &failure() const { return m_failure; }
    bool stopped() const { return m_stopped; }

    // The paths of a list such as `find -print0` or `git ls-files -z` writes:
    // separated by NUL characters when the list holds any, else by line breaks.
    // Empty entries are left out. Entries that are not valid UTF-8 come back
    // in `undecodable`, shown as best they can be.
    static QStringList splitList(const QByteArray &list, QStringList *undecodable = nullptr);

private:
    bool gatherFolder(const QString &folder);
    void addFile(const QString &path, const QString &key);
    void addSkip(const QString &path, const QString &key, const QString &reason);
    bool fails(const QString &path, const QString &reason);

    bool m_subfolders;
    bool m_followLinks;
    std::optional<BatchShard> m_shard;
    QStringList m_files;
    QList<BatchSearchSkip> m_skips;
    QSet<QPair<quint64, quint64>> m_seen;
    QString m_failedPath;
    QString m_failure;
    bool m_stopped = false;
};

} // namespace mf
