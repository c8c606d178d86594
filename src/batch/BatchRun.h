#pragma once
#include "common/Folders.h"
#include "tidy/TidyCommandLine.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace mf {

class BatchRunFolder;

// What the batch does with a file F/N once tidy has tidied it.
enum class BatchOutputOption {
    Overwrite = 0, // F/N is replaced by its tidied text
    Backup = 1,    // F/~N gets a copy of F/N as it was, then F/N is replaced
};

// How a batch run reports to its window and learns of an abort. Every member
// may be left empty.
struct BatchCallbacks
{
    std::function<bool()> abortRequested;       // asked before each file
    std::function<void(int count)> started;     // the number of files, before the first
    std::function<void(int position)> fileDone; // after each file (1 for the first); the window processes its messages here
    std::function<void(const QString &file, const QString &reason)> fileSkipped; // a file left alone, and why
    std::function<void(bool busy)> setBusy;     // busy pointer on while files are handled
    std::function<void()> finished;             // after the run, also when it ended early or failed
};

// The outcome of one file: processed (tidy ran and the file was replaced or,
// when tidy refused the document, kept), or skipped with the reason.
struct BatchFileResult
{
    bool processed = true;
    QString problem;

    static BatchFileResult skipped(QString why) { return {false, std::move(why)}; }
};

// Runs tidy over a list of files, one after the other, with the working
// files in a private folder made for the run inside the working folder, and
// copies each result over its file.
class BatchRun
{
public:
    explicit BatchRun(Folders folders);

    // Handles the files in list order and returns how many were processed;
    // a skipped file (see BatchFileResult) is reported through fileSkipped and
    // not counted. Stops before the next file when abortRequested says so.
    // Throws mf::Error, before the first file, when the configuration is
    // missing or the working folder cannot be made. The working folder is
    // removed at the end whatever happened.
    int ProcessFileList(const QStringList &foundFiles, BatchOutputOption option,
                        const BatchCallbacks &callbacks = {});

    // Tidies one file with its working files in temp.
    BatchFileResult processFile(const QString &program, const QString &config, BatchRunFolder &temp,
                                const QString &file, BatchOutputOption option) const;

    // Deletes every file in folder (a subfolder never), then the folder.
    // True when every file and the folder itself were deleted. A folder that
    // is a symbolic link is not followed: nothing is deleted.
    static bool ClearTempFolder(const QString &folder);

private:
    Folders m_folders;
};

} // namespace mf
