#pragma once
#include "batch/BatchCommand.h"

#include <QString>
#include <QStringList>

class QCommandLineParser;

namespace mf {

// What the command line asks for. Every option is declared in CommandLine.cpp
// (addOptions) and read back in one place (readOptions): a new option is a
// line in each, plus a field or an Action here.
class CommandLine
{
public:
    enum class Action {
        OpenWindow,  // the main window, with the document named first, if any
        ShowHelp,    // print helpText() and end
        ShowVersion, // print the version report and end
        RunBatch,    // the batch or the check over batchOptions().paths, without a window
        Fail,        // print errorText() and end with a failure
    };

    // Reads the arguments; the first one is the program's own name. Qt's own
    // options (ToolkitOptions) are left for the application object, so the
    // result is final before any window system is touched.
    static CommandLine parse(const QStringList &arguments);

    Action action() const { return m_action; }
    // The arguments that are not options, in order ("marrowfane [file...]").
    const QStringList &documents() const { return m_documents; }
    // "Unknown option 'x'." and the like; empty unless action() is Fail.
    const QString &errorText() const { return m_errorText; }
    // The exit status for Fail: 2 for a batch or a check that could not start, else 1.
    int failureStatus() const { return m_batchRequested ? 2 : 1; }
    // --batch PATH... or --check PATH... and their options.
    bool batchRequested() const { return m_batchRequested; }
    const BatchCommandOptions &batchOptions() const { return m_batch; }
    // The usage text for --help, naming the program as it was called.
    const QString &helpText() const { return m_helpText; }

private:
    static void addOptions(QCommandLineParser &parser);
    void readOptions(const QCommandLineParser &parser);
    void readBatchOptions(const QCommandLineParser &parser);
    void fail(const QString &text);

    Action m_action = Action::OpenWindow;
    QStringList m_documents;
    QString m_errorText;
    QString m_helpText;
    BatchCommandOptions m_batch;
    bool m_batchRequested = false;
};

// What --version prints: the program's version, then the first line of
// "tidy -v" (empty when no tidy ran), or where a tidy program was looked for.
QString versionReport(const QString &tidyVersionLine, const QString &programFolder);

} // namespace mf
