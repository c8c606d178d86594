#pragma once
#include "tidy/ChangesDialog.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

class QThread;
class QWidget;

namespace mf {

class LineDiff;

// Before Run tidy replaces the text: the diff of the editor's text and the
// tidied file is worked out on a thread of its own (the window goes on
// answering), then "Changes by tidy" shows it, window-modal, and the answer
// is passed on. Texts whose lines are the same need no question: Apply.
class ChangesPreview : public QObject
{
    Q_OBJECT
public:
    enum class Answer { Apply, Keep, Stopped, Failed };
    using Decided = std::function<void(Answer answer, const QString &failure)>;

    // window: the parent of the dialog.
    explicit ChangesPreview(QWidget *window);
    // Gives up a comparison or a question going on, without an answer.
    ~ChangesPreview() override;

    // `current`: the editor's bytes; `decided` is called once, from the event loop.
    void start(QByteArray current, const QString &tidiedPath, bool utf8, Decided decided);
    // Gives up: `decided` gets Stopped before this returns (unless it was called already).
    void stop();

    // Started and not answered yet.
    bool isWaiting() const { return bool(m_decided); }
    ChangesDialog *dialog() const { return m_dialog; }

signals:
    // The dialog is up.
    void shown();

private:
    void compared(quint64 run);
    void answer(Answer answer, const QString &failure = QString());
    void endThread();

    QWidget *m_window;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_stop{false};
    std::shared_ptr<LineDiff> m_diff;
    QString m_failure;
    bool m_utf8 = true;
    quint64 m_run = 0;
    Decided m_decided;
    QPointer<ChangesDialog> m_dialog;
    bool m_pointerSet = false;
};

} // namespace mf
