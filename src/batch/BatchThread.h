#pragma once
#include "batch/BatchRun.h"

#include <QObject>

#include <atomic>
#include <memory>

class QThread;

namespace mf {

// Runs one BatchRun::ProcessFileList on a thread of its own and reports back
// through queued signals, so a window stays responsive during every file.
// stop() may be called at any time: no new file starts and the running tidy
// processes are killed, leaving their files as they were.
class BatchThread : public QObject
{
    Q_OBJECT
public:
    explicit BatchThread(BatchRun run, QObject *parent = nullptr);
    // Stops a run still going and waits for it.
    ~BatchThread() override;

    void start(const QStringList &files, BatchOutputOption option, int workers);
    void stop() { m_stop = true; }
    bool isRunning() const { return m_running; }

    // After finished(): the report, or the failure that kept the run from starting.
    const BatchReport &report() const { return m_report; }
    const QString &errorText() const { return m_errorText; }

signals:
    void fileDone(int position);
    void finished();

private:
    BatchRun m_run;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop{false};
    BatchReport m_report;
    QString m_errorText;
    bool m_running = false;
};

} // namespace mf
