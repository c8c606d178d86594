#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace mft {

// A small tmpfs mounted on a fresh folder, for real full-disk failures and for
// folders that may not be written even by root. Only root can mount: tests
// check isMounted() and skip otherwise. Everything is unmounted on destruction.
class ScratchMount
{
public:
    explicit ScratchMount(qint64 sizeBytes = 64 * 1024);
    ~ScratchMount();
    ScratchMount(const ScratchMount &) = delete;
    ScratchMount &operator=(const ScratchMount &) = delete;

    bool isMounted() const { return !m_mounts.isEmpty(); }
    QString path() const { return m_fs; }
    QString filePath(const QString &name) const { return m_fs + QLatin1Char('/') + name; }

    // A read-only view of the mounted folder in which the file `name` (which
    // must exist) stays writable: a writable file in a folder that may not be
    // written. Returns the view's folder, or "" when it could not be made.
    QString readOnlyViewWithWritableFile(const QString &name);

private:
    QTemporaryDir m_base;
    QString m_fs;
    QStringList m_mounts; // innermost last
};

// Makes writes past `bytes` into any file fail (EFBIG, as a full disk fails
// them) for this process while it lives. Works without root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    unsigned long long m_oldSoft;
    void (*m_oldHandler)(int);
};

// True when the test runs as root, who ignores permission bits.
bool isRoot();

} // namespace mft
