#pragma once
#include "batch/BatchFileReport.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class QThread;

namespace mf {

// A fixed set of worker threads that run one job at a time each. The caller
// hands out jobs by index and collects the finished ones; the job is told
// which worker runs it, so each worker can keep files of its own.
class BatchWorkerPool
{
public:
    using Job = std::function<BatchFileReport(int worker, int index)>;

    BatchWorkerPool(int workers, Job job);
    // Lets the running jobs end and joins the threads.
    ~BatchWorkerPool();
    BatchWorkerPool(const BatchWorkerPool &) = delete;
    BatchWorkerPool &operator=(const BatchWorkerPool &) = delete;

    int size() const { return int(m_threads.size()); }
    // Jobs handed out and not yet collected.
    int busy() const { return m_busy; }

    void submit(int index);
    // Waits up to timeoutMs for a finished job; true when one was collected.
    bool collect(int timeoutMs, int &index, BatchFileReport &report);

private:
    void work(int worker);

    Job m_job;
    std::vector<std::unique_ptr<QThread>> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_toWorkers;
    std::condition_variable m_toCaller;
    std::deque<int> m_pending;
    std::deque<std::pair<int, BatchFileReport>> m_finished;
    bool m_closing = false;
    int m_busy = 0; // used by the caller's thread only
};

} // namespace mf
