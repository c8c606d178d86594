#pragma once
#include "common/Folders.h"

#include <QByteArray>
#include <QString>

namespace mfb {

// A folder for generated benchmark inputs (MF_BENCH_DIR or /tmp/marrowfane-bench).
QString benchDir();

// An HTML document of about `bytes` bytes: paragraphs, tables, a style and a
// script block, with line breaks `eol`. Written once and reused.
QString htmlDocument(qint64 bytes, const QByteArray &eol = "\n", const QString &name = QString());

// htmlDocument(bytes) cut at its last whole section and closed, so tidy finds
// no errors in it and both of a run's passes go. Written once and reused.
QString errorFreeHtmlDocument(qint64 bytes);

// Memory of this process, in bytes: resident now and the peak since the last reset.
qint64 residentBytes();
qint64 peakResidentBytes();
void resetPeakResident();

// Program, data, settings and working folders all inside one temporary folder.
inline mf::Folders foldersIn(const QString &dir)
{
    return mf::Folders(dir, dir, dir + QStringLiteral("/settings"), dir + QStringLiteral("/work"));
}

// Runs the benchmarks the command line names (Google Benchmark's options);
// the application object is the caller's. Answers main()'s status.
int runBenchmarks(int argc, char **argv);

// Writes the View menu's switches "Check as you type" and "Show changes before
// replacing" into the settings of foldersIn(dir).
void setViewSwitches(const QString &dir, bool checkAsYouType, bool showChanges);

} // namespace mfb
