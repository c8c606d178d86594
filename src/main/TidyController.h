#pragma once
#include "main/CommandTable.h"
#include "main/ItemHold.h"
#include "main/WindowParts.h"

#include <QHash>
#include <QIcon>
#include <QObject>

class QLabel;

#include <memory>

namespace mf {

class BackgroundTidyRun;
class CodeEditor;
class Document;
class CommandSet;
class Folders;
class TidyView;

// "Run tidy" in the main window: the passes run in the background while the
// window goes on answering. Meanwhile the editor takes no key or click and is
// read-only, the commands that would change or replace the document are off,
// status panel 2 says that tidy is running, and Run tidy reads "Stop tidy".
// The run checks the editor's text when the document has unsaved changes or
// was never saved, else its file; either way the tidied text keeps the
// document's line breaks.
class TidyController : public QObject
{
    Q_OBJECT
public:
    static QString runningText(); // status panel 2 during a run

    TidyController(const Folders &folders, const WindowParts &parts);
    ~TidyController() override;

    bool isRunning() const;
    // Run tidy: starts a run, or stops the one going.
    void RunTidy1Execute();
    // Starts a run; checkOnly: the messages only, the text stays as it is.
    void start(bool checkOnly = false);
    // Check: a run that lists tidy's messages and leaves the text, its
    // Modified flag and its undo steps alone. Does nothing while a run goes.
    void check();
    void stop();
    // Stops a run that is going and shows its outcome before returning (closing the window).
    void stopAndWait();

    // On: the changes a run would make are shown, and wait for Apply, before they replace the text.
    void setShowChanges(bool on) { m_showChanges = on; }
    bool showsChanges() const { return m_showChanges; }

    // The availability rules of a run, applied after the window's own.
    void applyRules(CommandSet &commands);

signals:
    // A run of the user's is about to start.
    void aboutToStart();
    // The run's outcome is shown: messages, status and text.
    void finished();
    // A run started: the window's rules apply again.
    void stateChanged();

private:
    void setRunning(bool running);
    void onFinished();

    CodeEditor &m_editor;
    Document &m_document;
    QLabel &m_tidyStatus;
    CommandSet &m_commands;
    std::unique_ptr<TidyView> m_view;
    BackgroundTidyRun *m_run = nullptr;
    QString m_statusBefore;
    QIcon m_runIcon;
    ItemHold m_hold; // the items the run greys out
    bool m_showChanges = true;
};

} // namespace mf
