/*
 * Runs the batch on a second thread and brings progress and result back as queued calls, so the
 * report, the error text and the running flag are changed on the object's own thread only and need
 * no lock. m_stop is atomic because it is set on one thread while the run reads it on the other.
 */
#include "batch/BatchThread.h"

#include "common/Error.h"

#include <QPointer>
#include <QThread>

namespace mf {

BatchThread::BatchThread(BatchRun run, QObject *parent) : QObject(parent), m_run(std::move(run)) {}

BatchThread::~BatchThread()
{
    // Set before the wait, which would otherwise last until the whole list is done.
    m_stop = true;
    if (m_thread)
        m_thread->wait();
}

void BatchThread::start(const QStringList &files, BatchOutputOption option, int workers)
{
    if (m_running)
        return;
    m_running = true;
    m_stop = false;
    m_report = {};
    m_errorText.clear();
    // A slot on finished() may call start while the old thread is still returning, and a QThread
    // must not be destroyed while it runs.
    if (m_thread)
        m_thread->wait();
    m_thread.reset(QThread::create([this, files, option, workers] {
        BatchCallbacks callbacks;
        callbacks.stop = &m_stop;
        callbacks.fileDone = [this](int position) {
            QMetaObject::invokeMethod(this, [this, position] { emit fileDone(position); }, Qt::QueuedConnection);
        };
        BatchReport report;
        QString error;
        try {
            report = m_run.ProcessFileList(files, option, callbacks, workers);
        } catch (const Error &e) {
            error = e.message();
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        }
        // Handed over on the object's own thread, after every progress signal.
        QMetaObject::invokeMethod(
            this,
            [this, report = std::move(report), error] {
                m_report = report;
                m_errorText = error;
                m_running = false;
                emit finished();
            },
            Qt::QueuedConnection);
    }));
    m_thread->start();
}

} // namespace mf
