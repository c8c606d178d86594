#include "tidy/BackgroundTidyRun.h"

#include <QThread>

namespace mf {

BackgroundTidyRun::BackgroundTidyRun(Folders folders, TidyView &view, QObject *parent)
    : QObject(parent), m_run(std::move(folders), view)
{
}

BackgroundTidyRun::~BackgroundTidyRun()
{
    if (m_finishing)
        m_run.stopFinishing();
    if (m_thread) {
        m_stop = true;
        m_thread->wait();
        delete m_thread;
        m_run.abandon();
    }
}

void BackgroundTidyRun::start(TidySource source)
{
    if (m_running)
        return;
    m_running = true;
    m_stop = false;
    m_run.begin(std::move(source));
    const quint64 run = ++m_runNumber;
    m_thread = QThread::create([this, run] {
        m_run.runPasses(&m_stop);
        // Back to this object's thread.
        QMetaObject::invokeMethod(this, [this, run] { passesDone(run); }, Qt::QueuedConnection);
    });
    m_thread->start();
}

void BackgroundTidyRun::stop()
{
    if (!m_running)
        return;
    m_stop = true;
    if (m_finishing)
        m_run.stopFinishing();
}

void BackgroundTidyRun::stopAndWait()
{
    stop();
    // A run still in its passes is finished here rather than from the event loop.
    if (m_running && !m_finishing)
        complete();
}

void BackgroundTidyRun::passesDone(quint64 run)
{
    // A run that stopAndWait finished has nothing left to do here.
    if (m_running && !m_finishing && run == m_runNumber)
        complete();
}

void BackgroundTidyRun::complete()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    m_finishing = true;
    m_run.finish([this] {
        m_finishing = false;
        m_running = false;
        emit finished();
    });
    // A stop asked for as the passes ended: the text goes back as it was.
    if (m_finishing && m_stop.load())
        m_run.stopFinishing();
}

} // namespace mf
