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
//
// A run's top folder is marked as owned: it holds a lock file that the run
// keeps locked while it lives, so the folder of a run that was killed (and
// never removed its folder) can be told from a live run's and removed by the
// next run (removeAbandoned).
class BatchRunFolder
{
public:
    enum class Ownership { Unmarked, Marked };

    // Makes the folder; throws mf::Error naming the parent folder and the reason.
    explicit BatchRunFolder(const QString &parent, Ownership ownership = Ownership::Unmarked);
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

    // Removes the marked run folders ("batch-*") in parent whose owner is
    // gone, with everything in them (links are removed, never followed). A
    // live run's folder and a folder without the mark are left alone.
    // Returns how many were removed.
    static int removeAbandoned(const QString &parent);

    // The name of the owner's lock file inside a marked folder.
    static const char *const OwnerLockName;

private:
    void markOwned();

    QString m_path;
    int m_fd = -1;
    int m_ownerFd = -1; // the owner's lock, held while the folder lives
    QSet<QByteArray> m_names;
};

} // namespace mf
