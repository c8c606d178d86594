#pragma once
#include "tidy/ProcessRunner.h"

#include <QString>
#include <QStringList>

namespace mf {

// The four paths of one tidy pass.
struct TidyPaths
{
    QString config;
    QString output;
    QString report;
    QString input;
};

// The seven arguments tidy receives after its own name.
QStringList tidyArguments(const TidyPaths &paths);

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

    static TidyWorkFiles forDocument(const QString &config, const QString &workingFolder, const QString &fileName);
};

} // namespace mf
