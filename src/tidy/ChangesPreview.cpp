/*
 * Runs one comparison at a time on a worker thread and turns its outcome into an answer. The
 * thread fills m_diff or m_failure, then queues compared, which answers at once or opens the
 * dialog and lets its result answer. The two results have no lock: they are read only after
 * endThread has waited for the thread.
 */
#include "tidy/ChangesPreview.h"

#include "common/Error.h"
#include "editor/TextFile.h"
#include "tidy/ChangesDialog.h"
#include "tidy/LineDiff.h"

#include <QApplication>
#include <QThread>

namespace mf {

// Owned by its caller: the window is only the parent of the dialog.
ChangesPreview::ChangesPreview(QWidget *window) : m_window(window) {}

ChangesPreview::~ChangesPreview()
{
    // Cleared first, or the answer(Stopped) at the end of stop would call back during destruction.
    m_decided = {};
    stop();
}

void ChangesPreview::start(QByteArray current, const QString &tidiedPath, bool utf8, Decided decided)
{
    // Ends an earlier run while m_decided is still that run's callback. It also sets m_stop, which
    // is why the flag is reset only afterwards.
    stop();
    m_decided = std::move(decided);
    m_utf8 = utf8;
    m_stop = false;
    m_diff.reset();
    m_failure.clear();
    const quint64 run = ++m_run;
    m_thread = QThread::create([this, run, current = std::move(current), tidiedPath]() mutable {
        try {
            QByteArray tidied = TextFile::readAll(tidiedPath);
            m_diff = std::make_shared<LineDiff>(std::move(current), std::move(tidied), &m_stop);
        } catch (const Error &e) {
            m_failure = e.message();
        } catch (const std::exception &e) {
            m_failure = QString::fromLocal8Bit(e.what());
        }
        QMetaObject::invokeMethod(this, [this, run] { compared(run); }, Qt::QueuedConnection);
    });
    m_thread->start();
}

void ChangesPreview::endThread()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void ChangesPreview::compared(quint64 run)
{
    // Drops a call left in the queue: stopping run 4 raises m_run to 5, so compared(4) ends here.
    if (run != m_run || !m_thread)
        return;
    endThread();
    if (!m_failure.isEmpty() || !m_diff) {
        answer(Answer::Failed, m_failure);
        return;
    }
    if (m_diff->isEmpty()) {
        answer(Answer::Apply);
        return;
    }
    m_dialog = new ChangesDialog(std::move(m_diff), m_utf8, m_window);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setWindowModality(Qt::WindowModal);
    connect(m_dialog, &QDialog::finished, this,
            [this](int result) { answer(result == QDialog::Accepted ? Answer::Apply : Answer::Keep); });
    // The run's busy pointer gives way while the question is asked.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    m_pointerSet = true;
    m_dialog->open();
    m_dialog->activateWindow();
    emit shown();
}

void ChangesPreview::stop()
{
    m_stop = true;
    ++m_run; // a comparison that ends now is not for anybody
    endThread();
    if (m_dialog) {
        ChangesDialog *dialog = m_dialog;
        m_dialog = nullptr;
        // Closing emits finished with a rejected result, which would answer Keep before Stopped
        // could be given.
        dialog->disconnect(this);
        dialog->close();
    }
    answer(Answer::Stopped);
}

void ChangesPreview::answer(Answer answer, const QString &failure)
{
    if (std::exchange(m_pointerSet, false))
        QApplication::restoreOverrideCursor();
    m_dialog = nullptr;
    // Emptied before the call, so a second answer does nothing and the callback may call start
    // again.
    if (const Decided decided = std::exchange(m_decided, {}))
        decided(answer, failure);
}

} // namespace mf
