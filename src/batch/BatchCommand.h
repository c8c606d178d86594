#pragma once
#include "common/Folders.h"

#include <QString>

#include <atomic>
#include <functional>

namespace mf {

// The settings of a batch run from the command line.
struct BatchCommandOptions
{
    QString folder;
    bool subfolders = false;
    bool backup = false;
    int jobs = 0;   // tidy processes at once; 0 for the number of cores
    QString config; // tidy's configuration instead of default.tidy; empty for default.tidy
    bool yes = false; // go on when paths holding "~" were found
    bool followLinks = false; // follow links that lead out of the folder
};

// `marrowfane --batch DIR`: the batch run without a window. It prints one line
// per file, in the order found ("PATH: tidied, 2 warnings"), then a summary,
// and returns the program's exit status.
class BatchCommand
{
public:
    enum Status {
        AllTidied = 0,     // every file was tidied (also when there was none)
        NotAllTidied = 1,  // some had errors, were skipped or were not reached
        // nothing was done: no tidy, no configuration, no such folder or one that can't be read, another batch
        // over the tree, "~" paths without --yes
        CannotStart = 2,
        Interrupted = 130, // stopped (Ctrl+C); files being tidied were left as they were
    };
    using Print = std::function<void(const QString &line)>;

    BatchCommand(Folders folders, BatchCommandOptions options);

    // Runs the batch; out gets the report lines, err the reasons for a run that
    // could not start or was stopped, and a note when fewer tidy processes run
    // at once than asked for. The tree is locked against other batches for the
    // whole run, from before the search. When stop becomes true, no new file
    // starts and the running tidy processes are killed.
    int run(const Print &out, const Print &err, const std::atomic<bool> *stop = nullptr) const;

    // The path as one printable line: control characters are escaped.
    static QString printable(const QString &path);

private:
    Folders m_folders;
    BatchCommandOptions m_options;
};

} // namespace mf
