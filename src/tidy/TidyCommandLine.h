#pragma once
#include "tidy/ProcessRunner.h"

#include <QString>
#include <QStringList>

#include <atomic>

namespace mf {

// The four paths of one tidy pass.
struct TidyPaths
{
    QString config;
    QString output; // where the program writes what tidy puts out
    QString report;
    QString input;
};

// Where tidy writes its tidied text: its standard output, which the program
// reads and writes to the output path itself, every write checked.
extern const QString TidyStandardOutput; // "/dev/stdout"

// The seven arguments tidy receives after its own name:
// -config CONFIG -o /dev/stdout -f REPORT INPUT.
QStringList tidyArguments(const TidyPaths &paths);

// Runs one tidy pass: tidy's tidied text goes to paths.output.
ProcessResult runTidyPass(const QString &program, const TidyPaths &paths, const QString &workingFolder,
                          const std::atomic<bool> *stop = nullptr);

// True when a report ends as every complete tidy report does: it holds
// tidy's summary line ("No warnings or errors were found." or "Tidy found
// 2 warnings and 0 errors!"). A report cut short, by a full disk say, has none.
bool tidyReportComplete(const QStringList &lines);

// tidy's summary line of a report and the number of errors it counts
// (empty and 0 when there is none).
struct ReportSummary
{
    QString line;
    int errors = 0;
};
ReportSummary tidyReportSummary(const QStringList &lines);

// Why a file in folder could not be written whole: the system's text for
// error, or "the disk is full" when the folder's file system has no room left.
QString writeFailureReason(const QString &folder, const QString &systemText);

// True when a tidy run ended in a way that leaves usable output: it exited
// with status 0 (clean), 1 (warnings) or 2 (errors). A run ended by a signal
// or with any other status may have written part of its output only.
bool tidyEndedNormally(const ProcessResult &result);

// The base name of a document's working files: "~" + N, or, when N would give
// working names the file system refuses or tidy mishandles (longer than 255
// bytes with the longest suffix, or holding a control character such as a
// line break), "~" + a digest of N + N's extension.
QString tidyWorkingName(const QString &fileName);

// The tidy program: the one in the program folder when there is one, else the one on PATH.
QString tidyProgram(const QString &programFolder);

// The files of a tidy run over the document file name N, with its working
// files in the working folder.
struct TidyWorkFiles
{
    QString config;  // the configuration tidy runs with
    QString output;  // working/~N (see tidyWorkingName)
    QString report1; // working/~Nerrsx1.txt
    QString report2; // working/~Nerrsx2.txt
    QString runConfig; // working/~Nconfig.tidy: the configuration the passes run with
    QString tidied;    // working/~N.new: pass 2's output, renamed to output once complete

    // The files the passes write.
    QStringList passFiles() const { return {output, report1, report2, runConfig, tidied}; }

    static TidyWorkFiles forDocument(const QString &config, const QString &workingFolder, const QString &fileName);
};

} // namespace mf
