/*
 * Runs jobs on a fixed set of threads through two queues guarded by one mutex. The caller's
 * submit() puts an index in m_pending; a thread in work() takes it, runs the job with no lock held
 * and puts the report in m_finished, where collect() picks it up. Reports come back in the order
 * the jobs finish, so collect() returns the index with each.
 */
#include "batch/BatchWorkerPool.h"

#include <QCoreApplication>

#include <QThread>

#include <chrono>

namespace mf {

BatchWorkerPool::BatchWorkerPool(int workers, Job job) : m_job(std::move(job))
{
    // QThreads rather than bare threads: each gets the event dispatcher that
    // QProcess needs there.
    for (int i = 0; i < qMax(1, workers); ++i) {
        m_threads.emplace_back(QThread::create([this, i] { work(i); }));
        m_threads.back()->start();
    }
}

BatchWorkerPool::~BatchWorkerPool()
{
    {
        // m_closing changes under the lock so that a thread between its check and its wait cannot
        // miss the wake-up. Jobs still waiting are dropped unrun.
        std::lock_guard lock(m_mutex);
        m_closing = true;
        m_pending.clear();
    }
    m_toWorkers.notify_all();
    for (auto &thread : m_threads)
        thread->wait();
}

void BatchWorkerPool::submit(int index)
{
    {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(index);
    }
    ++m_busy;
    m_toWorkers.notify_one();
}

bool BatchWorkerPool::collect(int timeoutMs, int &index, BatchFileReport &report)
{
    std::unique_lock lock(m_mutex);
    if (!m_toCaller.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_finished.empty(); }))
        return false;
    index = m_finished.front().first;
    report = std::move(m_finished.front().second);
    m_finished.pop_front();
    --m_busy;
    return true;
}

void BatchWorkerPool::work(int worker)
{
    for (;;) {
        int index = 0;
        {
            std::unique_lock lock(m_mutex);
            m_toWorkers.wait(lock, [this] { return m_closing || !m_pending.empty(); });
            if (m_closing)
                return;
            index = m_pending.front();
            m_pending.pop_front();
        }
        BatchFileReport report;
        try {
            report = m_job(worker, index);
        } catch (const std::exception &e) {
            // A job that throws still yields a report, so its index can be collected and m_busy
            // can fall back to 0.
            report.outcome = BatchOutcome::Skipped;
            report.detail = QCoreApplication::translate("mf::BatchWorkerPool", "an unexpected failure: %1").arg(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            report.outcome = BatchOutcome::Skipped;
            report.detail = QCoreApplication::translate("mf::BatchWorkerPool", "an unexpected failure");
        }
        {
            std::lock_guard lock(m_mutex);
            m_finished.emplace_back(index, std::move(report));
        }
        m_toCaller.notify_one();
    }
}

} // namespace mf
