#pragma once
#include "editor/TextFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace mf {

// Reads a document's chunks on a thread of its own, one chunk ahead of the
// caller, and finds out what TextFile::read reports: the caller puts one
// chunk into the editor while the next is read and analysed. Failures throw
// mf::Error naming the file and the reason, once the chunks read before them
// are handed out.
class PrefetchingReader
{
public:
    // Opens the file (on the caller's thread: it throws when it cannot) and
    // starts reading.
    explicit PrefetchingReader(const QString &path);
    // Stops the reading.
    ~PrefetchingReader();
    PrefetchingReader(const PrefetchingReader &) = delete;
    PrefetchingReader &operator=(const PrefetchingReader &) = delete;

    // The file's size when it was opened.
    qint64 size() const { return m_size; }
    // The next chunk (up to TextFile::ChunkSize bytes; valid until the next
    // call), waiting for it if need be; empty at the end of the file.
    QByteArrayView next();
    // What the whole file was found to be, once next() has told its end.
    TextFileInfo info() const;
    // False once the bytes read so far cannot be UTF-8 whatever follows.
    bool utf8SoFar() const { return m_utf8SoFar.load(std::memory_order_relaxed); }

private:
    void work();

    static constexpr int Buffers = 2;
    TextFileReader m_reader; // the worker's once it runs
    qint64 m_size;
    QByteArray m_buffers[Buffers];
    struct Chunk
    {
        int buffer;
        qint64 size;
    };
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Chunk> m_ready;  // read, not handed out yet
    std::deque<int> m_free;     // buffers the worker may fill
    int m_handedOut = -1;       // the buffer of the chunk the caller holds
    bool m_ended = false;       // the worker read the end, or failed
    bool m_stop = false;
    QString m_failure;
    std::atomic<bool> m_utf8SoFar{true};
    std::thread m_thread;
};

} // namespace mf
