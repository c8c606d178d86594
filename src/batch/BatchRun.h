#pragma once
#include "tidy/TidyCommandLine.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace mf {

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
    std::function<void(int handled)> fileDone;  // after each file; the window processes its messages here
    std::function<void(bool busy)> setBusy;     // busy pointer on while files are handled
    std::function<void()> finished;             // after the run, also when it ended early or failed
};

// Runs tidy over a list of files, one after the other, with the working
// files in AppDir/temp, and copies each result over its file.
class BatchRun
{
public:
    explicit BatchRun(QString appDir);

    const QString &appDir() const { return m_appDir; }
    QString tempFolder() const;
    // The four paths of the tidy run for one file (absolute).
    TidyPaths pathsFor(const QString &file) const;

    // Makes sure AppDir is a folder and AppDir/temp exists; throws mf::Error.
    void prepare() const;

    // Handles the files in list order and returns how many were handled
    // (whether or not a file changed). Stops before the next file when
    // abortRequested says so. Failures of tidy or of a copy are not reported:
    // the file stays as it was. Throws mf::Error, before the first file, when
    // the temporary folder cannot be made. The temporary folder is cleared
    // at the end whatever happened.
    int ProcessFileList(const QStringList &foundFiles, BatchOutputOption option,
                        const BatchCallbacks &callbacks = {});

    // Deletes every file in folder (a subfolder never), then the folder.
    // True when every file and the folder itself were deleted.
    static bool ClearTempFolder(const QString &folder);

private:
    void processFile(const QString &program, const QString &file, BatchOutputOption option) const;

    QString m_appDir;
};

} // namespace mf
