#pragma once
#include "common/Folders.h"
#include "editor/LineBreak.h"
#include "editor/LineBreakCounts.h"
#include "tidy/TidyMessage.h"
#include "tidy/TidyCommandLine.h"

#include <QCoreApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QLockFile;

namespace mf {

// What a tidy run writes to: the message list, the status panel and the editor.
class TidyView
{
public:
    virtual ~TidyView() = default;
    virtual void clearMessages() = 0;
    // Adds entries in one batch update.
    virtual void addMessages(const TidyMessageList &entries) = 0;
    virtual void setTidyStatus(const QString &text) = 0;

    // Kept: the user chose to keep the text as it is; the run's messages stand.
    enum class ReplaceEnd { Replaced, Failed, Stopped, Kept };
    using ReplaceDone = std::function<void(ReplaceEnd end, const QString &failure)>;
    // Puts the file's text in place of the editor's as one undoable step,
    // which may take several turns of the event loop. `done` is called once
    // the text is in, or once it was given up (the editor's text is as before
    // then), with the failure's text when it failed; it may be called before
    // this returns. A failure to start may also be thrown as mf::Error.
    virtual void replaceText(const QString &tidiedPath, ReplaceDone done) = 0;
    // Gives up a replacement going on; its `done` is called before this returns.
    virtual void stopReplacing() {}
    // Puts the tidied fragment in place of the part of the editor's text the
    // run was given (TidySource::fragment), as one undoable step; `done` as
    // for replaceText. A view that can't do it says so through `done`.
    virtual void replaceFragment(const QByteArray &text, ReplaceDone done)
    {
        Q_UNUSED(text);
        done(ReplaceEnd::Failed, QCoreApplication::translate("mf::TidyView", "This view cannot replace a part of the text."));
    }
    virtual void setModified() = 0;
    virtual void setBusy(bool busy) = 0;
};

// A part of the document to tidy on its own (the selection), as a fragment
// of body content: tidy gives back that part only, which replaces it.
struct TidyFragment
{
    int firstLine = 1;   // the document's line (from 1) the part starts on
    int firstColumn = 1; // and its column there (from 1)
    bool utf8 = true;    // the document's encoding, which the tidied part goes back into
    // The part ends with a line break; when it does not, neither does its tidied text.
    bool endsWithLineBreak = true;
};

// What a run checks: the document's file, or the text held in the editor.
struct TidySource
{
    QString path;          // the document's file; empty when it was never saved
    bool fromText = false; // check `text` instead of the file
    QByteArray text;       // the editor's bytes, as held (UTF-8 or one byte per character)
    // The document's line-break style: the text is written with it, as Save
    // writes it, and the tidied text comes back with it. None: as tidy wrote it.
    std::optional<LineBreak> lineBreak;
    // Only check: the messages are listed as a run lists them, but the text
    // is never replaced and the document is not marked modified.
    bool checkOnly = false;
    // Only a part of the document: `text` holds that part, and the messages'
    // lines are the document's.
    std::optional<TidyFragment> fragment;

    static TidySource file(const QString &path) { return {path, false, {}, std::nullopt, false, std::nullopt}; }
};

// Checks and tidies a document with two tidy passes over working files in the
// working folder. Runs of several program copies over documents of the same
// file name take turns: each working name is locked for the whole run.
//
// A run has three steps, so that the waiting can happen off the window's
// thread: begin (the view's thread) clears the list and shows the busy state;
// runPasses (any thread; touches no view) prepares the working files and runs
// both passes, and can be stopped; finish (the view's thread) replaces the
// text, shows the outcome and removes the working files, and can be stopped
// while the text goes in. TidyDocument does all three on the calling thread,
// for views that put the text in before replaceText returns.
class TidyRun
{
    Q_DECLARE_TR_FUNCTIONS(mf::TidyRun)
public:
    static QString summaryText(); // "This document has errors that must be fixed ..."
    static QString okText();      // "Document Ok!"
    static QString stoppedText(); // the entry of a run that was stopped

