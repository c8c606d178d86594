#pragma once
#include "batch/BatchFileReport.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

namespace mf {

// A file the search found but could not hand to the run (a name that is not
// valid UTF-8), with the number of files found before it.
struct BatchSearchSkip
{
    int foundBefore = 0;
    QString path;
    QString reason;
};

// What one batch run did: a report per file, in the order the files were
// found, whatever the order in which they were finished.
class BatchReport
{
    Q_DECLARE_TR_FUNCTIONS(mf::BatchReport)
public:
    QList<BatchFileReport> files;

    int count(BatchOutcome outcome) const;
    // Files tidy ran over (tidied or kept because of errors): "N Files processed".
    int processed() const;
    int skipped() const { return count(BatchOutcome::Skipped); }
    int warnings() const;
    bool stopped() const { return count(BatchOutcome::Stopped) > 0; }
    // True when every file was tidied (also when there was none).
    bool allTidied() const;

    // The files that need attention first: skipped, kept because of errors,
    // stopped, tidied with warnings, then tidied clean; found order within each.
    QList<BatchFileReport> attentionFirst() const;
    // "12 files: 9 tidied, 1 left unchanged because of errors, 2 skipped; 17 warnings".
    QString summary() const;

    // A check's verdict: true when every file was checked and tidy found no
    // error in any (with warningsAsErrors, no warning either).
    bool checkPassed(bool warningsAsErrors) const;
    // The messages of a kind (mkError, mkWarning) over all files.
    int messageCount(qint32 kind) const;
    // "Files checked: 12, without errors: 9, with errors: 1, not checked: 2; errors: 3, warnings: 17".
    QString checkSummary() const;

    // The same report with the files the search skipped put where they were found.
    BatchReport withSearchSkips(const QList<BatchSearchSkip> &skips) const;
};

} // namespace mf
