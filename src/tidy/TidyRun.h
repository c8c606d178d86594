#pragma once
#include "common/Folders.h"
#include "editor/LineBreak.h"
#include "tidy/TMsgData.h"
#include "tidy/TidyCommandLine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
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
    virtual void addMessages(const TMsgList &entries) = 0;
    virtual void setTidyStatus(const QString &text) = 0;
    // Replaces the editor's text with the file's, as one undoable step; throws mf::Error.
    virtual void replaceText(const QString &tidiedPath) = 0;
    virtual void setModified() = 0;
    virtual void setBusy(bool busy) = 0;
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

    static TidySource file(const QString &path) { return {path, false, {}, std::nullopt}; }
};

// Checks and tidies a document with two tidy passes over working files in the
// working folder. Runs of several program copies over documents of the same
// file name take turns: each working name is locked for the whole run.
//
// A run has three steps, so that the waiting can happen off the window's
// thread: begin (the view's thread) clears the list and shows the busy state;
// runPasses (any thread; touches no view) prepares the working files and runs
// both passes, and can be stopped; finish (the view's thread) shows the
// outcome, replaces the text and removes the working files. TidyDocument does
// all three on the calling thread.
class TidyRun
{
public:
    static const QString SummaryText; // "This document has errors that must be fixed ..."
    static const QString OkText;      // "Document Ok!"
    static const QString StoppedText; // the entry of a run that was stopped

    TidyRun(Folders folders, TidyView &view);
    ~TidyRun();

    void TidyDocument(const QString &path);
    void TidyDocument(const TidySource &source);

    void begin(TidySource source);
    // When *stop becomes true, tidy is killed and the run ends as stopped.
    void runPasses(const std::atomic<bool> *stop = nullptr);
    void finish();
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
    bool runPass(const QString &program, const TidyPaths &paths, const QString &workingFolder,
                 const std::atomic<bool> *stop);
    void takeLock(const QString &lockPath, const QString &workingFolder, const std::atomic<bool> *stop);
    void removeWorkingFiles() const;
    static void removeIfExists(const QString &path);
    void finishOutcome();

    Folders m_folders;
    TidyView &m_view;
    TidySource m_source;
    TidyWorkFiles m_files;
    std::unique_ptr<QLockFile> m_lock;
    Outcome m_outcome = Outcome::None;
    TMsgList m_messages;  // the entries to list
    QString m_status;     // status panel 2's new text; empty: untouched
    QString m_failure;    // the failure's text
    bool m_busy = false;
};

} // namespace mf