    TidyRun(Folders folders, TidyView &view);
    ~TidyRun();

    void TidyDocument(const QString &path);
    void TidyDocument(const TidySource &source);

    void begin(TidySource source);
    // When *stop becomes true, tidy is killed and the run ends as stopped.
    void runPasses(const std::atomic<bool> *stop = nullptr);
    // Puts the tidied text in and shows the outcome; `done` is called once
    // all is shown and the run has ended (before this returns when the view
    // puts the text in at once).
    void finish(std::function<void()> done = {});
    // While finish puts the text in: gives it up, so the editor's text stays
    // as it was and the run is listed as stopped. finish's `done` is called
    // before this returns.
    void stopFinishing();
    // Ends a run without showing anything: its working files are removed.
    void abandon();

    // The outcome of runPasses.
    enum class Outcome { None, Errors, Tidied, Failed, Stopped };
    Outcome outcome() const { return m_outcome; }

    // A report's lines: breaks at CR, LF and CR LF; UTF-8 when valid, else one character per byte.
    static QStringList readReportLines(const QString &path);
    // How a report line is read: tidy's own words mark warnings and errors.
    static bool isWarningLine(const QString &line) { return line.contains(QLatin1String("Warning")); }
    static bool isErrorLine(const QString &line) { return line.contains(QLatin1String("Error")); }

    // The working file that holds the editor's text for a run that checks it.
    static QString textInputPath(const TidyWorkFiles &files) { return files.output + QStringLiteral("editor"); }

private:
    // What a pass that ended normally left.
    struct PassReport
    {
        QStringList lines;        // its report
        bool foundErrors = false; // tidy's exit status says the page has errors
        qint64 outputSize = 0;    // the bytes of tidied text
        LineBreakCounts outputBreaks; // the tidied text's line breaks
    };
    // Nothing when the pass was stopped. Throws when tidy failed, or its
    // output or report is not known to be whole.
    std::optional<PassReport> runPass(const QString &program, const TidyPaths &paths,
                                      const QString &workingFolder, const std::atomic<bool> *stop);
    void checkPlausible(qint64 outputSize, qint64 inputSize) const;
    // The messages and status of a report without errors.
    void listWarnings(const QStringList &report, const QString &encodingWarning);
    // The document's name for messages.
    QString documentName() const;
    static void replaceWorkingFile(const QString &from, const QString &to);
    void takeLock(const QString &lockPath, const QString &workingFolder, const std::atomic<bool> *stop);
    void removeWorkingFiles() const;
    // The entry of a report line: with message ids, the id goes from the text to its own field.
    TidyMessage reportMessage(const QString &line, qint32 kind) const;
    // Puts the note of a site's configuration first in the entries.
    void noteConfig();
    static void removeIfExists(const QString &path);
    void textReplaced(TidyView::ReplaceEnd end, const QString &failure);
    // The tidied text of a fragment run, as it goes in.
    QByteArray tidiedFragment() const;
    void showOutcome();
    void finishOutcome();

    Folders m_folders;
    TidyView &m_view;
    TidySource m_source;
    TidyWorkFiles m_files;
    std::unique_ptr<QLockFile> m_lock;
    Outcome m_outcome = Outcome::None;
    TidyMessageList m_messages;  // the entries to list
    QString m_status;     // status panel 2's new text; empty: untouched
    QString m_failure;    // the failure's text
    QString m_configNote; // "Using /site/.tidyrc": the list's first line when a site's configuration is used
    bool m_busy = false;
    bool m_messageIds = false;    // this run's tidy ends every message with its id
    bool m_replacing = false;     // finish is putting the text in
    bool m_kept = false;          // the user kept the text as it was
    std::function<void()> m_done; // finish's caller, told when all is shown
};

} // namespace mf
