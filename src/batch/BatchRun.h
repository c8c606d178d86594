#pragma once
#include "batch/BatchReport.h"
#include "common/Folders.h"
#include "tidy/TidyCommandLine.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace mf {

class BatchRunFolder;

// What the batch does with a file F/N once tidy has tidied it.
enum class BatchOutputOption {
    Overwrite = 0, // F/N is replaced by its tidied text
    Backup = 1,    // F/~N gets a copy of F/N as it was, then F/N is replaced
    Check = 2,     // nothing is written: tidy's messages on F/N are reported, F/N stays as it is
};

// How a batch run reports to its caller and learns of an abort. Every member
// may be left empty. The functions are called on the thread that runs
// ProcessFileList, one at a time.
struct BatchCallbacks
{
    std::function<bool()> abortRequested;       // asked before each file is started
    // When it becomes true (it may be set from any thread or a signal
    // handler), no file is started any more and the running tidy processes
    // are killed; their files are left as they were.
    const std::atomic<bool> *stop = nullptr;
    std::function<void(int count)> started;     // the number of files, before the first
    std::function<void(int index)> fileStarted; // a file's index in the list, as tidy is started on it
    std::function<void(int position)> fileDone; // after each finished file: how many are finished (1 for the first)
    // At the same moment: the file's index in the list and its report.
    std::function<void(int index, const BatchFileReport &report)> fileReported;
    std::function<void(const QString &file, const QString &reason)> fileSkipped; // a file left alone, and why
    std::function<void()> waiting;              // now and then (every 20 ms) while files are being handled
    std::function<void(bool busy)> setBusy;     // busy pointer on while files are handled
    std::function<void()> finished;             // after the run, also when it ended early or failed
};

// The configurations a batch run gives tidy for one configuration in force
// (the given one, a site's .tidyrc or default.tidy): it with the program's
// own settings, one for each encoding a page can be in.
struct BatchRunConfigs
{
    QString utf8;
    QString latin1;
    bool messageIds = false; // tidy ends every message with its id ("mute-id")
};

// Runs tidy over a list of files, up to a given number at a time, each
// worker with its working files in a private folder inside the run's own
// folder in the working folder, and copies each result over its file.
class BatchRun
{
public:
    explicit BatchRun(Folders folders);

    // The configuration tidy runs with for every page, instead of each page's
    // nearest .tidyrc (TidyConfigLocator) or else the folders' default.tidy.
    void setConfig(const QString &file) { m_config = file; }
    // The configuration the run uses, as an absolute path. Throws mf::Error
    // naming it and the reason when it is missing or can't be read.
    QString tidyConfig() const;

    // Handles the files with up to `workers` tidy processes at once and
    // reports every file of the list, in list order. The files on disk end up
    // byte for byte as a run of one file after the other leaves them: two
    // files of which one reads or writes what the other writes (a file and
    // its "~" backup name, two names of one file) are never handled at the
    // same time, and the earlier in the list goes first. Stops starting files
    // when abortRequested says so or stop is set. Throws mf::Error, before the
    // first file, when the configuration is missing or the working folder
    // cannot be made. A page whose .tidyrc can't be read or used is skipped
    // with the reason. The run's folder is removed at the end whatever happened;
    // the folders of earlier runs that were killed are removed at the start.
    // There are never more workers than the limit of open files leaves room
    // for (DescriptorLimit::workersAllowed).
    BatchReport ProcessFileList(const QStringList &foundFiles, BatchOutputOption option,
                                const BatchCallbacks &callbacks = {}, int workers = 1);

    // Tidies one file with its working files in temp, which are removed when it
    // is done. Only a regular file is opened (never through a link, never
    // waiting on a FIFO); anything else is skipped with the reason, and so is
    // a page whose name no longer holds the file read when tidy is to start.
    // A tidy killed because stop became true leaves the file (and its
    // backup) as they were; so does a tidied text or report not known to be whole.
    BatchFileReport processFile(const QString &program, const BatchRunConfigs &configs, BatchRunFolder &temp,
                                const QString &file, BatchOutputOption option,
                                const std::atomic<bool> *stop = nullptr) const;

    // The first path holding a "~" anywhere (folders too), or an empty string.
    static QString firstPathWithTilde(const QStringList &files);

    // Deletes every file in folder (a subfolder never), then the folder.
    // True when every file and the folder itself were deleted. A folder that
    // is a symbolic link is not followed: nothing is deleted.
    static bool ClearTempFolder(const QString &folder);

private:
    Folders m_folders;
    QString m_config;
};

} // namespace mf
