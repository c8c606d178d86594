#pragma once
#include "main/WindowParts.h"
#include "tidy/TidyMessage.h"

#include <QObject>
#include <QTimer>

namespace mf {

class BackgroundTidyRun;
class Folders;
class MessageMarkers;
class TidyController;
class TidyView;

// Check as you type: a pause in typing, or a load, starts a check of the
// document in the background, as Check runs it, whose messages, markers and
// status replace the list's when it ends. A change while a check runs stops
// it (tidy is killed, its working files go) and the next pause starts another.
// It never gets in the user's way: no busy pointer, no locked editor, no
// message box (a failure is a note in the status bar), and a run of the user's
// own stops it first. Pages over SizeLimit are checked only on request.
class CheckAsYouType : public QObject
{
    Q_OBJECT
public:
    static constexpr int PauseMs = 500;
    static constexpr qint64 SizeLimit = 5 * 1024 * 1024;

    // tidy: the user's runs, which come first; markers: the list's markers in the editor.
    CheckAsYouType(const Folders &folders, const WindowParts &parts, const TidyController &tidy, MessageMarkers &markers);
    ~CheckAsYouType() override;

    bool isEnabled() const { return m_enabled; }
    // Off: a check going is stopped and none is started.
    void setEnabled(bool on);
    // A check is going (or being stopped).
    bool isRunning() const;
    // A pause is being waited for.
    bool isWaiting() const { return m_pause.isActive(); }

    // The document's text changed, or another one was loaded.
    void textChanged();
    // The user's own run comes first: a check going is stopped before this returns.
    void cancel();

signals:
    // A check ended, whether its result was shown or dropped.
    void checkEnded();

private:
    void pauseEnded();
    void onFinished();
    void showNote(const QString &text);

    WindowParts m_parts;
    const TidyController &m_tidy;
    MessageMarkers &m_markers;
    std::unique_ptr<TidyView> m_view;
    BackgroundTidyRun *m_run = nullptr;
    QTimer m_pause;
    bool m_enabled = true;
    bool m_startWhenStopped = false; // a pause ended while a stopped check was still ending
    quint64 m_change = 0;            // counts the changes to the text
    quint64 m_checkedChange = 0;     // the change the running check saw
};

} // namespace mf
