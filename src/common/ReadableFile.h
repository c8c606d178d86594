#pragma once
#include <QString>
#include <QtGlobal>

namespace mf {

// A file opened to read it as a document or a small text of the program's.
// Only a regular file is read: anything else (a FIFO, a device such as
// /dev/zero, a socket, a folder, or a link to one of them) is refused with
// the reason before a byte is read, and the open never waits (a FIFO without
// a writer would block it for ever). Failures throw mf::Error naming the file
// and the reason.
class ReadableFile
{
public:
    explicit ReadableFile(const QString &path);
    ~ReadableFile();
    ReadableFile(const ReadableFile &) = delete;
    ReadableFile &operator=(const ReadableFile &) = delete;

    const QString &path() const { return m_path; }
    // The file's size when it was opened.
    qint64 size() const { return m_size; }
    // Reads up to `size` bytes; 0 at the end of the file.
    qint64 read(char *buffer, qint64 size);

    // Throws the error the open would fail with, without keeping the file open.
    static void check(const QString &path);
    // What a file of this mode is, for messages: "a FIFO", "a character device"...
    static QString kindOf(unsigned mode);

private:
    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
};

} // namespace mf
