/*
 * Two buffers circulate between a worker thread and the caller: work() takes one from m_free,
 * fills it and queues it in m_ready, and next() hands it out and gives back the one before.
 * m_mutex guards the queues and flags, and m_changed wakes either side.
 */
#include "editor/PrefetchingReader.h"

#include "common/Error.h"

namespace mf {

PrefetchingReader::PrefetchingReader(const QString &path) : m_reader(path), m_size(m_reader.size())
{
    for (int i = 0; i < Buffers; ++i) {
        m_buffers[i] = QByteArray(TextFile::ChunkSize, Qt::Uninitialized);
        m_free.push_back(i);
    }
    // Started last, since work() uses the buffers and m_free at once.
    m_thread = std::thread([this] { work(); });
}

PrefetchingReader::~PrefetchingReader()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    // A read under way is not interrupted; the join waits until the worker sees m_stop.
    m_thread.join();
}

void PrefetchingReader::work()
{
    for (;;) {
        int buffer = -1;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stop || !m_free.empty(); });
            if (m_stop)
                return;
            buffer = m_free.front();
            m_free.pop_front();
        }
        qint64 n = 0;
        QString failure;
        try {
            // Read without the lock: the buffer is in neither queue now, so the caller cannot
            // reach it.
            n = m_reader.readInto(m_buffers[buffer].data(), m_buffers[buffer].size());
        } catch (const Error &e) {
            // An exception leaving the thread would end the program, so its text is kept for
            // next() to throw; n stays 0 and ends the loop.
            failure = e.message();
        } catch (const std::exception &e) {
            failure = QString::fromLocal8Bit(e.what());
        }
        m_utf8SoFar.store(m_reader.utf8SoFar(), std::memory_order_relaxed);
        {
            std::lock_guard lock(m_mutex);
            if (n > 0) {
                m_ready.push_back({buffer, n});
            } else {
                m_failure = failure;
                m_ended = true;
            }
        }
        m_changed.notify_all();
        if (n <= 0)
            return;
    }
}

QByteArrayView PrefetchingReader::next()
{
    std::unique_lock lock(m_mutex);
    if (m_handedOut >= 0) {
        m_free.push_back(m_handedOut);
        m_handedOut = -1;
        m_changed.notify_all();
    }
    m_changed.wait(lock, [this] { return !m_ready.empty() || m_ended; });
    // Chunks already read go out before the end or a failure is told.
    if (!m_ready.empty()) {
        const Chunk chunk = m_ready.front();
        m_ready.pop_front();
        m_handedOut = chunk.buffer;
        return QByteArrayView(m_buffers[chunk.buffer].constData(), chunk.size);
    }
    if (!m_failure.isEmpty())
        throw Error(m_failure);
    return {};
}

TextFileInfo PrefetchingReader::info() const
{
    // The worker leaves the reader alone once it has told the end.
    std::lock_guard lock(m_mutex);
    return m_ended ? m_reader.info() : TextFileInfo();
}

} // namespace mf
