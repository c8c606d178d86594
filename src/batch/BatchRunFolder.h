#pragma once
#include <QByteArray>
#include <QSet>
#include <QString>

namespace mf {

// The private working folder of one batch run: made fresh (mode 0700, a new
// name each time) inside a parent folder, so no other run, window or program
// copy shares it and nothing in it predates the run. The run deletes only the
// working files it named itself, never through a symbolic link, and the folder
// when it is empty.
class BatchRunFolder
{
public:
    // Makes the folder; throws mf::Error naming the parent folder and the reason.
    explicit BatchRunFolder(const QString &parent);
    ~BatchRunFolder();
    BatchRunFolder(const BatchRunFolder &) = delete;
    BatchRunFolder &operator=(const BatchRunFolder &) = delete;

    const QString &path() const { return m_path; }
    QString filePath(const QString &name) const;

    // Makes name free for a working file of this run: removes what this run
    // left there earlier. False when something else is there (a symbolic link,
    // a folder, a file this run did not name), which is left alone.
    bool claim(const QString &name);
    // Deletes the plain file under a name this run claimed, at once (a file's
    // working files go as soon as it is done, not at the end of the run).
    void discard(const QString &name);
    // True when name is a plain file in the folder (a link is not).
    bool holdsFile(const QString &name) const;

    // Deletes the plain files under the names this run claimed, then the folder
    // when it is empty. True when the folder is gone. Also done on destruction.
    bool remove();

private:
    QString m_path;
    int m_fd = -1;
    QSet<QByteArray> m_names;
};

} // namespace mf
