#pragma once
#include <QString>

namespace mf {

// What a report says about the run beside the files.
struct ReportContext
{
    bool check = true;             // a check (nothing written), else a batch that rewrote the files
    bool warningsAsErrors = false; // a warning fails a file
    int exitStatus = 0;            // the program's exit status for the run
    QString programVersion;        // Marrowfane's version
    QString tidyVersion;           // the first line of "tidy -v", or empty
    QString baseFolder;            // the current folder: paths below it are reported relative to it
    double seconds = 0;            // how long the run took
};

} // namespace mf
