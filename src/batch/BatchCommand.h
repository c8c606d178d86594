#pragma once
#include "batch/BatchShard.h"
#include "batch/ReportTarget.h"
#include "common/Folders.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

namespace mf {

class BatchReport;
class ProgressLine;

// The settings of a batch run (or a check) from the command line.
struct BatchCommandOptions
{
    QStringList paths;  // the folders and files named
    QString filesFrom;  // a file listing more paths ("-" for the standard input), or empty
    bool check = false; // only check: nothing is written, tidy's messages are printed
    bool warningsAsErrors = false; // with check: a warning fails a file too
    bool subfolders = false;
    bool backup = false;
    int jobs = 0;   // tidy processes at once; 0 for the number of cores
    QString config; // tidy's configuration instead of default.tidy; empty for default.tidy
    bool yes = false; // go on when paths holding "~" were found
    bool followLinks = false; // follow links that lead out of the folder
    std::optional<BatchShard> shard; // only this share of the files
    QList<ReportTarget> reports;     // --report FORMAT[:FILE]
};

// Where the command reads and writes besides its files.
struct BatchCommandStreams
{
    using Print = std::function<void(const QString &line)>;
    Print out; // the lines of the run (to the standard error when a report goes to the standard output)
    Print err; // why a run could not start or was stopped, notes
    // The bytes of the standard input (for --files-from -) and the standard
    // output (a report written there); left empty, they are not used.
    std::function<bool(QByteArray &bytes, QString &error)> readStandardInput;
    std::function<void(const QByteArray &bytes)> writeStandardOutput;
    // The progress line of a terminal; nullptr for none.
    ProgressLine *progress = nullptr;
    // The lines go to the progress line's terminal: it gives way to each.
    bool linesOnProgressTerminal = false;
};

// `marrowfane --batch PATH...` and `marrowfane --check PATH...`: the batch run
// without a window. The batch prints one line per file, in the order found
// ("PATH: tidied, 2 warnings"), then a summary; the check prints every
// message of tidy's as compilers do ("PATH:LINE:COLUMN: warning: TEXT"), and
// writes nothing but its working files in the working folder. Both return the
// program's exit status.
class BatchCommand
{
public:
    enum Status {
        AllTidied = 0,     // every file was tidied (also when there was none); a check: no file has errors
        NotAllTidied = 1,  // some had errors, were skipped or were not reached
        // nothing was done: no tidy, no configuration, no such path or a folder that can't be read, another
        // batch over the tree, "~" paths without --yes, a list of files that can't be read
        CannotStart = 2,
        Interrupted = 130, // stopped (Ctrl+C); files being tidied were left as they were
    };
    using Print = BatchCommandStreams::Print;

    BatchCommand(Folders folders, BatchCommandOptions options);

    // Runs the batch; streams.out gets the report lines, streams.err the reasons for a run that
    // could not start or was stopped, and a note when fewer tidy processes run
    // at once than asked for. The tree is locked against other batches for the
    // whole run, from before the search (a check takes no lock: it changes
    // nothing). When stop becomes true, no new file starts and the running
    // tidy processes are killed.
    int run(const BatchCommandStreams &streams, const std::atomic<bool> *stop = nullptr) const;

    // The path as one printable line: control characters are escaped.
    static QString printable(const QString &path);

private:
    // The paths named and those of the list; false (with the reason printed) when the list can't be read.
    bool allPaths(const BatchCommandStreams &streams, QStringList &paths, QStringList &undecodable) const;
    bool writeReports(const BatchCommandStreams &streams, const BatchReport &report, int status, double seconds) const;

    Folders m_folders;
    BatchCommandOptions m_options;
};

} // namespace mf
