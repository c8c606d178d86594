#pragma once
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

// The tidy program: the one in appDir when there is one, else the one on PATH.
QString tidyProgram(const QString &appDir);

// Working files of the tidy run in appDir for the document file name n.
struct TidyWorkFiles
{
    QString config;  // appDir/default.tidy
    QString output;  // appDir/~N
    QString report1; // appDir/~Nerrsx1.txt
    QString report2; // appDir/~Nerrsx2.txt

    static TidyWorkFiles forDocument(const QString &appDir, const QString &fileName);
};

} // namespace mf
