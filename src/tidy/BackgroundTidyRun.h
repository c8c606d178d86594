#pragma once
#include "tidy/TidyRun.h"

#include <QObject>

#include <atomic>

class QThread;

namespace mf {

// A tidy run whose passes wait on a thread of their own, so the thread that
// started it (the window's) goes on handling events. The view is only ever
// touched on the starting thread: when the run starts and when it finishes.
// The run goes on until the tidied text is in the editor, which the view may
// do over several turns of the event loop; a stop then gives the text up.
class BackgroundTidyRun : public QObject
{
    Q_OBJECT
public:
    BackgroundTidyRun(Folders folders, TidyView &view, QObject *parent = nullptr);
    // Stops a run that is going and waits for its thread; the view is only
    // touched to give up a text going in.
    ~BackgroundTidyRun() override;

    bool isRunning() const { return m_running; }
    // True from stop() until the run has finished.
    bool isStopping() const { return m_running && m_stop.load(); }
    TidyRun::Outcome lastOutcome() const { return m_run.outcome(); }

    // Clears the list and starts the passes; finished() follows once the
    // outcome is shown. Does nothing while a run is going.
    void start(TidySource source);
    // Asks the run to stop: tidy is killed, and finished() follows from the
    // event loop with the run listed as stopped.
    void stop();
    // Stops a run that is going and shows its outcome before returning.
    void stopAndWait();

signals:
    void finished();

private:
    void passesDone(quint64 run);
    void complete();

    TidyRun m_run;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_stop{false};
    bool m_running = false;
    bool m_finishing = false; // the passes are done; the outcome is being shown
    quint64 m_runNumber = 0;
};

} // namespace mf
